/*
 * Checks the reports a game sends about its player, such as payments, attribution and the push
 * token, plus the counting of watched ads. Requests pass through a front that records them and
 * either forwards them to the real service or gives a canned answer, so a test can compare the
 * request bodies, the client's reaction and the database rows. The front's handler and the tests
 * share the table of canned answers under a mutex. A test usually starts the game, sets an answer,
 * triggers a report and steps simulated time until a callback, a Config flag or a request count
 * changes.
 */
#include "tq/ZelTqReporting.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/Prefs.h"
#include "tests/support/loopback/LoopbackServer.h"
#include "tests/support/loopback/ServiceDatabase.h"
#include "tests/support/loopback/ServiceProcess.h"
#include "tests/tq/support/RealService.h"
#include "tests/tq/support/TqWorld.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqControllerBase.h"

namespace TqTest {
namespace {

using TestSupport::LoopbackServer;
using TestSupport::ServiceDatabase;
using TestSupport::ServiceProcess;
using ZelkoTQ::ZelTq;
using ZelkoTQ::ZelTqReporting;
using Pairs = std::vector<std::pair<std::string, std::string>>;
using Row = ServiceDatabase::Row;

// The answers a report is judged by, besides the real service's own.
struct Judged {
  const char* name;
  std::optional<LoopbackServer::Answer> answer;  // none: forwarded to the service
  // Whether the client must treat the report as accepted after this answer.
  bool taken;
};

// The real service on loopback (SQLite in the test's folder) behind a front that forwards every
// request unless the test gives an endpoint an answer of its own; one started game on top.
class ReportingTest : public RealService {
 protected:
  void SetUp() override {
    RealService::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that method, so it has to be
    // checked here before the service is used.
    if (IsSkipped() || HasFatalFailure()) return;
    const int port = service->Port();
    front.SetHandler([this, port](const LoopbackServer::Request& request) {
      {
        // The lock covers the table lookup alone. Forwarding happens after it is released, so a
        // slow service call does not block AnswerWith.
        std::lock_guard<std::mutex> lock(_mutex);
        for (const auto& [path, answer] : _answers) {
          // Entries hold the end of the path, so "/payment" matches "/tracker/payment". The length
          // check keeps the unsigned subtraction from wrapping below zero.
          if (request.path.size() >= path.size() &&
              request.path.compare(request.path.size() - path.size(), path.size(), path) == 0)
            return answer;
        }
      }
      return LoopbackServer::Forward(port, request);
    });
  }

  void StartGame() {
    world = std::make_unique<TqWorld>(Options());
    world->Start();
    // Before initialization payments are held back and A/B updates fail, so the game counts as
    // started once both flags are set.
    ASSERT_TRUE(world->StepUntil(
        [] { return ZelTq::IsInitialized() && ZelkoTQ::ZelTqControllerBase::IsInitialized(); }, 10.0))
        << StatusNames(world->statuses);
    ASSERT_NE(ZelTq::Reporting(), nullptr);
  }

  // The endpoint's requests get `answer` (or, with none, the service's own) from now on.
  void AnswerWith(const std::string& endpoint, std::optional<LoopbackServer::Answer> answer) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Removing the old entry first leaves at most one per endpoint. The handler takes the first
    // match, so an older answer would otherwise win.
    std::erase_if(_answers, [&](const auto& entry) { return entry.first == endpoint; });
    if (answer) _answers.emplace_back(endpoint, *answer);
  }

  // The bodies the front saw for an endpoint, decoded into ordered pairs.
  std::vector<Pairs> Bodies(const std::string& endpoint) const {
    std::vector<Pairs> bodies;
    for (const LoopbackServer::Request& request : front.Requests()) {
      // Requests with a canned answer are counted as well as forwarded ones, which the retry
      // counts need. The path is compared whole here.
      if (request.path == "/tracker" + endpoint) bodies.push_back(LoopbackServer::DecodeForm(request.body));
    }
    return bodies;
  }

  // The common fields and the player, as every report begins.
  Pairs Head() const {
    // The order matters: bodies are compared as ordered pairs, so a field that moves fails the
    // test.
    return {{"clientApiVersion", "1.2"},
            {"secretKey", SecretKey},
            {"gameId", std::to_string(GameId)},
            {"playerId", std::to_string(ZelTq::PlayerId)}};
  }
  static Pairs Concat(Pairs head, const Pairs& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  }

