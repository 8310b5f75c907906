#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/routine/Routine.h"
#include "tq/PlayerProgress.h"
#include "utils/ZelLog.h"

namespace ZelkoTQ {

// Measures how long the player spends on each level and whether it was won, and sends the finished
// steps to the backend ("/updatePlayerProgress"), merged by name and outcome, in batches.
//
// Nothing finished is lost or counted twice: finished steps are stored as they finish and leave the
// store only once the backend's answer counts as taken. A batch keeps its key and content until then
// (steps finished meanwhile wait beside it), so a batch sent again after a lost answer is the same
// batch under the same key, which the service stores once. With persistent progress the steps being
// measured are stored too (whenever one starts, stops or pauses, and after each taken send), so a
// level continues in the next run from the time stored.
class ZelTqPlayerProgress {
 public:
  static constexpr const char* PlayerProgressKey = "tqPlayerProgress";
  static constexpr const char* NonFinalizedPlayerProgressKey = "tqNonFinalizedPlayerProgress";
  // Finished steps that wait while a batch is out, and the key of that batch.
  static constexpr const char* WaitingPlayerProgressKey = "tqWaitingPlayerProgress";
  static constexpr const char* ProgressBatchKey = "tqPlayerProgressBatch";
  static constexpr const char* SendProgressRoutineKey = "tqSendProgress";
  static constexpr const char* RetrySendProgressKey = "tqRetrySendProgress";
  static constexpr const char* GameStartKey = "tqProgressGameStart";
  static constexpr const char* ProgressLevel = "tqProgressLevel";
  static constexpr const char* GameStartStepName = "GameStart";
  static constexpr float RetryInterval = 10.0f;
  static constexpr double RequestTimeoutSeconds = 30.0;
  // Records in one request; the rest go in the next.
  static constexpr int MaxRecordsPerRequest = 100;
  // Finished records kept while the backend cannot be reached. A step with a name and outcome not yet
  // among them is dropped (with a warning) once this many are pending; known ones keep merging.
  static constexpr int MaxPendingRecords = 1000;

  explicit ZelTqPlayerProgress(bool persistentProgressEnabled);
  ~ZelTqPlayerProgress();
  ZelTqPlayerProgress(const ZelTqPlayerProgress&) = delete;
  ZelTqPlayerProgress& operator=(const ZelTqPlayerProgress&) = delete;

  // The step of the stored level ("tqProgressLevel", 1 at first).
  void StartProgress();
  void StartProgress(int level);
  void PauseProgress();
  void PauseProgress(int level);
  void ResumeProgress();
  void ResumeProgress(int level);
  // 0: the level was lost; 1: won; 2: lost, but the tracker's level advances. 1 is recorded as 1,
  // 0 and 2 as 0.
  void StopProgress(int status);
  void StopProgress(int level, int status);
  void SendProgress();

  // "L" + the level with at least three digits.
  static std::string StepName(int level);
  // The "progress" field: a JSON array of {"stepName", "stepCount", "stepDuration", "status"}.
  static std::string ProgressJson(const std::vector<PlayerProgress>& records);

  // What is measured and what waits (for tests and the debug page).
  const std::vector<PlayerProgress>& NonFinalized() const { return _nonFinalized; }
  const std::vector<PlayerProgress>& Finalized() const { return _finalized; }
  const std::vector<PlayerProgress>& Waiting() const { return _waiting; }

  ZelkoLog::ZelLog Log{"ZelTq", ZelkoLog::DebugLevels::Debug};

 private:
  void StartProgress(const std::string& name);
  void StopProgress(const std::string& name, int status);
  PlayerProgress* GetNonFinalizedProgress(const std::string& name);
  void HandFinishedStep(PlayerProgress step);
  // Merges into `records` by Key; false when the record is new and the cap is reached.
  bool Merge(std::vector<PlayerProgress>& records, const PlayerProgress& step);
  void OnPauseChanged(bool paused);
  Engine::Routine SendProgressRoutine();
  void OnSendTaken(size_t sent);
  void DiscardAll();
  void StoreFinalized() const;
  void StoreNonFinalized() const;
  void DeleteStoredProgress();
  void LoadStored();
  bool BatchOpen() const;

  bool _isTrackProgressActive = false;
  bool _isPersistent = false;
  bool _sendAfterInitializationWaiting = false;
  std::vector<PlayerProgress> _nonFinalized;
  std::vector<PlayerProgress> _finalized;
  std::vector<PlayerProgress> _waiting;
  Engine::Connection _pauseConnection;
  Engine::Connection _focusConnection;
  // Closures given to timers and gates hold this weakly: the tracker may go before they run.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace ZelkoTQ
