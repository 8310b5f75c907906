#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "leaderboard/LeaderboardCompetitorElement.h"
#include "leaderboard/LeaderboardDatabase.h"

namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts {

// The five rows around the player and their climb: the player's row stays in its slot, grows, counts its rank
// down and shrinks back, while the other rows scroll down past it and come back at the top as new
// competitors. The rows are laid out one pitch apart and centred on 0 (anchored Y +111, +55.5, 0, -55.5,
// -111).
class LeaderboardCompetitorsFrame : public Engine::Behaviour {
 public:
  using Callback = std::function<void()>;
  using CompetitorElement = UI::LeaderboardCompetitorElement;

  static constexpr float CompetitorElementScaleAmount = 1.1f;
  static constexpr float CompetitorElementScaleTime = 0.5f;
  static constexpr float CompetitorElementHeight = 47.0f;
  static constexpr float GapBetweenCompetitorElements = 8.5f;
  static constexpr float OneUnitMovementAmount = 55.5f;
  static constexpr float BottomToTopTransferringGap = 138.75f;
  static constexpr float CompetitorElementCountAboveTheFirstPosition = 1.0f;

  // Raised when the player's row has shrunk back after the climb.
  Engine::Event<> OrderingCompleted;

  void SetDatabase(LeaderboardDatabase* database) { _database = database; }
  LeaderboardDatabase* Database() const { return _database.Get(); }
  // Top to bottom. Rows set after the frame woke up are subscribed at once.
  void SetCompetitorElements(std::vector<CompetitorElement*> elements);
  const std::vector<Engine::Ref<CompetitorElement>>& CompetitorElements() const {
    return _competitorElements;
  }

  // Stores the climb (its duration and the places gained) and lays the rows out before it: consecutive ranks
  // with the player at playerCurrentPosition.
  void UpdateProgress(int playerCurrentPosition, float movementTime, int progressAmount);
  // Plays the climb laid out by UpdateProgress; onSequenceCompleted runs 1 s + the movement time later.
  void ReorderCompetitors(Callback onSequenceCompleted);
  // Stops a climb in progress and puts every row back where it was created.
  void Reset();

  CompetitorElement* PlayerElement() const { return _playerElement.Get(); }
  float ReorderingTime() const { return _reorderingTime; }
  int ProgressAmount() const { return _progressAmount; }
  int PlayerNewPosition() const { return _playerNewPosition; }
  int PlayerArrayPosition() const { return _playerArrayPosition; }

 protected:
  void Awake() override;

 private:
  void SetCompetitors(int playerCurrentPosition, int progressAmount);
  // At the top of the grown player's row: every other row starts scrolling.
  void StartReordering();
  // 1 when row j passes the player's slot during the scroll: it moves one extra pitch and ranks one lower.
  int CycleMargin(int j) const;
  // The row's name: "YOU" for the player, else one no other row of the table shows.
  std::string NameFor(const LeaderboardDatabase& database, const CompetitorElement& row, bool isPlayer) const;
  void OnCompetitorElementSentToTop(CompetitorElement& element);
  void SubscribeToRows();

  Engine::Ref<LeaderboardDatabase> _database;
  std::vector<Engine::Ref<CompetitorElement>> _competitorElements;
  std::vector<Engine::Connection> _sentToTopConnections;
  Engine::Ref<CompetitorElement> _playerElement;
  float _reorderingTime = 0.0f;
  int _progressAmount = 0;
  int _playerNewPosition = 0;
  int _playerArrayPosition = 0;
  bool _awoken = false;
  Engine::Sequence _sequence;
};

}  // namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts
