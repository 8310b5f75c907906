/*
 * Plays a climb in the table by keeping the player's row in one slot and scrolling the other rows
 * past it. UpdateProgress must run first: it stores the gain and the time, picks the player's slot
 * and fills the rows. ReorderCompetitors then builds a tween sequence around StartReordering,
 * which reads those stored members and sets the other rows moving. The rows scroll on their own
 * and raise SentToTop when they wrap, and the handler here gives them a new name, flag and rank.
 */
#include "leaderboard/LeaderboardCompetitorsFrame.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string>

#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"

namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts {

namespace {

constexpr int kExpectedRows = 5;

}  // namespace

void LeaderboardCompetitorsFrame::SetCompetitorElements(std::vector<CompetitorElement*> elements) {
  // A null element keeps its place in the list, because an index is a slot counted from the top;
  // the loops skip it.
  _competitorElements.clear();
  for (CompetitorElement* element : elements) _competitorElements.emplace_back(element);
  if (_awoken) SubscribeToRows();
}

void LeaderboardCompetitorsFrame::Awake() {
  _awoken = true;
  // Another count is only logged, as the loops use the real size. The constants fit five rows: 5 *
  // 55.5 = 277.5 = 2 * 138.75, the distance between the wrap bounds.
  if (_competitorElements.size() != kExpectedRows) {
    Engine::Debug::LogWarning("LeaderboardCompetitorsFrame " + name() + " has " +
                              std::to_string(_competitorElements.size()) +
                              " rows; its geometry is made for five.");
  }
  SubscribeToRows();
}

void LeaderboardCompetitorsFrame::SubscribeToRows() {
  _sentToTopConnections.clear();
  Engine::Ref<LeaderboardCompetitorsFrame> self(this);
  for (const Engine::Ref<CompetitorElement>& element : _competitorElements) {
    if (!element) continue;
    _sentToTopConnections.push_back(element->SentToTop.Subscribe([self](CompetitorElement& row) {
      if (self) self->OnCompetitorElementSentToTop(row);
    }));
  }
}

namespace {

// A rank from a stored place plus an offset; a place near the int maximum must not wrap.
int RankAt(int position, int offset) {
  // The sum of two ints fits in long long, so the clamp sees the true value: 2147483647 + 1 comes
  // back as 2147483647.
  const long long rank = static_cast<long long>(position) + offset;
  // Saturates at the last place; a rank below 1 stays as it is, and its row stands empty.
  return static_cast<int>(
      std::clamp<long long>(rank, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void LeaderboardCompetitorsFrame::UpdateProgress(int playerCurrentPosition, float movementTime,
                                                 int progressAmount) {
  _reorderingTime = movementTime;
  _progressAmount = progressAmount;
  SetCompetitors(playerCurrentPosition, progressAmount);
}

void LeaderboardCompetitorsFrame::SetCompetitors(int playerCurrentPosition, int progressAmount) {
  _playerNewPosition = playerCurrentPosition - progressAmount;
  // The slot follows the new place, because the player's row stays there until the climb ends:
  // index 1 for places 1 and 2, index 2 from place 3 on.
  _playerArrayPosition = std::clamp(_playerNewPosition, 2, 3) - 1;
  _playerElement = nullptr;
  if (static_cast<int>(_competitorElements.size()) <= _playerArrayPosition) {
    Engine::Debug::LogError("LeaderboardCompetitorsFrame " + name() +
                            " has too few rows to show the player.");
    return;
  }
  LeaderboardDatabase* database = _database.Get();
  for (int i = 0; i < static_cast<int>(_competitorElements.size()); ++i) {
    CompetitorElement* row = _competitorElements[static_cast<std::size_t>(i)].Get();
    if (row == nullptr) continue;
    const bool isPlayer = i == _playerArrayPosition;
    if (isPlayer) {
      _playerElement = row;
      // Drawn above the rows that scroll past it.
      row->transform().SetAsLastSibling();
    }
    row->SetElementMask(!isPlayer);
    row->SetIsPlayer(isPlayer);
    row->SetOuterFrame(_playerNewPosition == 1);
    row->SetData(database ? NameFor(*database, *row, isPlayer) : std::string(),
                 RankAt(playerCurrentPosition, i - _playerArrayPosition),
                 database ? database->GetFlag(isPlayer) : std::string());
  }
}

void LeaderboardCompetitorsFrame::ReorderCompetitors(Callback onSequenceCompleted) {
  _sequence.Kill();
  CompetitorElement* player = _playerElement.Get();
  Engine::RectTransform* playerRect = player ? player->SelfRectTransform() : nullptr;
  if (playerRect == nullptr) {
    // Nothing laid out to animate; the caller still hears that the climb is over.
    Engine::Debug::LogWarning("LeaderboardCompetitorsFrame " + name() + ": no player row to animate.");
    OrderingCompleted.Raise();
    if (onSequenceCompleted) onSequenceCompleted();
    return;
  }
  // The current scale is taken as the resting one to return to, so the row must be at rest here;
  // Reset restores it after a climb cut short.
  const Engine::Vector3 normalScale = playerRect->LocalScale();
  Engine::Ref<LeaderboardCompetitorsFrame> self(this);
  Engine::Ref<CompetitorElement> playerRef(player);
  _sequence = Engine::Tweens::Sequence();
  // The interval only waits while the rows scroll by themselves, so it has to equal the duration
  // given to StartMoving. With 2 s, the scroll runs from 0.5 s to 2.5 s and the sequence ends at 3
  // s.
  _sequence
      .Append(Engine::Tweens::Scale(*playerRect, normalScale * CompetitorElementScaleAmount,
                                    CompetitorElementScaleTime)
                  .SetEase(Engine::Ease::Linear))
      .AppendCallback([self] {
        if (self) self->StartReordering();
      })
      .AppendInterval(_reorderingTime)
      .Append(Engine::Tweens::Scale(*playerRect, normalScale, CompetitorElementScaleTime)
                  .SetEase(Engine::Ease::Linear))
      .AppendCallback([self, playerRef] {
        if (self) self->OrderingCompleted.Raise();
        if (playerRef) playerRef->SetElementMask(true);
      })
      .OnComplete([callback = std::move(onSequenceCompleted)] {
        if (callback) callback();
      })
      .SetTarget(*this);
}

void LeaderboardCompetitorsFrame::StartReordering() {
  CompetitorElement* player = _playerElement.Get();
  if (player != nullptr) player->UpdatePosition(_playerNewPosition, _reorderingTime);
  const int n = static_cast<int>(_competitorElements.size());
  const float cycle = 2.0f * BottomToTopTransferringGap;
  for (int j = 0; j < n; ++j) {
    CompetitorElement* row = _competitorElements[static_cast<std::size_t>(j)].Get();
    if (row == nullptr || row == player) continue;
    const int margin = CycleMargin(j);
    row->UpdatePosition(RankAt(row->Position(), margin), _reorderingTime);
    const float distance = static_cast<float>(_progressAmount) * cycle / static_cast<float>(n) +
                           static_cast<float>(margin) * OneUnitMovementAmount;
    row->StartMoving(distance, _reorderingTime, -BottomToTopTransferringGap, BottomToTopTransferringGap);
  }
}

// d counts the pitches from row j down to the player's slot, wrapping at the bottom. Full turns
// bring a row back to its slot, so only the remainder r decides whether it must skip the player
// once more. Climbing from 20 to 13 with the player at index 2, r is 2: row 0 (d = 2) moves 8
// pitches to slot 3, and row 3 (d = 4) moves 7 to slot 0.
int LeaderboardCompetitorsFrame::CycleMargin(int j) const {
  const int n = static_cast<int>(_competitorElements.size());
  int d = _playerArrayPosition - j;
  if (d < 0) d += n;
  const int r = _progressAmount % n;
  return d <= r ? 1 : 0;
}

// The ranks in the table are consecutive, so a row coming back on top ranks n lower. In that climb
// row 0 goes 18 + 1 - 5 = 14, just below the player at 13.
void LeaderboardCompetitorsFrame::OnCompetitorElementSentToTop(CompetitorElement& element) {
  const int n = static_cast<int>(_competitorElements.size());
  LeaderboardDatabase* database = _database.Get();
  element.SetData(database ? NameFor(*database, element, element.IsPlayer()) : std::string(),
                  element.Position() - n, database ? database->GetFlag(element.IsPlayer()) : std::string());
}

std::string LeaderboardCompetitorsFrame::NameFor(const LeaderboardDatabase& database,
                                                 const CompetitorElement& row, bool isPlayer) const {
  if (isPlayer) return database.GetName(true);
  // One table never shows a competitor twice.
  std::set<std::string> taken;
  for (const Engine::Ref<CompetitorElement>& other : _competitorElements) {
    if (!other || other.Get() == &row || other->IsPlayer()) continue;
    if (const Engine::Text* name = other->PlayerNameText()) taken.insert(name->text());
  }
  return database.GetDistinctName(taken);
}

void LeaderboardCompetitorsFrame::Reset() {
  // The sequence stops first, or its pending callback could start the rows scrolling again after
  // they were put back.
  _sequence.Kill();
  for (const Engine::Ref<CompetitorElement>& element : _competitorElements) {
    if (element) element->Reset();
  }
}

}  // namespace CpiTemplate::ZelkoFakeLeaderboard::Scripts
