#pragma once

#include "engine/core/Event.h"

namespace Engine {

// The display the game is drawn on, in physical pixels. The platform sets it at start and whenever
// the window or orientation changes; canvases and scalers follow through Changed. The headless
// default is a 9:19.5 phone: 1080 x 2340 at 440 dpi. Each context has its own screen (with no context
// current, the calls read and write a process-wide one that a new context resets).
class Screen {
 public:
  static constexpr int DefaultWidth = 1080;
  static constexpr int DefaultHeight = 2340;
  static constexpr float DefaultDpi = 440.0f;

  static int Width();
  static int Height();
  static float Dpi();

  // Sizes of zero or below are refused with an error; a change raises Changed.
  static void SetResolution(int width, int height);
  // A non-finite or non-positive dpi is refused with an error; a change raises Changed.
  static void SetDpi(float dpi);
  // Back to the headless defaults (raises Changed when that changes anything).
  static void Reset();

  // The current context's screen event: subscriptions made while one context is current hear that
  // context's changes only, and end with it.
  class ChangedEvent {
   public:
    EventToken Add(Event<>::Handler handler) { return Current().Add(std::move(handler)); }
    [[nodiscard]] Connection Subscribe(Event<>::Handler handler) {
      return Current().Subscribe(std::move(handler));
    }
    EventToken AddOnce(Event<>::Handler handler) { return Current().AddOnce(std::move(handler)); }
    void Remove(EventToken token) { Current().Remove(token); }
    void Unsubscribe(EventToken token) { Current().Unsubscribe(token); }
    void Clear() { Current().Clear(); }
    bool HasSubscribers() const { return Current().HasSubscribers(); }
    size_t SubscriberCount() const { return Current().SubscriberCount(); }
    void Raise() const { Current().Raise(); }
    void operator()() const { Raise(); }

   private:
    static Event<>& Current();
  };
  static inline ChangedEvent Changed;
};

}  // namespace Engine
