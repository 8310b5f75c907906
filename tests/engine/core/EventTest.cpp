/*
 * Tests the event type under plain raises and under changes made while a raise is running:
 * handlers added, removed, throwing or destroying the event itself. Add returns a token for
 * Remove, whereas Subscribe returns a connection that unsubscribes when it is destroyed.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/LogCapture.h"

using Engine::Connection;
using Engine::Event;
using Engine::EventToken;

TEST(EventTest, RaiseCallsHandlersInSubscriptionOrder) {
  Event<int> e;
  std::vector<std::string> calls;
  e.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
  e.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
  e.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
}

TEST(EventTest, SubscribersAddedDuringARaiseWaitForTheNextOne) {
  Event<> e;
  int inner = 0;
  EventToken self;
  // A handler that re-subscribes itself is not called again in the same raise.
  std::function<void()> resubscribe = [&] {
    e.Remove(self);
    self = e.Add(resubscribe);
    e.Add([&] { ++inner; });
  };
  self = e.Add(resubscribe);
  e.Raise();
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(e.SubscriberCount(), 2u);
  e.Raise();
  EXPECT_EQ(inner, 1);
}

TEST(EventTest, HandlerRemovedDuringARaiseIsSkipped) {
  Event<> e;
  std::vector<std::string> calls;
  EventToken second;
  e.Add([&] {
    calls.push_back("first");
    e.Remove(second);
  });
  second = e.Add([&] { calls.push_back("second"); });
  e.Add([&] { calls.push_back("third"); });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

TEST(EventTest, OneShotHandlersRunOnce) {
  Event<int> e;
  int total = 0;
  e.AddOnce([&](int v) { total += v; });
  // The classic form: a handler unsubscribing itself through its own token.
  auto token = std::make_shared<EventToken>();
  *token = e.Add([&, token](int v) {
    // The token is shared because Add returns it only after the handler has been built; the copy
    // held by the handler sees the value assigned later.
    total += 10 * v;
    e.Remove(*token);
  });
  // The first raise adds 1 and 10. Both handlers are then gone, so the second adds nothing.
  e.Raise(1);
  e.Raise(1);
  EXPECT_EQ(total, 11);
  EXPECT_FALSE(e.HasSubscribers());
}

TEST(EventTest, ConnectionsUnsubscribeWhenDestroyedAndMayOutliveTheEvent) {
  int calls = 0;
  Connection outlives;
  {
    Event<> e;
    {
      Connection c = e.Subscribe([&] { ++calls; });
      EXPECT_TRUE(e.HasSubscribers());
      e.Raise();
    }
    EXPECT_FALSE(e.HasSubscribers());
    e.Raise();
    outlives = e.Subscribe([&] { ++calls; });
    // Moving the connection away and back must carry the subscription along without ending it.
    Connection moved = std::move(outlives);
    outlives = std::move(moved);
    EXPECT_TRUE(outlives.Connected());
  }
  EXPECT_FALSE(outlives.Connected());
  // The event is already gone, so this has nothing to undo and must do no harm.
  outlives.Disconnect();
  EXPECT_EQ(calls, 1);
}

TEST(EventTest, ThrowingHandlerIsLoggedAndTheRaiseGoesOn) {
  Engine::LogCapture log;
  Event<> e;
  bool reached = false;
  e.Add([] { throw std::runtime_error("handler failed"); });
  e.Add([&] { reached = true; });
  e.Raise();
  EXPECT_TRUE(reached);
  EXPECT_TRUE(log.Contains("handler failed"));
}

TEST(EventTest, HandlerMayDestroyTheEventDuringTheRaise) {
  auto e = std::make_unique<Event<>>();
  int calls = 0;
  e->Add([&] {
    ++calls;
    // The event is destroyed while it is calling this handler. The raise still reaches the second
    // one, so it cannot depend on the event object staying alive.
    e.reset();
  });
  e->Add([&] { ++calls; });
  e->Raise();
  EXPECT_EQ(calls, 2);
}

TEST(EventTest, ATokenRemovesNothingFromAnotherEvent) {
  Engine::LogCapture log;
  Event<> a;
  EventToken fromA = a.Add([] {});
  EventToken fromGone;
  {
    Event<> gone;
    fromGone = gone.Add([] {});
  }
  Event<> b;
  int calls = 0;
  // The first handler of b, as the tokens above were of theirs.
  b.Add([&] { ++calls; });
  // All three tokens stand for the first handler of their event, so a token must also tell which
  // event it came from. Each foreign one removes nothing and logs one error.
  for (EventToken foreign : {fromA, fromGone}) b.Remove(foreign);
  b.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log.Count(Engine::LogType::Error), 2u);
  // The same token still works on its own event and logs no further error.
  a.Remove(fromA);
  EXPECT_FALSE(a.HasSubscribers());
  EXPECT_EQ(log.Count(Engine::LogType::Error), 2u);
}