  std::vector<Row> Rows(const std::string& sql) const {
    return ServiceDatabase(serviceFolder.path().string()).Query(sql);
  }
  std::string Player() const { return std::to_string(ZelTq::PlayerId); }

  // Steps until the endpoint has seen `count` requests; the engine's real time then.
  double StepUntilRequests(const std::string& endpoint, size_t count, double seconds = 15.0) {
    // An EXPECT, so on a timeout the failure is recorded and the current time is still returned.
    EXPECT_TRUE(world->StepUntil([&] { return Bodies(endpoint).size() >= count; }, seconds))
        << endpoint << " saw " << Bodies(endpoint).size() << " of " << count;
    return Now();
  }
  double Now() const { return world->platform->context().Clock().RealtimeSinceStartup(); }

  static std::vector<Judged> FailingAnswers() {
    // The 500 carries code 0, so it fails by its status alone; the first two fail by their code
    // under status 200.
    return {
        {"-1", LoopbackServer::Answer{200, R"({"ServerReturnCode":-1,"message":"try later"})", false}, false},
        {"code 3", LoopbackServer::Answer{200, R"({"ServerReturnCode":3})", false}, false},
        {"500", LoopbackServer::Answer{500, R"({"ServerReturnCode":0})", false}, false},
        {"garbage", LoopbackServer::Answer{200, "\x01not json{", false}, false},
    };
  }

  std::unique_ptr<TqWorld> world;

