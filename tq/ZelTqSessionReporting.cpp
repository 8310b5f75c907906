/*
 * Measures foreground time with a stopwatch, collects watched ads, and sends both to the backend.
 * Time flows from the stopwatch into the stored duration, from there with the stored impressions
 * into a pending entry, and after a successful send the entry's key moves to a list awaiting
 * confirmation. Each stage lives in Prefs, so a failed request or a restart continues from what is
 * stored. Sending stops the interval routine and a success starts it again, while
 * _isSessionDataUpdateInProgress lets only one data request run at a time. Legacy mode skips
 * entries and keys and posts plain totals.
 */
#include "tq/ZelTqSessionReporting.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "coroutine/CoroutineController.h"
#include "engine/net/Http.h"
#include "engine/routine/Wait.h"
#include "engine/storage/Prefs.h"
#include "engine/text/NumberFormatter.h"
#include "engine/text/NumberParser.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqControllerBase.h"
#include "tq/ZelTqEndpoints.h"
#include "tq/ZelTqHelper.h"
#include "tq/ZelTqIDFAController.h"

namespace ZelkoTQ {

namespace {

using Controller = ZelkoCoroutine::CoroutineController;
using Prefs = Engine::Prefs;

constexpr const char* IntervalRoutineKey = "ZelTqSessionReporting.SendSessionDataInInterval";
constexpr const char* ReportRoutineKey = "ZelTqSessionReporting.ReportSessionForNewMarketing";
constexpr const char* NotifyRoutineKey = "ZelTqSessionReporting.NotifyServerWithKeys";
constexpr const char* NotInitialized = "Zelko TQ is NOT initialized yet!";
constexpr const char* DurationTooLow = "Duration can NOT be lower than 1!";

// Clips the body before shortening the player id in it, so a long error page does not fill the
// log.
std::string Failed(const char* name, const Engine::HttpResponse& response) {
  return std::string(name) + " FAILED!\nresponseCode: " + std::to_string(response.status) +
         "\nerror: " + response.error +
         "\ntext: " + ZelTqHelper::ShortenEach(ZelTqHelper::Clip(response.body), ZelTq::PlayerId);
}

}  // namespace

ZelTqSessionReporting::ZelTqSessionReporting() {
  // Impressions stored by an earlier run stay in the next report instead of being overwritten.
  if (const auto stored = ImpressionData::ParseContainer(Prefs::GetString(RawImpressionDataKey, "{}"))) {
    // The key has the same form as in SaveAdWatched, so new watches add to these restored records.
    // Text that does not parse leaves the collection empty.
    for (const ImpressionData& item : *stored)
      _impressionDataCollection.emplace_back(
          item.AdNetwork.value_or("") + "_" + item.AdUnitFormat.value_or(""), item);
  }
  _nativeUiConnection = ZelTqIDFAController::IDFANativeUiAuthorizationInitiated.Subscribe(
      [this](bool atStart, bool, int) { OnNativeUiAuthorizationInitiated(atStart); });
  _authorizationConnection = ZelTqIDFAController::AuthorizationStatusChanged.Subscribe(
      [this](Models::IDFAAuthorizationStatus) { OnAuthorizationStatusChanged(); });
  // The callbacks below may run after this object is gone. The weak pointer expires with _alive,
  // which this object owns, so each callback tests it before touching any member.
  std::weak_ptr<int> alive = _alive;
  ZelTqControllerBase::DoAfterInitialized([this, alive] {
    if (alive.expired()) return;
    _pauseConnection = ZelTqControllerBase::PauseStateChanged.Subscribe(
        [this](bool paused) { HandleTimerAndReportSession(paused); });
    // Focus has the opposite sense of pause, hence the negation. When a pause and a focus loss
    // arrive together, the second finds the stopwatch stopped and does nothing, so the stretch is
    // reported once.
    _focusConnection = ZelTqControllerBase::FocusStateChanged.Subscribe(
        [this](bool focused) { HandleTimerAndReportSession(!focused); });
    // A quit that comes without a pause first (a desktop window closed) would take the last
    // stretch with it; it waits in the stored duration for the next start instead.
    _quitConnection = ZelTqControllerBase::ApplicationQuit.Subscribe([this] {
      // A stopwatch already stopped by a pause has handed over its time, so adding it here would
      // count it twice.
      if (!_stopwatch.IsRunning()) return;
      _stopwatch.Stop();
      Prefs::SetInt(DurationKey,
                    ZelTqStopwatch::AddClamped(Prefs::GetInt(DurationKey), _stopwatch.ElapsedWholeSeconds()));
      _stopwatch.Reset();
    });
    _stopwatch.Start();
  });
  // Legacy mode returns before StartInterval, so its reports come only from pauses and focus
  // losses.
  ZelTq::DoAfterInitialized([this, alive] {
    if (alive.expired() || ZelTq::GameSettings.LegacyMarketingEnabled()) return;
    if (!Prefs::GetString(SentSessionDataKey, "{}").empty()) {
      // Entries and a duration left from an earlier run go out at once.
      ReportSession(0, false);
    } else if (!Prefs::GetString(UpdatedSessionDataKeysKey).empty()) {
      NotifyServerWithKeys();
    }
    // Must come after ReportSession, which stops the interval; started earlier, the routine would
    // be ended at once.
    StartInterval();
  });
}

ZelTqSessionReporting::~ZelTqSessionReporting() {
  StopInterval();
}

void ZelTqSessionReporting::OnNativeUiAuthorizationInitiated(bool atStart) {
  if (!atStart || !_stopwatch.IsRunning()) return;
  _stopwatch.Stop();
  // The prompt's own time is not play time, but what was played before it is: it waits in the
  // stored duration for the next report, since the next status change restarts the timer from zero.
  Prefs::SetInt(DurationKey,
                ZelTqStopwatch::AddClamped(Prefs::GetInt(DurationKey), _stopwatch.ElapsedWholeSeconds()));
}

// Only a stopped timer is restarted; one that is running keeps its time, so a status change in the
// middle of play loses nothing.
void ZelTqSessionReporting::OnAuthorizationStatusChanged() {
  HandleTimerAndReportSession(false);
}

// Acts only on a change of state: a stop while stopped and a start while running are both ignored.
// This lets pause, focus and authorization events overlap in any order without reporting a stretch
// twice or resetting a running one.
void ZelTqSessionReporting::HandleTimerAndReportSession(bool shouldStop) {
  if (shouldStop) {
    if (!_stopwatch.IsRunning()) return;
    _stopwatch.Stop();
    ReportSession(_stopwatch.ElapsedWholeSeconds(), true);
  } else if (!_stopwatch.IsRunning()) {
    _stopwatch.Restart();
  }
}

// The duration counts only with updateDuration set; retries and backlog follow-ups pass false
// because their time is stored already. The time is added before any early return, so play before
// initialization or during a running request is kept: with 40 s stored and a 30 s stretch, 70 s
// wait for the next entry.
void ZelTqSessionReporting::ReportSession(int32_t duration, bool updateDuration) {
  if (updateDuration)
    Prefs::SetInt(DurationKey, ZelTqStopwatch::AddClamped(Prefs::GetInt(DurationKey), duration));
  if (!ZelTq::IsInitialized()) return;
  if (ZelTq::GameSettings.LegacyMarketingEnabled()) {
    ReportLegacy();
    return;
  }
  if (_isSessionDataUpdateInProgress) {
    _log.Error("Task Is Already Running!");
    return;
  }
  // From here each path must clear the flag again: ReportSessionForNewMarketing when it sends
  // nothing, the send routine once the response is in. A path that left it set would block all
  // later reports.
  _isSessionDataUpdateInProgress = true;
  ReportSessionForNewMarketing(updateDuration);
}

void ZelTqSessionReporting::ReportLegacy() {
  if (!ZelTq::IsInitialized()) {
    _log.Error(NotInitialized);
    return;
  }
  const int32_t duration = Prefs::GetInt(DurationKey);
  if (duration <= 0) {
    _log.Error(DurationTooLow);
    return;
  }
  Engine::HttpForm form = ZelTq::CreateRequest();
  form.AddField("playerId", std::to_string(ZelTq::PlayerId));
  form.AddField("duration", std::to_string(duration));
  form.AddField("rewardedWatched", std::to_string(_rewardedCountInCurrentSession));
  form.AddField("interstitialWatched", std::to_string(_interstitialCountInCurrentSession));
  form.AddField("bannerWatched", std::to_string(_bannerCountInCurrentSession));
  // Revenue is summed as a double but sent as a whole number within the 32-bit range.
  form.AddField("estBannerRevenue", std::to_string(ZelTqHelper::ClampToInt32(_estimatedBannerRevenue)));
  form.AddField("estInterstitialRevenue",
                std::to_string(ZelTqHelper::ClampToInt32(_estimatedInterstitialRevenue)));
  form.AddField("estRewardedRevenue", std::to_string(ZelTqHelper::ClampToInt32(_estimatedRewardedRevenue)));
  // Not awaited and never read; the routine only keeps the request alive until it is done.
  Engine::HttpRequest request =
      Engine::Http::PostForm(ZelTqEndpoints::Url(ZelTqEndpoints::UpdateSession), form, 0.0);
  // The request is passed as a parameter, so it lives in the coroutine's own frame and not in the
  // lambda, which is gone after this statement. The counter gives each request its own routine
  // key, so a second report does not collide with one still under way.
  Controller::StartCoroutine(
      [](Engine::HttpRequest pending)
          -> Engine::Routine { co_yield pending; }(std::move(request)).Named("ZelTqSessionReporting.Legacy"),
      "tqLegacySession" + std::to_string(++_legacyRequests));
  // Reset right away because no response will be read; what has been sent must not be part of the
  // next report.
  _rewardedCountInCurrentSession = _interstitialCountInCurrentSession = _bannerCountInCurrentSession = 0;
  _estimatedBannerRevenue = _estimatedInterstitialRevenue = _estimatedRewardedRevenue = 0.0;
  _impressionDataCollection.clear();
  Prefs::SetString(RawImpressionDataKey, "{}");
  Prefs::SetInt(DurationKey, 0);
}

// Returns the waiting entries, oldest first. Unreadable text is moved to a second Prefs key,
// replacing what an earlier failure put there, and the main key is reset to "{}" so the next read
// succeeds.
std::vector<ZelTqSessionReporting::SentSessionData> ZelTqSessionReporting::ReadPending() {
  const std::string text = Prefs::GetString(SentSessionDataKey, "{}");
  std::optional<std::vector<SentSessionData>> pending = SentSessionData::ParseContainer(text);
  if (pending) return std::move(*pending);
  // Kept aside for a person to look at; reporting goes on without it.
  _log.Error("Stored session entries are unreadable; kept as " + std::string(SentSessionDataKey) +
             "Unreadable");
  Prefs::SetString(std::string(SentSessionDataKey) + "Unreadable", text);
  Prefs::SetString(SentSessionDataKey, "{}");
  return {};
}

// Turns the stored duration and impressions into one entry, then sends the oldest waiting entries.
// It expects ReportSession to have set the in-progress flag and clears it on each path that sends
// nothing.
void ZelTqSessionReporting::ReportSessionForNewMarketing(bool updateDuration) {
  // Everything up to the request runs now, so the interval routine a caller starts next survives it.
  const int32_t duration = Prefs::GetInt(DurationKey);
  if (!ZelTq::IsInitialized()) {
    _log.Error(NotInitialized);
    _isSessionDataUpdateInProgress = false;
    return;
  }
  // Only a report that has just added time needs a positive duration. A retry may find 0 here, as
  // its time already sits in a waiting entry.
  if (updateDuration && duration <= 0) {
    _log.Error(DurationTooLow);
    _isSessionDataUpdateInProgress = false;
    return;
  }
  // Comes after the checks above, so a report turned away there leaves the interval running. Until
  // a send succeeds, the 10 s retry takes the interval's place.
  StopInterval();
  std::vector<SentSessionData> pending = ReadPending();
  const std::string impressions = Prefs::GetString(RawImpressionDataKey, "{}");
  // Impressions alone are enough for an entry, which then has a duration of 0.
  if (duration > 0 || impressions != "{}") {
    if (pending.size() >= static_cast<size_t>(MaxPendingEntries)) {
      // The time stays in the stored duration and goes into the entry made once the backend has
      // taken some of these.
      _log.Warning("Too many session entries wait for the backend; the duration is kept for later");
    } else {
      // Two entries made within one second would share a key and, with equal durations, look like a
      // resend to the service; a key's second is therefore never reused.
      int64_t seconds =
          std::chrono::duration_cast<std::chrono::seconds>(ZelTq::ServerTimeNow().time_since_epoch()).count();
      const std::optional<int64_t> last =
          Engine::NumberParser::ParseInt64(Prefs::GetString(LastEntrySecondKey));
      // With 1000 as the last second, a clock showing 1000, or 400 after being set back, gives
      // 1001. The upper bound keeps the addition from overflowing.
      if (last && *last >= seconds && *last < std::numeric_limits<int64_t>::max()) seconds = *last + 1;
      Prefs::SetString(LastEntrySecondKey, std::to_string(seconds));
      _log.Debug("NewSessionData: Duration: " + std::to_string(duration) +
                 ", ImpressionData: " + impressions + " ");
      pending.push_back(
          {std::to_string(ZelTq::PlayerId) + "_" + std::to_string(seconds), duration, impressions});
      // The entry now holds both the impressions and the time. Left in place, either would be
      // counted again in the next entry.
      Prefs::SetString(SentSessionDataKey, SentSessionData::ContainerJson(pending));
      _impressionDataCollection.clear();
      Prefs::SetString(RawImpressionDataKey, "{}");
      Prefs::SetInt(DurationKey, 0);
    }
  }
  // New entries are appended, so taking from the front sends the oldest first. With 120 waiting,
  // successive requests carry 50, 50 and 20.
  const size_t count = std::min(pending.size(), static_cast<size_t>(MaxEntriesPerRequest));
  if (count == 0) {
    _isSessionDataUpdateInProgress = false;
    return;
  }
  const std::vector<SentSessionData> batch(pending.begin(),
                                           pending.begin() + static_cast<std::ptrdiff_t>(count));
  Controller::StartCoroutine(SendSessionData(batch, duration), ReportRoutineKey, true);
}

// Not a coroutine itself: everything before the return runs during the call, and only the wait for
// the response belongs to the routine it returns. The batch is a copy; the stored entries stay in
// place until the backend answers with 200.
Engine::Routine ZelTqSessionReporting::SendSessionData(std::vector<SentSessionData> batch, int32_t duration) {
  std::vector<std::string> keys;
  for (const SentSessionData& entry : batch) keys.push_back(entry.Key);
  const std::string sessionData = SentSessionData::ContainerJson(batch);
  // The entry reaches the disk before the request can reach the service: a game killed after that
  // sends the same entry again, which the service stores once, instead of making a second one from
  // a duration it had not yet seen reset.
  Prefs::Save();
  _log.Debug("Sending Session Data:\n" + ZelTqHelper::ShortenEach(sessionData, ZelTq::PlayerId));
  Engine::HttpForm form = ZelTq::CreateRequest();
  form.AddField("playerId", std::to_string(ZelTq::PlayerId));
  form.AddField("sessionData", sessionData);
  // Sent now rather than from the routine's first step: a report made as the game goes to the
  // background leaves before the frames stop (a hidden page gets none).
  Engine::HttpRequest sent = Engine::Http::PostForm(ZelTqEndpoints::Url(ZelTqEndpoints::UpdateSessionData),
                                                    form, RequestTimeoutSeconds);
  // The lambda captures nothing and takes all it needs as parameters, which a coroutine copies
  // into its frame. Captures would be lost with the temporary lambda while the routine is still
  // suspended.
  return [](ZelTqSessionReporting* self, std::weak_ptr<int> alive, std::vector<std::string> keys,
            Engine::HttpRequest request, int32_t duration) -> Engine::Routine {
    if (alive.expired()) co_return;
    co_yield request;
    // Tested again because the object may have been destroyed while the request was out.
    if (alive.expired()) co_return;
    const Engine::HttpResponse& response = request.Response();
    // Nothing is removed from the store on failure, so the retry builds its batch from the same
    // entries under the same keys. Clearing the flag also lets a pause report go out before the
    // retry is due.
    if (response.status != 200) {
      self->_log.Error(Failed("ReportSessionForNewMarketing", response));
      Controller::DoAfterGivenTime(
          RetryInterval,
          [self, alive, duration] {
            if (!alive.expired()) self->ReportSession(duration, false);
          },
          std::string(RetrySessionDataKey), false);
      self->_isSessionDataUpdateInProgress = false;
      co_return;
    }
    // Read afresh from the store, so entries beyond the batch are kept.
    std::vector<SentSessionData> remaining = self->ReadPending();
    for (const std::string& key : keys) {
      // Searches from the newest entry back and removes one entry per key sent.
      // std::next(found).base() turns the reverse iterator into a forward one at the same element;
      // found.base() alone would point one past it.
      auto found = std::find_if(remaining.rbegin(), remaining.rend(),
                                [&](const SentSessionData& entry) { return entry.Key == key; });
      if (found != remaining.rend()) remaining.erase(std::next(found).base());
    }
    Prefs::SetString(SentSessionDataKey,
                     remaining.empty() ? "{}" : SentSessionData::ContainerJson(remaining));
    std::vector<std::string> waitingKeys = SplitKeys(Prefs::GetString(UpdatedSessionDataKeysKey));
    waitingKeys.insert(waitingKeys.end(), keys.begin(), keys.end());
    // With 1000 keys waiting and 50 added, drop is 50, and JoinKeys leaves out that many from the
    // front, where the oldest are.
    const size_t drop = waitingKeys.size() > static_cast<size_t>(MaxPendingKeys)
                            ? waitingKeys.size() - static_cast<size_t>(MaxPendingKeys)
                            : 0;
    Prefs::SetString(UpdatedSessionDataKeysKey, JoinKeys(waitingKeys, drop));
    self->NotifyServerWithKeys();
    self->StartInterval();
    self->_isSessionDataUpdateInProgress = false;
    if (!remaining.empty()) {
      // The rest of a backlog follows at once rather than one batch per interval.
      Controller::DoAfterFixedUpdate([self, alive] {
        if (!alive.expired()) self->ReportSession(0, false);
      });
    }
  }(this, _alive, std::move(keys), std::move(sent), duration)
                                                                  .Named(ReportRoutineKey);
}

// Empty pieces are skipped: "a,,b" gives a and b, and an empty text gives no keys.
std::vector<std::string> ZelTqSessionReporting::SplitKeys(const std::string& text) {
  std::vector<std::string> keys;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) keys.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return keys;
}

