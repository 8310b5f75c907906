#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "leaderboard/LeaderboardCompetitorsFrame.h"
#include "leaderboard/LeaderboardLeagueIndicatorElement.h"
#include "leaderboard/LeagueData.h"
#include "leaderboard/RandomRange.h"

namespace CpiTemplate::ZelkoFakeLeaderboard::UI {

// The simulated league table of the game-over panel. The player holds a place in one league of a fixed
// series (both kept in the profile); every level, won or lost, the player climbs a drawn number of places;
// first place moves the player to the bottom of the next league, and first place in the last one ends the
// climb. Per opening of the panel: UpdateLeaderboard, PlayUpdateAnimation, Reset.
class LeaderboardTableElement : public Engine::Behaviour {
 public:
  using Callback = std::function<void()>;

  static constexpr float PlayerElementMoveMinTime = 0.5f;
  static constexpr float PlayerElementMoveMaxTime = 2.0f;

  // Raised when the rows have finished reordering.
  Engine::Event<> ProgressUpdateCompleted;

  // The table's parts, set by whoever builds it.
  void SetCompetitorsFrame(Scripts::LeaderboardCompetitorsFrame* frame) { _competitorsFrame = frame; }
  void SetLeagueIndicatorElements(std::vector<Scripts::LeaderboardLeagueIndicatorElement*> elements);
  void SetLeagueIndicatorText(Engine::Text* text) { _leagueIndicatorText = text; }
  void SetLeagueData(std::vector<UI::LeagueData> leagues) { _leagueData = std::move(leagues); }
  // Where the places gained are drawn from (the engine's generator when empty).
  void SetRandom(RandomRange random) { _random = std::move(random); }

  Scripts::LeaderboardCompetitorsFrame* CompetitorsFrame() const { return _competitorsFrame.Get(); }
  const std::vector<Engine::Ref<Scripts::LeaderboardLeagueIndicatorElement>>& LeagueIndicatorElements()
      const {
    return _leagueIndicatorElements;
  }
  Engine::Text* LeagueIndicatorText() const { return _leagueIndicatorText.Get(); }
  const std::vector<UI::LeagueData>& LeagueData() const { return _leagueData; }
  // False without leagues: the panel then shows its emoji instead, and the table's calls do nothing (the
  // animation's callback still runs).
  bool HasLeagues() const { return !_leagueData.empty(); }

  // Once, at the panel's first opening: a profile without league state enters the first league at its bottom.
  void Initialize();
  // Every opening: promotes on first place, draws this level's gain and lays the rows out before the climb.
  void UpdateLeaderboard();
  // After the panel's top has dropped in: stores the new place and plays the climb, then calls back (at once
  // when there is nothing to climb).
  void PlayUpdateAnimation(Callback onUpdateAnimationComplete);
  // When the panel closes: the rows go back to their places.
  void Reset();

  // 0.5 s for one place (or none), rising linearly to 2.0 s for twenty or more.
  static float GetMovementTime(int progressAmount);

  // The state of the current opening.
  int PlayerCurrentPosition() const { return _playerCurrentPosition; }
  int ProgressAmount() const { return _progressAmount; }
  int CurrentLeagueDataIndex() const { return _currentLeagueDataIndex; }
  const UI::LeagueData& CurrentLeagueData() const { return _currentLeagueData; }
  // First place in the last league.
  bool IsCompleted() const;

 private:
  // Brings a stored league index that lies outside the series back into it (and stores it).
  int ClampedStoredLeagueIndex();
  void SetLeague();

  Engine::Ref<Scripts::LeaderboardCompetitorsFrame> _competitorsFrame;
  std::vector<Engine::Ref<Scripts::LeaderboardLeagueIndicatorElement>> _leagueIndicatorElements;
  Engine::Ref<Engine::Text> _leagueIndicatorText;
  std::vector<UI::LeagueData> _leagueData;
  RandomRange _random;

  int _playerCurrentPosition = 0;
  int _progressAmount = 0;
  int _currentLeagueDataIndex = 0;
  UI::LeagueData _currentLeagueData;
  // UpdateLeaderboard has drawn a gain that PlayUpdateAnimation has not committed yet.
  bool _progressPending = false;
  bool _reportedNoLeagues = false;
  // The one-shot wait for the frame's OrderingCompleted.
  Engine::Connection _orderingConnection;
};

}  // namespace CpiTemplate::ZelkoFakeLeaderboard::UI