 private:
  std::mutex _mutex;
  std::vector<std::pair<std::string, LoopbackServer::Answer>> _answers;
};

struct PaymentOutcome {
  // Counted rather than flagged, so a callback that runs twice is noticed.
  int calls = 0;
  bool success = false;
  std::optional<ZelkoUtils::JsonObject> result;
  bool approvedLoggedBefore = false;
};

// The callback keeps a reference to outcome, so outcome must live until the payment has been
// answered.
ZelTqReporting::PaymentCallback Record(PaymentOutcome& outcome, const TqWorld* world = nullptr) {
  return [&outcome, world](bool success, const std::optional<ZelkoUtils::JsonObject>& result) {
    ++outcome.calls;
    outcome.success = success;
    outcome.result = result;
    // Notes whether the approval was logged before the callback ran. The first payment test
    // expects the callback first and the log line after it.
    if (world != nullptr) outcome.approvedLoggedBefore = world->log.Contains("Payment APPROVED!");
  };
}

TEST_F(ReportingTest, APaymentSendsItsFieldsInOrderAndIsStoredByItsReceiptsDigest) {
  StartGame();
  struct Case {
    bool isSubscription;
    const char* receipt;
    bool userInitiated;
    std::optional<double> price;
    std::optional<std::string> currency;
    Pairs tail;
    Row row;  // is_subscription, price, currency, user_initiated
  };
  // Absent and empty differ: without a price or currency the fields are left out and stored as
  // null, while an empty currency is sent and stored as empty text. A price of 10.0 is written as
  // "10".
  const std::vector<Case> cases = {
      {true,
       "test:receipt-0001-abcdef",
       true,
       4.99,
       "EUR",
       {{"isSubscription", "1"},
        {"receipt", "test:receipt-0001-abcdef"},
        {"price", "4.99"},
        {"currency", "EUR"},
        {"userInitiated", "1"}},
       {"1", "4.99", "EUR", "1"}},
      {false,
       "test:receipt-0002-abcdef",
       false,
       std::nullopt,
       std::nullopt,
       {{"isSubscription", "0"}, {"receipt", "test:receipt-0002-abcdef"}, {"userInitiated", "0"}},
       {"0", std::nullopt, std::nullopt, "0"}},
      {false,
       "test:receipt-0003-abcdef",
       true,
       10.0,
       "",
       {{"isSubscription", "0"},
        {"receipt", "test:receipt-0003-abcdef"},
        {"price", "10"},
        {"currency", ""},
        {"userInitiated", "1"}},
       {"0", "10", "", "1"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& test = cases[i];
    SCOPED_TRACE(test.receipt);
    PaymentOutcome outcome;
    ZelTq::Reporting()->Payment(test.isSubscription, test.receipt, test.userInitiated, test.price,
                                test.currency, Record(outcome, world.get()));
    ASSERT_TRUE(world->StepUntil([&] { return outcome.calls > 0; }));
    EXPECT_TRUE(outcome.success);
    ASSERT_TRUE(outcome.result.has_value());
    EXPECT_TRUE(outcome.result->Contains("paymentId"));
    EXPECT_FALSE(outcome.approvedLoggedBefore);
    EXPECT_TRUE(world->log.Contains("Payment APPROVED!"));
    EXPECT_EQ(Bodies("/payment").at(i), Concat(Head(), test.tail));
    // The receipt must not reach the log, and the row must hold something other than its text.
    EXPECT_FALSE(world->log.Contains(test.receipt));
    const auto rows = Rows(
        "SELECT is_subscription, price, currency, user_initiated, player_id, receipt_hash FROM payments "
        "ORDER BY id");
    ASSERT_EQ(rows.size(), i + 1);
    EXPECT_EQ(Row(rows[i].begin(), rows[i].begin() + 4), test.row);
    EXPECT_EQ(rows[i][4], Player());
    EXPECT_NE(rows[i][5], test.receipt);
    // Without clearing, this case's approval would still be in the log and break the order check
    // of the next case.
    world->log.Clear();
  }
}

TEST_F(ReportingTest, APaymentIsJudgedByItsAnswerAndNeverRetried) {
  StartGame();
  std::vector<Judged> table = FailingAnswers();
  table.push_back({"service", std::nullopt, true});
  table.push_back({"receipt refused by the service", std::nullopt, false});
  int receipt = 0;
  for (const Judged& test : table) {
    SCOPED_TRACE(test.name);
    AnswerWith("/payment", test.answer);
    const size_t before = Bodies("/payment").size();
    // The one case with neither a canned answer nor taken set gets a receipt that the service
    // refuses. The others get a fresh "test:" receipt, r1 to r5.
    const std::string text =
        test.taken || test.answer ? "test:r" + std::to_string(++receipt) : "not-a-test-receipt";
    PaymentOutcome outcome;
    ZelTq::Reporting()->Payment(false, text, true, std::nullopt, std::nullopt, Record(outcome));
    ASSERT_TRUE(world->StepUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.success, test.taken);
    // A parsed envelope goes to the caller whatever it says; a failed status or garbage gives none.
    const bool parsedEnvelope = !test.answer || (test.answer->status == 200 && test.answer->body[0] == '{');
    EXPECT_EQ(outcome.result.has_value(), parsedEnvelope);
    // A predicate that stays false just lets time pass. 12 s is longer than the 10 s after which a
    // failed attribution is retried, so a payment retry on that interval would show up here.
    world->StepUntil([] { return false; }, 12.0);
    EXPECT_EQ(Bodies("/payment").size(), before + 1);
    EXPECT_EQ(outcome.calls, 1);
  }
  // Canned answers do not reach the service, so just the forwarded and accepted receipt has a row.
  EXPECT_EQ(Rows("SELECT id FROM payments").size(), 1u);
}

TEST_F(ReportingTest, ASecondPaymentWhileOneRunsIsAnsweredAtOnceWithFailure) {
  PaymentOutcome empty;
  PaymentOutcome first;
  PaymentOutcome second;
  StartGame();
  // Answered inside the call, with no request sent: the one request counted at the end is the
  // first payment's.
  ZelTq::Reporting()->Payment(false, "", true, std::nullopt, std::nullopt, Record(empty));
  EXPECT_EQ(empty.calls, 1);
  EXPECT_FALSE(empty.success);
  EXPECT_TRUE(world->log.Contains("Receipt is EMPTY!"));

  ZelTq::Reporting()->Payment(false, "test:first-payment", true, 0.99, "USD", Record(first));
  EXPECT_TRUE(ZelTq::Reporting()->IsPaymentInProgress() || first.calls == 0);
  // Refused while the first is running, and without disturbing it: the first still succeeds
  // afterwards.
  ZelTq::Reporting()->Payment(false, "test:second-payment", true, 0.99, "USD", Record(second));
  EXPECT_EQ(second.calls, 1);
  EXPECT_FALSE(second.success);
  EXPECT_FALSE(second.result.has_value());
  ASSERT_TRUE(world->StepUntil([&] { return first.calls > 0; }));
  EXPECT_TRUE(first.success);
  EXPECT_EQ(Bodies("/payment").size(), 1u);
  EXPECT_EQ(Rows("SELECT id FROM payments").size(), 1u);
  EXPECT_FALSE(ZelTq::Reporting()->IsPaymentInProgress());
}

TEST_F(ReportingTest, PaymentsAndAbUpdatesBeforeInitializationWaitOrFail) {
  world = std::make_unique<TqWorld>(Options());
  world->Start();
  // One step is enough for Reporting() to exist but not for initialization, which is the state
  // under test.
  world->Step(1);
  ASSERT_NE(ZelTq::Reporting(), nullptr);
  ASSERT_FALSE(ZelTq::IsInitialized());
  std::optional<bool> ab;
  // The two kinds differ here: an A/B update fails at once, whereas a payment is held back and
  // judged after initialization, where this one fails for its receipt.
  ZelTq::Reporting()->UpdateAbTestAttributes(3, 1, [&](bool success) { ab = success; });
  EXPECT_EQ(ab, false);
  PaymentOutcome empty;
  ZelTq::Reporting()->Payment(false, "", true, std::nullopt, std::nullopt, Record(empty));
  EXPECT_EQ(empty.calls, 0);
  ASSERT_TRUE(world->StepUntil([] { return ZelTq::IsInitialized(); }));
  EXPECT_EQ(empty.calls, 1);
  EXPECT_FALSE(empty.success);
  world->Step(3);
  EXPECT_TRUE(Bodies("/payment").empty());
  EXPECT_TRUE(Bodies("/updatePlayerAbTestAttributes").empty());
}

TEST_F(ReportingTest, TheAttributionIsSentOncePerInstallAndKeepsTheRefsTheServiceAnswers) {
  StartGame();
  const std::string data = R"({"af_status":"Non-organic","media_source":"video-net","campaign":"spring"})";
  // The service finds no ad group in this data and stores null, so the local value has to survive
  // while source and campaign are filled in.
  ZelTq::Config()->SetRefAdGroup("kept-group");
  ZelTq::Config()->SetConversionData(data);
  ZelTq::Reporting()->UpdatePlayerAttribution();
  ASSERT_TRUE(world->StepUntil([] { return ZelTq::Config()->IsAttributionUpdated(); }));
  EXPECT_EQ(Bodies("/updatePlayerAppsFlyerAttributes").at(0), Concat(Head(), {{"conversionData", data}}));
  EXPECT_EQ(ZelTq::Config()->RefSource(), "video-net");
  EXPECT_EQ(ZelTq::Config()->RefCampaign(), "spring");
  EXPECT_EQ(ZelTq::Config()->RefAdGroup(), "kept-group");
  EXPECT_TRUE(ZelTqReporting::AppsFlyerAttributionParameters().Contains("refSource"));
  EXPECT_EQ(
      Rows("SELECT player_id, conversion_data, ref_source, ref_campaign, ref_ad_group FROM attributions"),
      (std::vector<Row>{{Player(), data, "video-net", "spring", std::nullopt}}));

  // A second call must stop early: the log says so and the request count stays at 1.
  ZelTq::Reporting()->UpdatePlayerAttribution();
  world->Step(5);
  EXPECT_TRUE(world->log.Contains("Player Attribution data is ALREADY updated!"));
  EXPECT_EQ(Bodies("/updatePlayerAppsFlyerAttributes").size(), 1u);
}

TEST_F(ReportingTest, AFailedAttributionStaysUnsentAndIsRetriedTenSecondsLater) {
  StartGame();
  const std::string data = R"({"af_status":"Organic"})";
  ZelTq::Config()->SetConversionData(data);
  std::vector<Judged> table = FailingAnswers();
  // This one hangs, so the client has to give up by its own timeout, checked below to be about 10
  // s.
  table.push_back({"no answer", LoopbackServer::Answer{0, "", true}, false});
  AnswerWith("/updatePlayerAppsFlyerAttributes", table[0].answer);
  ZelTq::Reporting()->UpdatePlayerAttribution();
  size_t seen = 1;
  double sent = StepUntilRequests("/updatePlayerAppsFlyerAttributes", seen);
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(table[i].name);
    // The answer to the request in flight is this case's; the next case's answers the retry.
    world->StepUntil([&] { return world->log.Contains("UpdatePlayerAppsFlyerAttribution FAILED!"); }, 12.0);
    const double failedAt = Now();
    EXPECT_FALSE(ZelTq::Config()->IsAttributionUpdated());
    EXPECT_EQ(ZelTq::Config()->ConversionData(), data);
    // Cleared so that the wait in the next round ends on a new failure and not on this one.
    world->log.Clear();
    // The swap has to come in the 10 s gap before the retry. After the last case there is none
    // left, so the service answers and the chain ends.
    AnswerWith("/updatePlayerAppsFlyerAttributes", i + 1 < table.size() ? table[i + 1].answer : std::nullopt);
    const double retried = StepUntilRequests("/updatePlayerAppsFlyerAttributes", ++seen);
    // The margins allow for the step size and delivery: the retry has to be seen between 9.75 and
    // 10.35 s after the failure.
    EXPECT_GE(retried - failedAt, 10.0 - 0.25);
    EXPECT_LE(retried - failedAt, 10.0 + 0.35);
    if (table[i].answer && table[i].answer->hang) {
      // A hanging request costs two waits: sent at 0 s, it fails at about 10 s and the retry goes
      // out at about 20 s.
      EXPECT_GE(failedAt - sent, 10.0 - 0.25);
    }
    sent = retried;
  }
  ASSERT_TRUE(world->StepUntil([] { return ZelTq::Config()->IsAttributionUpdated(); }));
  EXPECT_EQ(ZelTq::Config()->RefSource(), "Organic");
  EXPECT_EQ(Rows("SELECT ref_source FROM attributions"), (std::vector<Row>{{"Organic"}}));
  world->StepUntil([] { return false; }, 25.0);
  EXPECT_EQ(Bodies("/updatePlayerAppsFlyerAttributes").size(), seen);
}

// Each retried report kind, failing for good, with extra triggers while its retry waits: one chain.
TEST_F(ReportingTest, ExtraTriggersNeverStartParallelRetryChains) {
  StartGame();
  ZelTq::Config()->SetConversionData(R"({"af_status":"Organic"})");
  ZelTq::Config()->SetAdvertisingId("5f3c1a2e-9b7d-4c6a-8e21-0d9f4b6a7c35");
  struct Kind {
    const char* endpoint;
    std::function<void()> trigger;
  };
  const Kind kinds[] = {
      {"/updatePlayerAppsFlyerAttributes", [] { ZelTq::Reporting()->UpdatePlayerAttribution(); }},
      {"/updatePlayerPushAttributes",
       [] { ZelTq::Reporting()->UpdatePushToken("push-token-0123456789", "os-1"); }},
      {"/updatePlayerAdvertiserId",
       [] { ZelTq::Config()->OnAdvertisingIdReceived("5f3c1a2e-9b7d-4c6a-8e21-0d9f4b6a7c35", true, ""); }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.endpoint);
    AnswerWith(kind.endpoint, LoopbackServer::Answer{503, "", false});
    kind.trigger();
    StepUntilRequests(kind.endpoint, 1);
    // Three more triggers, a few seconds apart, while the first retry waits: each sends once.
    for (int extra = 0; extra < 3; ++extra) {
      world->StepUntil([] { return false; }, 2.0);
      kind.trigger();
    }
    world->StepUntil([] { return false; }, 3.0);
    const size_t afterTriggers = Bodies(kind.endpoint).size();
    // The first request and three triggers make 4; the limit of 5 leaves room for one retry that
    // falls inside these 9 s.
    EXPECT_LE(afterTriggers, 5u);
    // From now on one retry per interval, not one per trigger.
    world->StepUntil([] { return false; }, 30.0);
    const size_t retries = Bodies(kind.endpoint).size() - afterTriggers;
    EXPECT_GE(retries, 2u);
    // In 30 s a single chain with a 10 s interval gives 2 or 3 requests. Four separate chains, one
    // per request so far, would give up to 12.
    EXPECT_LE(retries, 3u);
    AnswerWith(kind.endpoint, std::nullopt);
    // This wait covers the pending retry, which the service now accepts; the next one shows that
    // the chain has ended.
    world->StepUntil([] { return false; }, 12.0);
    const size_t settled = Bodies(kind.endpoint).size();
    world->StepUntil([] { return false; }, 12.0);
    EXPECT_EQ(Bodies(kind.endpoint).size(), settled);
  }
  EXPECT_EQ(Rows("SELECT count(*) FROM attributions"), (std::vector<Row>{{"1"}}));
  EXPECT_EQ(Rows("SELECT push_token FROM push_tokens"), (std::vector<Row>{{"push-token-0123456789"}}));
  EXPECT_EQ(Rows("SELECT advertiser_id FROM advertiser_ids"),
            (std::vector<Row>{{"5f3c1a2e-9b7d-4c6a-8e21-0d9f4b6a7c35"}}));
}

TEST_F(ReportingTest, ThePushTokenIsSentOnceAndShortenedInTheLog) {
  StartGame();
  const std::string token = "push-token-abcdefghijklmnopqrstuvwxyz";
  AnswerWith("/updatePlayerPushAttributes", LoopbackServer::Answer{200, R"({"ServerReturnCode":-1})", false});
  ZelTq::Reporting()->UpdatePushToken(token, "onesignal-0123456789");
  StepUntilRequests("/updatePlayerPushAttributes", 1);
  world->Step(3);
  EXPECT_FALSE(ZelTq::Config()->IsPushTokenSent());
  AnswerWith("/updatePlayerPushAttributes", std::nullopt);
  ASSERT_TRUE(world->StepUntil([] { return ZelTq::Config()->IsPushTokenSent(); }, 15.0));
  const auto bodies = Bodies("/updatePlayerPushAttributes");
  ASSERT_EQ(bodies.size(), 2u);
  // The token is the one field after the head; the second argument of UpdatePushToken is neither
  // in this body nor in the log.
  EXPECT_EQ(bodies[1], Concat(Head(), {{"pushToken", token}}));
  EXPECT_EQ(Rows("SELECT player_id, push_token FROM push_tokens"), (std::vector<Row>{{Player(), token}}));
  EXPECT_FALSE(world->log.Contains(token));
  EXPECT_FALSE(world->log.Contains("onesignal-0123456789"));

  ZelTq::Reporting()->UpdatePushToken(token, "");
  world->Step(2);
  ZelTq::Reporting()->UpdatePushToken("", "");
  world->Step(5);
  EXPECT_TRUE(world->log.Contains("PushToken is ALREADY updated!"));
  EXPECT_TRUE(world->log.Contains("Push token can NOT be empty"));
  // Neither the repeated nor the empty token led to a request.
  EXPECT_EQ(Bodies("/updatePlayerPushAttributes").size(), 2u);
}

TEST_F(ReportingTest, TheAbTestReportIsJudgedByItsStatusAlone) {
  StartGame();
  const int32_t localTest = ZelTq::Config()->AbTestId;
  const Judged table[] = {
      {"service", std::nullopt, true},
      {"200 garbage", LoopbackServer::Answer{200, "\x01not json{", false}, true},
      {"200 -1", LoopbackServer::Answer{200, R"({"ServerReturnCode":-1})", false}, true},
      {"500", LoopbackServer::Answer{500, "", false}, false},
  };
  size_t sent = 0;
  for (const Judged& test : table) {
    SCOPED_TRACE(test.name);
    AnswerWith("/updatePlayerAbTestAttributes", test.answer);
    std::optional<bool> result;
    ZelTq::Reporting()->UpdateAbTestAttributes(7, 2, [&](bool success) { result = success; });
    // A second report while this one runs is refused at once.
    std::optional<bool> refused;
    ZelTq::Reporting()->UpdateAbTestAttributes(8, 1, [&](bool success) { refused = success; });
    EXPECT_EQ(refused, false);
    ASSERT_TRUE(world->StepUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, test.taken);
    // The refused report for test 8 must not be sent, so each round adds one body and it names
    // test 7.
    EXPECT_EQ(Bodies("/updatePlayerAbTestAttributes").at(sent++),
              Concat(Head(), {{"abTestId", "7"}, {"abTestGroup", "2"}}));
    // Reporting an assignment must leave the local AbTestId as it was, although 7 is sent.
    EXPECT_EQ(ZelTq::Config()->AbTestId, localTest);
  }
  // No retry follows the 500: after 12 s the count is still 4.
  world->StepUntil([] { return false; }, 12.0);
  EXPECT_EQ(Bodies("/updatePlayerAbTestAttributes").size(), sent);
  // One row, because the other rounds were answered by the front.
  EXPECT_EQ(Rows("SELECT player_id, test_id, group_id FROM ab_assignments"),
            (std::vector<Row>{{Player(), "7", "2"}}));
}

TEST_F(ReportingTest, TheAdvertisingIdIsReportedInTheFirstSessionOnly) {
  const std::string id = "5f3c1a2e-9b7d-4c6a-8e21-0d9f4b6a7c35";
  StartGame();
  ASSERT_TRUE(ZelTq::Config()->IsFirstSession());
  for (const std::string& none : {std::string(), std::string("00000000-0000-0000-0000-000000000000")}) {
    ZelTq::Config()->OnAdvertisingIdReceived(none, true, "");
  }
  world->Step(5);
  EXPECT_TRUE(Bodies("/updatePlayerAdvertiserId").empty());
  // Judged by the status alone: the garbage answer is taken, the 500 is retried.
  AnswerWith("/updatePlayerAdvertiserId", LoopbackServer::Answer{500, "", false});
  ZelTq::Config()->OnAdvertisingIdReceived(id, true, "");
  StepUntilRequests("/updatePlayerAdvertiserId", 1);
  world->Step(3);
  EXPECT_TRUE(world->log.Contains("Player Advertising Id could NOT be updated! Retrying..."));
  EXPECT_FALSE(ZelTq::Config()->IsAdvertisingIdUpdated());
  AnswerWith("/updatePlayerAdvertiserId", std::nullopt);
  ASSERT_TRUE(world->StepUntil([] { return ZelTq::Config()->IsAdvertisingIdUpdated(); }, 15.0));
  EXPECT_EQ(Bodies("/updatePlayerAdvertiserId").at(1), Concat(Head(), {{"advertiserId", id}}));
  EXPECT_EQ(Rows("SELECT player_id, advertiser_id FROM advertiser_ids"), (std::vector<Row>{{Player(), id}}));

  ZelTq::Config()->OnAdvertisingIdReceived(id, true, "");
  world->Step(5);
  EXPECT_TRUE(world->log.Contains("Advertising Id is ALREADY Sent!"));
  EXPECT_EQ(Bodies("/updatePlayerAdvertiserId").size(), 2u);

  // The next start of the same install is not its first session.
  world.reset();
  StartGame();
  ZelTq::Config()->OnAdvertisingIdReceived(id, true, "");
  world->Step(5);
  EXPECT_TRUE(world->log.Contains("Not First Session, Skip Advertiser Id Update"));
  // The front's record spans both starts, so 2 means that the second start sent nothing.
  EXPECT_EQ(Bodies("/updatePlayerAdvertiserId").size(), 2u);
}

// Needs no service and runs offline: the result is read straight from Prefs.
TEST(ReportingAdEvents, AdsCountedThroughTheFacadeReachTheSessionReporting) {
  TempFolder folder;
  TqWorld::Options options;
  options.folder = folder.path();
  options.online = false;
  TqWorld world(std::move(options));
  world.Start();
  world.Step(3);
  ZelTq::Reporting()->SaveAdWatched(ZelkoUtils::Models::AdFormat::Banner);
  ZelTq::Reporting()->SaveAdWatched(ZelkoUtils::Models::AdFormat::Banner);
  // Read without a further Step, so the ads must be stored by the time SaveAdWatched returns.
  const std::string stored = Engine::Prefs::GetString(ZelkoTQ::ZelTqSessionReporting::RawImpressionDataKey);
  EXPECT_NE(stored.find("\"n\":\"NaN\""), std::string::npos) << stored;
  EXPECT_NE(stored.find("\"c\":2"), std::string::npos) << stored;
}

}  // namespace
}  // namespace TqTest
