/*
 * Measures how long the player's steps take and delivers the finished ones to the backend in
 * batches that survive a restart. A step lives in _nonFinalized while it is measured; stopping it
 * hands it to _finalized, or to _waiting while a batch is on its way. The send routine posts the
 * front of _finalized under a stored batch key, and once the answer is accepted those records are
 * removed and the waiting ones move up. While the batch key exists, the front of _finalized must
 * not change, since a retry sends the same records under the same key. The lists are mirrored in
 * Prefs, the measured steps only in persistent mode.
 */
#include "tq/ZelTqPlayerProgress.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <string_view>

#include "coroutine/CoroutineController.h"
#include "engine/net/Http.h"
#include "engine/storage/Prefs.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqControllerBase.h"
#include "tq/ZelTqEndpoints.h"
#include "tq/ZelTqHelper.h"

namespace ZelkoTQ {

namespace {

using Controller = ZelkoCoroutine::CoroutineController;
using OrderedJson = nlohmann::ordered_json;

constexpr const char* LevelTooLow = "Level can NOT be lower than 1!";

// The serializable-dictionary form: {"m_keys": [...], "m_values": [...]}.
std::string DictionaryJson(const std::vector<PlayerProgress>& records, bool byName, bool soFar) {
  // ordered_json writes members in the order they are added, so "m_keys" comes before "m_values".
  OrderedJson json = OrderedJson::object();
  OrderedJson keys = OrderedJson::array();
  OrderedJson values = OrderedJson::array();
  for (const PlayerProgress& record : records) {
    keys.push_back(byName ? record.stepName : record.Key());
    // Steps still being measured are written with DurationSoFar(), finished ones with their fixed
    // stepDuration.
    values.push_back(record.ToJson(soFar ? record.DurationSoFar() : record.stepDuration));
  }
  json["m_keys"] = std::move(keys);
  json["m_values"] = std::move(values);
  return json.dump();
}

std::string ListJson(const std::vector<PlayerProgress>& records) {
  OrderedJson list = OrderedJson::array();
  for (const PlayerProgress& record : records) list.push_back(record.ToJson());
  return list.dump();
}

// Records of a stored dictionary or list; nullopt when the text is not one.
std::optional<std::vector<PlayerProgress>> ParseRecords(const std::string& text, bool dictionary) {
  // Read through string_view iterators, as the rest of the game does: one parser in the build.
  const std::string_view view = text;
  // The last argument turns exceptions off: malformed text gives a discarded value, tested next.
  const nlohmann::json json = nlohmann::json::parse(view.begin(), view.end(), nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  const nlohmann::json* values = &json;
  if (dictionary) {
    if (!json.is_object()) return std::nullopt;
    // "m_keys" is not read back; a record's key is taken from the record itself.
    const auto found = json.find("m_values");
    if (found == json.end()) return std::nullopt;
    values = &*found;
  }
  if (!values->is_array()) return std::nullopt;
  std::vector<PlayerProgress> records;
  for (const nlohmann::json& value : *values) {
    std::optional<PlayerProgress> record = PlayerProgress::FromJson(value);
    // One unreadable record rejects the whole text, so the caller sets all of it aside rather than
    // going on with a part.
    if (!record) return std::nullopt;
    records.push_back(std::move(*record));
  }
  return records;
}

std::vector<PlayerProgress>::iterator FindByKey(std::vector<PlayerProgress>& records,
                                                const std::string& key) {
  return std::find_if(records.begin(), records.end(),
                      [&](const PlayerProgress& record) { return record.Key() == key; });
}

}  // namespace

ZelTqPlayerProgress::ZelTqPlayerProgress(bool persistentProgressEnabled)
    : _isPersistent(persistentProgressEnabled) {
  // The callback may run after the tracker is gone. It asks this weak pointer before it touches
  // `this`.
  std::weak_ptr<int> alive = _alive;
  ZelTq::DoAfterInitialized([this, alive] {
    if (!alive.expired()) _isTrackProgressActive = ZelTq::GameSettings.TrackProgress();
  });
  _pauseConnection =
      ZelTqControllerBase::PauseStateChanged.Subscribe([this](bool paused) { OnPauseChanged(paused); });
  // Losing the focus is handled like a pause, hence the negation.
  _focusConnection =
      ZelTqControllerBase::FocusStateChanged.Subscribe([this](bool focused) { OnPauseChanged(!focused); });
  // The "GameStart" step runs until the first level is started; StartProgress(int) sets the key
  // then, and later launches no longer measure it.
  if (Engine::Prefs::GetInt(GameStartKey, 0) != 1) StartProgress(std::string(GameStartStepName));
  LoadStored();
}

ZelTqPlayerProgress::~ZelTqPlayerProgress() = default;

void ZelTqPlayerProgress::LoadStored() {
  const auto load = [this](const char* key, bool dictionary) -> std::optional<std::vector<PlayerProgress>> {
    // Nullopt covers both an absent key and unreadable text; the second is moved to another key
    // first, so the next start does not stumble over it again.
    if (!Engine::Prefs::HasKey(key)) return std::nullopt;
    const std::string text = Engine::Prefs::GetString(key);
    std::optional<std::vector<PlayerProgress>> records = ParseRecords(text, dictionary);
    if (!records) {
      // Kept aside for a person to look at; the tracker goes on without it.
      Log.Error(std::string("Stored progress under ") + key + " is unreadable; kept as " + key +
                "Unreadable");
      Engine::Prefs::SetString(std::string(key) + "Unreadable", text);
      Engine::Prefs::DeleteKey(key);
    }
    return records;
  };
  std::optional<std::vector<PlayerProgress>> finalized = load(PlayerProgressKey, true);
  std::optional<std::vector<PlayerProgress>> waiting = load(WaitingPlayerProgressKey, false);
  if (finalized) _finalized = std::move(*finalized);
  if (waiting) _waiting = std::move(*waiting);
  // With finalized records present, the waiting ones stay apart, because a batch may still be open
  // and its content has to remain as it was sent. Without any, the waiting records can become the
  // next batch at once.
  if (_finalized.empty()) {
    // A batch without records has nothing to wait for.
    Engine::Prefs::DeleteKey(ProgressBatchKey);
    for (const PlayerProgress& step : _waiting) Merge(_finalized, step);
    _waiting.clear();
    if (!_finalized.empty()) StoreFinalized();
  }
  // Picks up what an earlier run left behind. If its batch key is still stored, the records go out
  // under that key again.
  if (!_finalized.empty()) SendProgress();

  if (_isPersistent && Engine::Prefs::HasKey(NonFinalizedPlayerProgressKey)) {
    std::optional<std::vector<PlayerProgress>> measured = load(NonFinalizedPlayerProgressKey, true);
    // Replaces a "GameStart" step just started; a stored one continues instead.
    if (measured) _nonFinalized = std::move(*measured);
  }
}

std::string ZelTqPlayerProgress::StepName(int level) {
  std::string digits = std::to_string(level);
  // Padded to three digits: level 7 is "L007", level 1234 is "L1234".
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "L" + digits;
}

std::string ZelTqPlayerProgress::ProgressJson(const std::vector<PlayerProgress>& records) {
  return ListJson(records);
}

// The pointer leads into _nonFinalized and holds only until that vector changes. A missing step is
// logged here and gives null.
PlayerProgress* ZelTqPlayerProgress::GetNonFinalizedProgress(const std::string& name) {
  for (PlayerProgress& step : _nonFinalized)
    if (step.stepName == name) return &step;
  Log.Error("Player progress with key " + name + " does NOT exist!", "GetNonFinalizedProgress");
  return nullptr;
}

void ZelTqPlayerProgress::StartProgress(const std::string& name) {
  PlayerProgress step(name);
  Log.Debug("Progress Started: " + name);
  auto existing = std::find_if(_nonFinalized.begin(), _nonFinalized.end(),
                               [&](const PlayerProgress& measured) { return measured.stepName == name; });
  if (existing == _nonFinalized.end()) {
    _nonFinalized.push_back(std::move(step));
  } else if (_isPersistent) {
    existing->Resume();
  } else {
    Log.Error("Same progress with key: " + name + "is ALREADY being tracked!");
  }
  StoreNonFinalized();
}

void ZelTqPlayerProgress::StartProgress() {
  StartProgress(Engine::Prefs::GetInt(ProgressLevel, 1));
}

void ZelTqPlayerProgress::StartProgress(int level) {
  if (level <= 0) {
    Log.Error(LevelTooLow);
    return;
  }
  // The first level started on this install ends the "GameStart" step with success. The key is set
  // to 1, so this happens once.
  if (Engine::Prefs::GetInt(GameStartKey, 0) != 1) {
    Engine::Prefs::SetInt(GameStartKey, 1);
    StopProgress(std::string(GameStartStepName), 1);
  }
  StartProgress(StepName(level));
}

void ZelTqPlayerProgress::PauseProgress() {
  PauseProgress(Engine::Prefs::GetInt(ProgressLevel, 1));
}

void ZelTqPlayerProgress::PauseProgress(int level) {
  if (level <= 0) {
    Log.Error(LevelTooLow);
    return;
  }
  const std::string name = StepName(level);
  if (PlayerProgress* step = GetNonFinalizedProgress(name)) {
    step->Pause();
  } else {
    Log.Error("Player progress with key " + name + " does NOT exist!", "PauseProgress");
  }
}

void ZelTqPlayerProgress::ResumeProgress() {
  ResumeProgress(Engine::Prefs::GetInt(ProgressLevel, 1));
}

void ZelTqPlayerProgress::ResumeProgress(int level) {
  if (level <= 0) {
    Log.Error(LevelTooLow);
    return;
  }
  const std::string name = StepName(level);
  if (PlayerProgress* step = GetNonFinalizedProgress(name)) {
    step->Resume();
  } else {
    Log.Error("Player progress with key " + name + " does NOT exist!", "ResumeProgress");
  }
}

void ZelTqPlayerProgress::StopProgress(int status) {
  StopProgress(Engine::Prefs::GetInt(ProgressLevel, 1), status);
}

void ZelTqPlayerProgress::StopProgress(int level, int status) {
  if (status < 0 || status > 2) {
    Log.Error(
        "Stop progress could not be initiated. Please send one of the following options as status "
        "parameter:\n"
        "- 0: Player failed the level.\n- 1: Player succeeded the level.\n- 2: Player failed the level, but "
        "still "
        "increase the player's level in TQ.");
    return;
  }
  if (level <= 0) {
    Log.Error(LevelTooLow);
    return;
  }
  StopProgress(StepName(level), status);
}

void ZelTqPlayerProgress::StopProgress(const std::string& name, int status) {
  PlayerProgress* found = GetNonFinalizedProgress(name);
  if (found == nullptr) {
    Log.Error("Player progress with key " + name + " does NOT exist!", "StopProgress");
    return;
  }
  Log.Debug("Progress Stopped.Name:" + name + " Status:" + std::to_string(status));
  // Status 2 is recorded as a failure, just like 0; it differs only in raising the level below.
  found->Finalize(status == 1 ? 1 : 0);
  // Copied before the erase, which invalidates the pointer. The subtraction turns the pointer into
  // an index, since erase needs an iterator.
  PlayerProgress step = *found;
  _nonFinalized.erase(_nonFinalized.begin() + (found - _nonFinalized.data()));
  HandFinishedStep(std::move(step));
  // Level names begin with 'L'. "GameStart" has none, so finishing it leaves the player's level
  // alone. The level stops at the largest int instead of overflowing.
  if ((status == 1 || status == 2) && name.find('L') != std::string::npos) {
    const int level = Engine::Prefs::GetInt(ProgressLevel, 1);
    Engine::Prefs::SetInt(ProgressLevel, level < std::numeric_limits<int>::max() ? level + 1 : level);
  }
  // The stored copy follows the live steps, so a restart never brings back a step already finished.
  StoreNonFinalized();
}

// Steps with the same key become one record: counts 1 and 1 with durations 40 and 25 give count 2
// and duration 65. Returns false when the step was dropped, so that callers store only a list that
// changed.
bool ZelTqPlayerProgress::Merge(std::vector<PlayerProgress>& records, const PlayerProgress& step) {
  auto existing = FindByKey(records, step.Key());
  if (existing != records.end()) {
    existing->stepCount = ZelTqStopwatch::AddClamped(existing->stepCount, step.stepCount);
    existing->stepDuration = ZelTqStopwatch::AddClamped(existing->stepDuration, step.stepDuration);
    return true;
  }
  // The limit covers both lists together, whichever one is being filled. Adding to an existing
  // record is still possible when it is reached.
  if (_finalized.size() + _waiting.size() >= static_cast<size_t>(MaxPendingRecords)) {
    Log.Warning("Too many progress records wait for the backend; " + step.Key() + " is dropped");
    return false;
  }
  PlayerProgress record = step;
  record.Pause();
  records.push_back(std::move(record));
  return true;
}

// The key is stored before the first request and removed once the batch is taken, so a batch also
// counts as open between two tries and after a restart.
bool ZelTqPlayerProgress::BatchOpen() const {
  return Engine::Prefs::HasKey(ProgressBatchKey);
}

void ZelTqPlayerProgress::HandFinishedStep(PlayerProgress step) {
  // Both tests are needed: a routine may be running before it has written the batch key, and the
  // key remains while a failed batch waits for its retry with no send routine running.
  if (Controller::IsCoroutineRunning(SendProgressRoutineKey) || BatchOpen()) {
    // The batch out there keeps its content until it is taken; this step goes in a later one.
    if (Merge(_waiting, step)) {
      Engine::Prefs::SetString(WaitingPlayerProgressKey, ListJson(_waiting));
    }
    return;
  }
  if (Merge(_finalized, step)) StoreFinalized();
  SendProgress();
}

void ZelTqPlayerProgress::SendProgress() {
  if (_finalized.empty()) {
    Log.Error("PlayerProgressCollection is EMPTY", "SendProgress");
    return;
  }
  Controller::StartCoroutine(SendProgressRoutine(), SendProgressRoutineKey, false);
}

Engine::Routine ZelTqPlayerProgress::SendProgressRoutine() {
  return [](ZelTqPlayerProgress* self,
            std::weak_ptr<int> alive) -> Engine::Routine {
    // Comes before the first use of self, which may be gone by the time the routine runs.
    if (alive.expired()) co_return;
    if (!ZelTq::IsInitialized()) {
      self->Log.Error("ZelTq is NOT Initialized yet!");
      // One callback is enough however often a send is tried before initialization; the flag
      // prevents a second.
      if (!self->_sendAfterInitializationWaiting) {
        self->_sendAfterInitializationWaiting = true;
        ZelTq::DoAfterInitialized([self, alive] {
          if (alive.expired()) return;
          self->_sendAfterInitializationWaiting = false;
          if (!self->_finalized.empty()) self->SendProgress();
        });
      }
      self->StoreFinalized();
      co_return;
    }
    // With tracking off, everything is dropped, the steps still being measured and the stored
    // copies included.
    if (!self->_isTrackProgressActive) {
      self->Log.Error("Player Progress is disabled in TQ. Please enable it.");
      self->DiscardAll();
      co_return;
    }
    if (self->_finalized.empty()) co_return;

    // Only a new batch gets a key; a retry keeps the old one. Player 42 at 1700000000000 ms gives
    // "42_1700000000000".
    if (!self->BatchOpen()) {
      const auto now =
          std::chrono::duration_cast<std::chrono::milliseconds>(ZelTq::ServerTimeNow().time_since_epoch())
              .count();
      Engine::Prefs::SetString(ProgressBatchKey, std::to_string(ZelTq::PlayerId) + "_" + std::to_string(now));
    }
    const std::string batchKey = Engine::Prefs::GetString(ProgressBatchKey);
    // Taken from the front. New steps go to _waiting while the batch is open, so a retry picks the
    // same records again. What exceeds the limit stays for a later batch.
    const size_t count = std::min(self->_finalized.size(), static_cast<size_t>(MaxRecordsPerRequest));
    const std::vector<PlayerProgress> batch(self->_finalized.begin(),
                                            self->_finalized.begin() + static_cast<std::ptrdiff_t>(count));

    Engine::HttpForm form = ZelTq::CreateRequest();
    form.AddField("playerId", std::to_string(ZelTq::PlayerId));
    form.AddField("progress", ListJson(batch));
    form.AddField("progressKey", batchKey);
    // The batch and its key reach the disk before the request can reach the service: a game killed
    // after that sends the same batch under the same key again, which the service stores once.
    Engine::Prefs::Save();
    self->Log.Debug("Sending UpdatePlayerProgress request");
    Engine::HttpRequest request = Engine::Http::PostForm(
        ZelTqEndpoints::Url(ZelTqEndpoints::UpdatePlayerProgress), form, RequestTimeoutSeconds);
    co_yield request;
    // The request may outlast the tracker, so nothing of self is used before this check.
    if (alive.expired()) co_return;
    const Engine::HttpResponse& response = request.Response();

    std::optional<ZelkoUtils::JsonObject> result;
    ZelTqHelper::GetServerResult(response.body, result);
    const ZelkoUtils::JsonValue* code = result ? result->Find("ServerReturnCode") : nullptr;
    // Only an answer without a result, or with a return code of -1, is tried again. The HTTP
    // status does not decide: another status with a readable result is logged and the batch still
    // counts as taken.
    const bool tryAgain = !result || (code != nullptr && code->IsInteger() && code->AsInteger() == -1);
    const std::string rejected =
        "UpdatePlayerProgress REJECTED! responseCode: " + std::to_string(response.status) +
        " errorCode: " + ZelTqHelper::ShortenEach(ZelTqHelper::Clip(response.body), ZelTq::PlayerId);
    if (tryAgain) {
      self->Log.Error(rejected);
      self->StoreFinalized();
      // The batch key stays in place, so the next try repeats this batch, and steps finished in
      // the meantime are kept in _waiting.
      Controller::DoAfterGivenTime(
          RetryInterval,
          [self, alive] {
            if (!alive.expired()) self->SendProgress();
          },
          std::string(RetrySendProgressKey), true);
      co_return;
    }
    if (response.status != 200) self->Log.Error(rejected);
    self->OnSendTaken(count);
  }(this, _alive)
                                             .Named("ZelTqPlayerProgress.SendProgressRoutine");
}

void ZelTqPlayerProgress::OnSendTaken(size_t sent) {
  // Only the records that were sent leave the list; any beyond the request limit move to the
  // front.
  _finalized.erase(_finalized.begin(), _finalized.begin() + static_cast<std::ptrdiff_t>(sent));
  // Closes the batch, so the next send creates a new key for its different content.
  Engine::Prefs::DeleteKey(ProgressBatchKey);
  // Moved out before merging because Merge counts _waiting towards the limit, and each record
  // would otherwise count twice.
  std::vector<PlayerProgress> waiting = std::move(_waiting);
  _waiting.clear();
  for (const PlayerProgress& step : waiting) {
    Log.Debug("Adding Waiting Progress: " + step.Key() + " to Finalized Dictionary");
    Merge(_finalized, step);
  }
  Engine::Prefs::DeleteKey(WaitingPlayerProgressKey);
  StoreFinalized();
  StoreNonFinalized();
  // This runs inside the send routine, so the next batch is put off until after a fixed update.
  // The list is checked again then, since it may have changed.
  if (!Controller::IsCoroutineRunning(RetrySendProgressKey) && !_finalized.empty()) {
    std::weak_ptr<int> alive = _alive;
    Controller::DoAfterFixedUpdate([this, alive] {
      if (!alive.expired() && !_finalized.empty()) SendProgress();
    });
  }
}

void ZelTqPlayerProgress::DiscardAll() {
  _waiting.clear();
  _finalized.clear();
  _nonFinalized.clear();
  // Removes the batch key too; left behind, it would make later steps wait for a batch that no
  // longer exists.
  DeleteStoredProgress();
}

void ZelTqPlayerProgress::StoreFinalized() const {
  if (_finalized.empty()) {
    // An empty list removes its key, so the next start finds no records rather than an empty
    // dictionary.
    Engine::Prefs::DeleteKey(PlayerProgressKey);
  } else {
    Engine::Prefs::SetString(PlayerProgressKey, DictionaryJson(_finalized, false, false));
  }
}

void ZelTqPlayerProgress::StoreNonFinalized() const {
  if (!_isPersistent) return;
  Engine::Prefs::SetString(NonFinalizedPlayerProgressKey, DictionaryJson(_nonFinalized, true, true));
}

void ZelTqPlayerProgress::DeleteStoredProgress() {
  Engine::Prefs::DeleteKey(PlayerProgressKey);
  Engine::Prefs::DeleteKey(WaitingPlayerProgressKey);
  Engine::Prefs::DeleteKey(ProgressBatchKey);
  if (_isPersistent) Engine::Prefs::DeleteKey(NonFinalizedPlayerProgressKey);
}

void ZelTqPlayerProgress::OnPauseChanged(bool paused) {
  if (paused) {
    if (_isPersistent) {
      // A game in the background can be ended without notice, so the durations reach Prefs now,
      // before the steps are paused.
      for (PlayerProgress& step : _nonFinalized) step.SaveDuration();
      StoreNonFinalized();
    }
    for (PlayerProgress& step : _nonFinalized) step.Pause();
  } else {
    for (PlayerProgress& step : _nonFinalized) step.Resume();
  }
}

}  // namespace ZelkoTQ
