/*
 * Moves the player through a series of leagues and shows that movement as a climbing table.
 * UpdateLeaderboard reads league and place from PlayerData, promotes a player standing first,
 * draws the gain and hands the old place and the gain to the competitors frame.
 * PlayUpdateAnimation then subtracts the gain, stores the new place and starts the reordering. The
 * two are linked by _progressAmount and _progressPending, so a gain is stored once at most. A
 * climb that reaches first place leads to a promotion only at the next UpdateLeaderboard.
 */
#include "leaderboard/LeaderboardTableElement.h"

#include <algorithm>
#include <string>

#include "engine/log/Debug.h"
#include "game/profile/PlayerData.h"
#include "game/profile/StatKeys.h"
#include "game/stats/PlayerStats.h"

namespace CpiTemplate::ZelkoFakeLeaderboard::UI {

namespace {

using CpiTemplate::Game::Scripts::Models::PlayerData;
using Scripts::LeagueIndicatorState;

// A league from hand-made data may claim no players; a newcomer still needs a place to stand on.
int EntryPosition(const UI::LeagueData& league) {
  return std::max(1, league.PlayerCount);
}

}  // namespace

void LeaderboardTableElement::SetLeagueIndicatorElements(
    std::vector<Scripts::LeaderboardLeagueIndicatorElement*> elements) {
  _leagueIndicatorElements.clear();
  for (Scripts::LeaderboardLeagueIndicatorElement* element : elements)
    _leagueIndicatorElements.emplace_back(element);
}

// Writes nothing when the league index stat already exists, so a returning player keeps league and
// place. The check for leagues must come first, because front() needs a non-empty list.
void LeaderboardTableElement::Initialize() {
  if (_leagueData.empty()) return;
  if (MorStats::PlayerStats::HasStat(
          CpiTemplate::Game::Scripts::Models::StatKeys::LeaderboardLeagueTypeIndex))
    return;
  PlayerData::SetLeaderboardLeagueIndex(0);
  PlayerData::SetLeaderboardPosition(EntryPosition(_leagueData.front()));
}

// Mixes the stored league index with the place cached in this element, so both must be current:
// UpdateLeaderboard reads the place and corrects the stored index before asking.
bool LeaderboardTableElement::IsCompleted() const {
  return !_leagueData.empty() &&
         PlayerData::LeaderboardLeagueIndex() == static_cast<int>(_leagueData.size()) - 1 &&
         _playerCurrentPosition == 1;
}

// Needs at least one league, since std::clamp requires 0 not to exceed the last index. With four
// leagues a stored 7 becomes 3, and the corrected value is written back for IsCompleted to read.
int LeaderboardTableElement::ClampedStoredLeagueIndex() {
  const int stored = PlayerData::LeaderboardLeagueIndex();
  const int last = static_cast<int>(_leagueData.size()) - 1;
  // -1 at first place is a fresh profile standing before the first league: the promotion below takes it in.
  if (stored == -1 && PlayerData::LeaderboardPosition() == 1) return stored;
  const int clamped = std::clamp(stored, 0, last);
  if (clamped != stored) {
    Engine::Debug::LogWarning("LeaderboardTableElement: stored league index " + std::to_string(stored) +
                              " is outside the " + std::to_string(_leagueData.size()) + " leagues; using " +
                              std::to_string(clamped) + ".");
    PlayerData::SetLeaderboardLeagueIndex(clamped);
  }
  return clamped;
}

void LeaderboardTableElement::UpdateLeaderboard() {
  // Cleared before the early return, so that an opening without leagues leaves no earlier gain for
  // PlayUpdateAnimation to commit.
  _progressPending = false;
  if (_leagueData.empty()) {
    // The flag limits the error to one report per element, however often the panel opens.
    if (!_reportedNoLeagues)
      Engine::Debug::LogError("LeaderboardTableElement: no leagues; the table is not shown.");
    _reportedNoLeagues = true;
    return;
  }
  _playerCurrentPosition = PlayerData::LeaderboardPosition();
  _currentLeagueDataIndex = ClampedStoredLeagueIndex();

  // First place in league 1, with 50 players in league 2, becomes index 2 and place 50. Excluding
  // the completed case keeps the increment inside the list.
  if (_playerCurrentPosition == 1 && !IsCompleted()) {
    _currentLeagueDataIndex += 1;
    _playerCurrentPosition = EntryPosition(_leagueData[static_cast<std::size_t>(_currentLeagueDataIndex)]);
    // Index and place are stored in the same frame, so the store saves them together: a process that dies
    // before the climb is committed restarts in the new league instead of being promoted a second time.
    PlayerData::SetLeaderboardLeagueIndex(_currentLeagueDataIndex);
    PlayerData::SetLeaderboardPosition(_playerCurrentPosition);
  }

  _currentLeagueData = _leagueData[static_cast<std::size_t>(_currentLeagueDataIndex)];
  SetLeague();

  // From place 30 a draw of 7 stays 7 and will lead to place 23. From place 5 a draw of 10 is cut
  // to 4, which ends on place 1. At place 1 the gain is 0.
  int amount =
      DrawInclusive(_random, _currentLeagueData.MINProgressAmount, _currentLeagueData.MAXProgressAmount);
  // Never below first place, and never backwards.
  if (_playerCurrentPosition - amount < 2) amount = _playerCurrentPosition - 1;
  amount = std::max(amount, 0);
  _progressAmount = amount;
  _progressPending = true;

  const float movementTime = GetMovementTime(amount);
  // The frame gets the place before the climb; the new one is not stored until
  // PlayUpdateAnimation.
  if (Scripts::LeaderboardCompetitorsFrame* frame = _competitorsFrame.Get()) {
    frame->UpdateProgress(_playerCurrentPosition, movementTime, amount);
  }
}

float LeaderboardTableElement::GetMovementTime(int progressAmount) {
  // Twenty places span 19 steps, hence the divisor: 10 places take 0.5 + 9 * 1.5 / 19, about 1.21
  // s.
  const int places = std::clamp(progressAmount, 1, 20);
  return PlayerElementMoveMinTime +
         static_cast<float>(places - 1) * (PlayerElementMoveMaxTime - PlayerElementMoveMinTime) / 19.0f;
}

// Matches cups to leagues by list position, so the indicators must be in league order. With index
// 2 of five, cups 0 and 1 are passed, 2 is current, 3 and 4 are locked.
void LeaderboardTableElement::SetLeague() {
  for (std::size_t i = 0; i < _leagueIndicatorElements.size(); ++i) {
    Scripts::LeaderboardLeagueIndicatorElement* indicator = _leagueIndicatorElements[i].Get();
    if (indicator == nullptr) continue;
    const int index = static_cast<int>(i);
    if (index < _currentLeagueDataIndex) {
      indicator->SetState(LeagueIndicatorState::Passed);
    } else if (index == _currentLeagueDataIndex) {
      indicator->SetState(LeagueIndicatorState::Current);
    } else {
      indicator->SetState(LeagueIndicatorState::Locked);
    }
  }
  if (_leagueIndicatorText) _leagueIndicatorText->SetText(_currentLeagueData.LeagueName + " LEAGUE");
}

void LeaderboardTableElement::PlayUpdateAnimation(Callback onUpdateAnimationComplete) {
  Scripts::LeaderboardCompetitorsFrame* frame = _competitorsFrame.Get();
  // Without a drawn gain (no leagues, or a second call) nothing is committed twice.
  if (!_progressPending || IsCompleted() || frame == nullptr) {
    _progressPending = false;
    if (onUpdateAnimationComplete) onUpdateAnimationComplete();
    return;
  }
  // The place is stored before the rows move, so closing the panel during the animation does not
  // lose the gain.
  _progressPending = false;
  _playerCurrentPosition -= _progressAmount;
  PlayerData::SetLeaderboardPosition(_playerCurrentPosition);

  // Subscribed before the reordering starts, so a completion raised during that call would still
  // be heard. The handler disconnects before it raises the event, so that a listener starting a
  // new wait does not have it cut off.
  Engine::Ref<LeaderboardTableElement> self(this);
  _orderingConnection = frame->OrderingCompleted.Subscribe([self] {
    if (!self) return;
    self->_orderingConnection.Disconnect();
    self->ProgressUpdateCompleted.Raise();
  });
  frame->ReorderCompetitors(std::move(onUpdateAnimationComplete));
}

void LeaderboardTableElement::Reset() {
  // Dropping the wait first keeps a completion from an interrupted climb from raising
  // ProgressUpdateCompleted after the panel has closed.
  _orderingConnection.Disconnect();
  if (Scripts::LeaderboardCompetitorsFrame* frame = _competitorsFrame.Get()) frame->Reset();
}

}  // namespace CpiTemplate::ZelkoFakeLeaderboard::UI
