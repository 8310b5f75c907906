#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"
#include "game/stats/StatBounds.h"
#include "game/stats/StatDictionary.h"
#include "game/stats/StatType.h"
#include "utils/ZelLog.h"

namespace MorStats {

// The persistent stat store: the stats of one dictionary, loaded from and saved to the engine's key/value
// store (Engine::Prefs). Writes only change memory and mark a stat dirty; dirty stats are written every
// 15 s of real time and whenever the game asks (pause, quit).
//
// Storage forms: int and float as themselves, string and the string-backed kinds as text, bool as the
// int 1 or 0, 64-bit integers and dates (ticks) as decimal text.
class PlayerStats {
 public:
  PlayerStats() = delete;

  static constexpr int SavePeriodSeconds = 15;
  // The save loop's routine name, which is also its key with the coroutine controller.
  static constexpr const char* SaveRoutineName = "PlayerStats.SavePlayerStatsCoroutine";

  // Adopts the dictionary, writes the stats missing from storage with their current values, replaces the
  // others by what storage holds, then starts the save loop (its first save comes on the next frame).
  // Throws InvalidCastException "Wrong Type {type} in default player data dictionary " when a stat of an
  // unsupported type has a stored value. A null dictionary counts as an empty one. A value stored in
  // another form than its stat's is converted when nothing is lost (a warning), or else kept aside under
  // key + ".corrupt" (an error) and the default used; either way the next save rewrites it.
  static void Initialize(std::shared_ptr<StatDictionary> stats);

  static bool HasStat(std::string_view key);
  // Throw ZelkoUtils::KeyNotFoundException for an unregistered key and InvalidCastException when T is not
  // the stat's type. Before Initialize no key is registered.
  template <class T>
  static T Get(std::string_view key) {
    return (*Stats())[key].template Get<T>();
  }
  template <class T>
  static void Set(std::string_view key, T value) {
    (void)(*Stats())[key].Set(std::move(value));
  }
  // The bounds of the IntStat, FloatStat or LongStat under key, for T int, float or std::int64_t.
  template <class T>
  static T GetMin(std::string_view key) {
    return StatMin<T>((*Stats())[key]);
  }
  template <class T>
  static T GetMax(std::string_view key) {
    return StatMax<T>((*Stats())[key]);
  }

  // Writes every dirty stat and flushes the key/value store. A stat becomes clean only once storage holds
  // it; on failure it stays dirty (retried by the next save) and false is returned with an error logged.
  static bool SaveDirtyStats();
  static void OnAppQuit() { (void)SaveDirtyStats(); }
  static void OnPauseStateChanged(bool isPaused) {
    if (isPaused) (void)SaveDirtyStats();
  }

  // The adopted dictionary (empty before Initialize).
  static const std::shared_ptr<StatDictionary>& Stats();
  // Back to the state before Initialize: an empty dictionary (the StaticFacades reset).
  static void ResetStaticState();
  // "PlayerStats", level Info.
  static ZelkoLog::ZelLog& Log();

 private:
  static std::shared_ptr<StatDictionary>& Dictionary();
  static void PopulateFromStorage(const std::string& key);
  // True when the value reached the key/value store; a failure is logged as a warning with its reason.
  static bool SaveToStorage(const std::string& key, const StatType& type);
  static Engine::Routine SavePlayerStatsCoroutine(int waitTime);
};

}  // namespace MorStats