// Starts at index from, so a, b, c with from = 1 gives "b,c". A start at or past the end gives an
// empty text, which the callers store as "no keys waiting".
std::string ZelTqSessionReporting::JoinKeys(const std::vector<std::string>& keys, size_t from) {
  std::string text;
  for (size_t i = from; i < keys.size(); ++i) {
    if (!text.empty()) text += ",";
    text += keys[i];
  }
  return text;
}

// Confirms the waiting keys with one routine at a time. A call during a running confirmation
// returns without loss, because its keys are already stored and the routine checks for leftovers
// when it succeeds.
void ZelTqSessionReporting::NotifyServerWithKeys() {
  if (Prefs::GetString(UpdatedSessionDataKeysKey).empty()) {
    _log.Error("No keys to notify server!", "NotifyServer");
    return;
  }
  if (Controller::IsCoroutineRunning(NotifyRoutineKey)) return;
  Controller::StartCoroutine(NotifyServerRoutine(), NotifyRoutineKey, false);
}

Engine::Routine ZelTqSessionReporting::NotifyServerRoutine() {
  return [](ZelTqSessionReporting* self, std::weak_ptr<int> alive) -> Engine::Routine {
    if (alive.expired()) co_return;
    if (!ZelTq::IsInitialized()) {
      self->_log.Error(NotInitialized);
      co_return;
    }
    // This copy is what the request carries, and it is compared with the store afterwards, since a
    // data send may append keys in the meantime.
    const std::string keys = Prefs::GetString(UpdatedSessionDataKeysKey);
    if (keys.empty()) co_return;
    self->_log.Debug("Sending UpdateSessionDataSuccess with: " +
                     ZelTqHelper::ShortenEach(keys, ZelTq::PlayerId));
    Engine::HttpForm form = ZelTq::CreateRequest();
    form.AddField("keys", keys);
    Engine::HttpRequest request = Engine::Http::PostForm(
        ZelTqEndpoints::Url(ZelTqEndpoints::UpdateSessionDataSuccess), form, RequestTimeoutSeconds);
    co_yield request;
    if (alive.expired()) co_return;
    const Engine::HttpResponse& response = request.Response();
    if (response.status != 200) {
      self->_log.Error(Failed("NotifyServer", response));
      // The keys stay stored, so the retry confirms them along with those added by then.
      Controller::DoAfterGivenTime(
          RetryInterval,
          [self, alive] {
            if (!alive.expired()) self->NotifyServerWithKeys();
          },
          std::string(RetrySessionSuccessDataKey), false);
      co_return;
    }
    self->_log.Debug("UpdateSessionDataSuccess successful");
    // Keys added while the request was out were not in it and wait for the next confirmation.
    std::vector<std::string> stored = SplitKeys(Prefs::GetString(UpdatedSessionDataKeysKey));
    const std::vector<std::string> sent = SplitKeys(keys);
    // New keys are appended, so the confirmed ones are a common prefix: sent a,b against stored
    // a,b,c confirms two and leaves "c". If the limit on waiting keys has cut the front meanwhile,
    // the comparison stops at the first difference and the remaining keys are confirmed again.
    size_t confirmed = 0;
    while (confirmed < sent.size() && confirmed < stored.size() && stored[confirmed] == sent[confirmed])
      ++confirmed;
    const std::string rest = JoinKeys(stored, confirmed);
    Prefs::SetString(UpdatedSessionDataKeysKey, rest);
    if (!rest.empty()) {
      // NotifyServerWithKeys turns calls away while a routine runs under its key, so the next
      // round has to wait until this one has ended.
      Controller::DoAfterFixedUpdate([self, alive] {
        if (!alive.expired()) self->NotifyServerWithKeys();
      });
    }
  }(this, _alive)
                                                                          .Named(NotifyRoutineKey);
}

