#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/routine/Routine.h"
#include "tq/Models/UpdateSession/ImpressionData.h"
#include "tq/Models/UpdateSession/SentSessionData.h"
#include "tq/ZelTqStopwatch.h"
#include "utils/Models/AdFormat.h"
#include "utils/ZelLog.h"

namespace ZelkoTQ {

// Tells the backend how long the player plays (foreground seconds) and which ads were watched. It
// runs by itself once the backend client has started.
//
// Impression-based mode (the default): each report becomes an entry with a key, stored until the
// backend took it ("/updateSessionData"), then its key is confirmed ("/updateSessionDataSuccess"); a
// report goes out every 30 s of game time and on every pause or loss of focus. Legacy mode sends
// one unanswered "/updateSession" per report.
//
// Growth is bounded while the backend cannot be reached: a request carries at most
// MaxEntriesPerRequest entries, and once MaxPendingEntries wait, new play time adds to the stored
// duration (and new impressions to the stored ones) instead of making entries.
class ZelTqSessionReporting {
 public:
  using ImpressionData = Models::UpdateSession::ImpressionData;
  using SentSessionData = Models::UpdateSession::SentSessionData;
  using AdFormat = ZelkoUtils::Models::AdFormat;

  static constexpr float RetryInterval = 10.0f;
  static constexpr float SendSessionDataInterval = 30.0f;
  static constexpr double RequestTimeoutSeconds = 10.0;
  static constexpr const char* RetrySessionDataKey = "RetrySessionData";
  static constexpr const char* RetrySessionSuccessDataKey = "RetrySessionSuccess";
  static constexpr const char* RawImpressionDataKey = "tqRawImpressionData";
  static constexpr const char* SentSessionDataKey = "tqSentImpressionData";
  static constexpr const char* UpdatedSessionDataKeysKey = "tqUpdatedSessionDataKeys";
  static constexpr const char* DurationKey = "tqSessionDuration";
  // The second of the newest entry's key.
  static constexpr const char* LastEntrySecondKey = "tqSessionEntrySecond";
  static constexpr int MaxEntriesPerRequest = 50;
  static constexpr int MaxPendingEntries = 500;
  // Keys waiting for their confirmation; the oldest go first beyond this (the entries are stored
  // already, the confirmation only marks them).
  static constexpr int MaxPendingKeys = 1000;

  ZelTqSessionReporting();
  ~ZelTqSessionReporting();
  ZelTqSessionReporting(const ZelTqSessionReporting&) = delete;
  ZelTqSessionReporting& operator=(const ZelTqSessionReporting&) = delete;

  void SaveAdWatched(const ImpressionData& impressionData);
  void SaveAdWatched(AdFormat adFormat);
  // Legacy mode only.
  void UpdateEstimatedAdRevenue(double revenue, AdFormat adFormat);

  // The tracking-authorization events: the system prompt shown at start is not play time; any status
  // change restarts the timer.
  void OnNativeUiAuthorizationInitiated(bool atStart);
  void OnAuthorizationStatusChanged();

  bool IsIntervalRunning() const;
  bool IsTimerRunning() const { return _stopwatch.IsRunning(); }

 private:
  void HandleTimerAndReportSession(bool shouldStop);
  void ReportSession(int32_t duration, bool updateDuration);
  void ReportLegacy();
  void ReportSessionForNewMarketing(bool updateDuration);
  Engine::Routine SendSessionData(std::vector<SentSessionData> batch, int32_t duration);
  void NotifyServerWithKeys();
  Engine::Routine NotifyServerRoutine();
  void StartInterval();
  void StopInterval();
  Engine::Routine SendSessionDataInInterval();
  void StoreImpressions();
  std::vector<SentSessionData> ReadPending();
  static std::vector<std::string> SplitKeys(const std::string& text);
  static std::string JoinKeys(const std::vector<std::string>& keys, size_t from = 0);

  bool _isSessionDataUpdateInProgress = false;
  int32_t _rewardedCountInCurrentSession = 0;
  int32_t _interstitialCountInCurrentSession = 0;
  int32_t _bannerCountInCurrentSession = 0;
  double _estimatedBannerRevenue = 0.0;
  double _estimatedInterstitialRevenue = 0.0;
  double _estimatedRewardedRevenue = 0.0;
  bool _intervalRunning = false;
  ZelTqStopwatch _stopwatch;
  // Keyed by ad network + "_" + ad unit format, in the order first seen.
  std::vector<std::pair<std::string, ImpressionData>> _impressionDataCollection;
  uint64_t _legacyRequests = 0;
  Engine::Connection _nativeUiConnection;
  Engine::Connection _authorizationConnection;
  Engine::Connection _pauseConnection;
  Engine::Connection _focusConnection;
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
  ZelkoLog::ZelLog _log{"ZelTqSessionReporting", ZelkoLog::DebugLevels::Debug};
};

}  // namespace ZelkoTQ