// Stopping first makes each start a full new wait, so the next interval report comes 30 s after
// the last successful send.
void ZelTqSessionReporting::StartInterval() {
  StopInterval();
  _intervalRunning = true;
  Controller::StartCoroutine(SendSessionDataInInterval(), IntervalRoutineKey, true);
}

// The routine key is the same for each object of this class. The flag keeps an object that started
// no interval from stopping a routine under that key, for instance in its destructor.
void ZelTqSessionReporting::StopInterval() {
  if (!_intervalRunning) return;
  _intervalRunning = false;
  if (Controller::IsCoroutineRunning(IntervalRoutineKey))
    Controller::StopCoroutine(std::string(IntervalRoutineKey));
}

// Both are needed: the flag says this object started the interval, the controller says the routine
// has not ended since.
bool ZelTqSessionReporting::IsIntervalRunning() const {
  return _intervalRunning && Controller::IsCoroutineRunning(IntervalRoutineKey);
}

// Waits first and reports afterwards, so starting it never sends at once. The loop reaches a
// second round only when ReportSession returned before stopping the interval, for instance because
// the duration was 0.
Engine::Routine ZelTqSessionReporting::SendSessionDataInInterval() {
  return [](ZelTqSessionReporting* self, std::weak_ptr<int> alive) -> Engine::Routine {
    while (true) {
      co_yield Engine::Wait::Seconds(SendSessionDataInterval);
      if (alive.expired()) co_return;
      self->_log.Debug("Interval arrived. Send Session Data!");
      // Stopped, read and restarted in this order, so the next stretch begins from zero and the
      // seconds handed to the report are not measured again.
      self->_stopwatch.Stop();
      const int32_t seconds = self->_stopwatch.ElapsedWholeSeconds();
      self->_stopwatch.Restart();
      // The report stops this routine; it starts again once a send succeeds.
      self->ReportSession(seconds, true);
    }
  }(this, _alive)
                                                                          .Named(IntervalRoutineKey);
}

// Writes the whole collection each time, so the stored text matches memory after each watched ad
// and a restart can rebuild it.
void ZelTqSessionReporting::StoreImpressions() {
  std::vector<ImpressionData> list;
  for (const auto& [key, item] : _impressionDataCollection) list.push_back(item);
  Prefs::SetString(RawImpressionDataKey, ImpressionData::ContainerJson(list));
}

// Merges by network and format. A record with 2 watches and revenue 0.5 that receives 1 watch and
// 0.25 becomes 3 and 0.75. Absent names count as empty, so a record lacking both has the key "_".
void ZelTqSessionReporting::SaveAdWatched(const ImpressionData& impressionData) {
  const std::string key =
      impressionData.AdNetwork.value_or("") + "_" + impressionData.AdUnitFormat.value_or("");
  auto found = std::find_if(_impressionDataCollection.begin(), _impressionDataCollection.end(),
                            [&](const auto& entry) { return entry.first == key; });
  if (found != _impressionDataCollection.end()) {
    ImpressionData& stored = found->second;
    stored.WatchCount = ZelTqStopwatch::AddClamped(stored.WatchCount, impressionData.WatchCount);
    const double revenue = stored.AdRevenue + impressionData.AdRevenue;
    // A sum that is infinite or not a number is dropped and the old revenue stays; the watch is
    // still counted.
    stored.AdRevenue = std::isfinite(revenue) ? revenue : stored.AdRevenue;
  } else {
    ImpressionData item = impressionData;
    // A first record has no earlier value to fall back on, so an unusable revenue or a negative
    // count starts at 0.
    if (!std::isfinite(item.AdRevenue)) item.AdRevenue = 0.0;
    if (item.WatchCount < 0) item.WatchCount = 0;
    _impressionDataCollection.emplace_back(key, std::move(item));
  }
  StoreImpressions();
}

// Counts the ad twice over: in the per-format counter that only ReportLegacy sends, and as an
// impression record for the entries.
void ZelTqSessionReporting::SaveAdWatched(AdFormat adFormat) {
  switch (adFormat) {
    case AdFormat::Banner:
      _bannerCountInCurrentSession = ZelTqStopwatch::AddClamped(_bannerCountInCurrentSession, 1);
      break;
    case AdFormat::RewardedVideo:
      _rewardedCountInCurrentSession = ZelTqStopwatch::AddClamped(_rewardedCountInCurrentSession, 1);
      break;
    case AdFormat::Interstitial:
      _interstitialCountInCurrentSession = ZelTqStopwatch::AddClamped(_interstitialCountInCurrentSession, 1);
      break;
    default:
      _log.Error("Enter a valid AdFormat! Current AdFormat: " + ZelkoUtils::Models::AdFormatName(adFormat));
      // Leaves before the impression is stored, so an unsupported format changes neither count.
      return;
  }
  // The values do not depend on the format, so watches of all three formats add up in a single
  // record.
  SaveAdWatched(ImpressionData{std::nullopt, std::string("NaN"), std::nullopt, 1, 0.0});
  _log.Debug("Ad Watch is count");
}

// Adds to the sums that ReportLegacy sends and then resets. They are held in memory only, so a
// restart begins at 0.
void ZelTqSessionReporting::UpdateEstimatedAdRevenue(double revenue, AdFormat adFormat) {
  if (!ZelTq::GameSettings.LegacyMarketingEnabled()) {
    _log.Debug("Can not update estimated ad revenues because legacy marketing is not enabled!");
    return;
  }
  // One NaN or infinity would stay in the running sum through every later addition, so it is
  // counted as 0.
  if (!std::isfinite(revenue)) revenue = 0.0;
  switch (adFormat) {
    case AdFormat::RewardedVideo:
      _estimatedRewardedRevenue += revenue;
      break;
    case AdFormat::Interstitial:
      _estimatedInterstitialRevenue += revenue;
      break;
    case AdFormat::Banner:
      _estimatedBannerRevenue += revenue;
      break;
    default:
      break;
  }
  _log.Debug("Updated estimated ad revenue for " + ZelkoUtils::Models::AdFormatName(adFormat) + " by " +
             Engine::NumberFormatter::FormatDouble(revenue));
}

}  // namespace ZelkoTQ
