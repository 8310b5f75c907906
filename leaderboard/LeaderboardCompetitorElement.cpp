/*
 * Shows one leaderboard row and scrolls it down between two vertical bounds, putting it back at
 * the top whenever it reaches the lower one. Awake records the resting position and scale,
 * StartMoving sets up a scroll, and Update advances it each frame until one extra frame finishes
 * it. Each wrap raises SentToTop, whose handlers may change the row in the middle of a move. The
 * player's row differs from the others: its rank counts up or down visibly, while other rows take
 * a new rank silently.
 */
#include "leaderboard/LeaderboardCompetitorElement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Debug.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace CpiTemplate::ZelkoFakeLeaderboard::UI {

void LeaderboardCompetitorElement::SetOuterFrameSprites(std::string forFirstPosition,
                                                        std::string forNonFirstPosition) {
  _outerFrameForFirstPosition = std::move(forFirstPosition);
  _outerFrameForNonFirstPosition = std::move(forNonFirstPosition);
}

void LeaderboardCompetitorElement::Awake() {
  _selfRectTransform = dynamic_cast<Engine::RectTransform*>(&transform());
  if (_selfRectTransform == nullptr) {
    Engine::Debug::LogError("LeaderboardCompetitorElement " + name() +
                            " needs a RectTransform; it will not move.");
    return;
  }
  // Reset returns to these values, so they have to be read before anything moves the row.
  _initialAnchorPosition = _selfRectTransform->AnchoredPosition();
  _initialScale = _selfRectTransform->LocalScale();
}

void LeaderboardCompetitorElement::UpdatePosition(int newPosition, float duration) {
  if (!_isPlayer) {
    _position = newPosition;
    return;
  }
  // An earlier count still running would go on writing its own ranks over the new one.
  Engine::Tweens::Kill(*this);
  // The callbacks can outlive the row, so they hold this handle and test it before each use.
  Engine::Ref<LeaderboardCompetitorElement> self(this);
  Engine::Tweens::To<int>([self] { return self ? self->_position : 0; },
                          [self](int rank) {
                            if (!self) return;
                            self->_position = rank;
                            self->SetRankText(rank);
                          },
                          newPosition, duration)
      .SetEase(Engine::Ease::Linear)
      .SetTarget(*this);
}

// Call this before SetData and SetOuterFrame, as both results depend on the flag. The player's
// images stay unmasked until a scroll ends, when Update turns masking on for every row.
void LeaderboardCompetitorElement::SetIsPlayer(bool isPlayer) {
  SetElementMask(!isPlayer);
  _isPlayer = isPlayer;
}

void LeaderboardCompetitorElement::SetElementMask(bool isOpen) {
  if (_background) _background->SetMaskable(isOpen);
  if (_outerFrame) _outerFrame->SetMaskable(isOpen);
}

void LeaderboardCompetitorElement::SetData(const std::string& competitorName, int competitorPosition,
                                           const std::string& competitorFlag) {
  _position = competitorPosition;
  if (_playerNameText) _playerNameText->SetText(competitorName);
  if (_countryFlag) _countryFlag->SetSprite(competitorFlag);
  SetRankText(competitorPosition);
}

void LeaderboardCompetitorElement::SetOuterFrame(bool isFirstPosition) {
  if (!_outerFrame) return;
  _outerFrame->SetEnabled(_isPlayer);
  if (_isPlayer)
    _outerFrame->SetSprite(isFirstPosition ? _outerFrameForFirstPosition : _outerFrameForNonFirstPosition);
}

// Ends the rank count as well as the scroll. Clearing the moving flag also stops a wrap loop that
// is waiting on a SentToTop handler. The rank and its label stay as they are.
void LeaderboardCompetitorElement::Reset() {
  Engine::Tweens::Kill(*this);
  _isMoving = false;
  _totalMoveTime = 0.0f;
  if (_selfRectTransform == nullptr) return;
  _selfRectTransform->SetAnchoredPosition(_initialAnchorPosition);
  _selfRectTransform->SetLocalScale(_initialScale);
}

void LeaderboardCompetitorElement::StartMoving(float moveAmount, float duration,
                                               float lowerBoundYAxisPosition, float upperBoundYAxisPosition) {
  if (_selfRectTransform == nullptr) return;
  // The wrap loop lifts the row by the distance between the bounds, so with a distance of zero or
  // less it would never get above the lower one. The negated compare belongs to that rule.
  if (!std::isfinite(moveAmount) || !std::isfinite(lowerBoundYAxisPosition) ||
      !std::isfinite(upperBoundYAxisPosition) || !(upperBoundYAxisPosition > lowerBoundYAxisPosition)) {
    Engine::Debug::LogError("LeaderboardCompetitorElement " + name() + ": refused to scroll by " +
                            std::to_string(moveAmount) + " between " +
                            std::to_string(lowerBoundYAxisPosition) + " and " +
                            std::to_string(upperBoundYAxisPosition));
    return;
  }
  _lowerBoundYAxisPosition = lowerBoundYAxisPosition;
  _upperBoundYAxisPosition = upperBoundYAxisPosition;
  _moveStartY = _selfRectTransform->AnchoredPosition().y;
  _moveAmount = moveAmount;
  _wrapCount = 0;
  _totalMoveTime = 0.0f;
  // Must be set before the immediate jump below, because the wrap loop gives up after its first
  // wrap when the row is not moving.
  _isMoving = true;
  if (std::isfinite(duration) && duration > 0.0f) {
    _targetedMoveTime = duration;
    _moveSpeed = moveAmount / duration;
    return;
  }
  // No time to scroll in: jump to the end now; the next frame finishes the scroll.
  _targetedMoveTime = 0.0f;
  _moveSpeed = 0.0f;
  MoveTo(_moveStartY - _moveAmount);
  WrapPastLowerBound();
}

void LeaderboardCompetitorElement::Update() {
  if (!_isMoving || _selfRectTransform == nullptr) return;
  if (_targetedMoveTime > _totalMoveTime) {
    // Cuts the last step to the time left, so a long frame does not carry the row past its target.
    const float step = std::min(Engine::Time::DeltaTime(), _targetedMoveTime - _totalMoveTime);
    _totalMoveTime += step;
    if (_totalMoveTime >= _targetedMoveTime) {
      // The last step lands on the target itself, free of the rounding the steps add up.
      const float cycle = _upperBoundYAxisPosition - _lowerBoundYAxisPosition;
      // With bounds -200 and 200, a start at 0 and a move of 500, one wrap has happened on the
      // way: 0 - 500 + 400 = -100. If this last step itself crosses the lower bound, the count is
      // still one short and the wrap below adds the missing cycle.
      MoveTo(_moveStartY - _moveAmount + static_cast<float>(_wrapCount) * cycle);
    } else {
      MoveTo(_selfRectTransform->AnchoredPosition().y - step * _moveSpeed);
    }
    WrapPastLowerBound();
    return;
  }
  // Reached one frame after the landing, or on the first frame when the duration was not positive.
  _isMoving = false;
  _totalMoveTime = 0.0f;
  SetElementMask(true);
  // A row that passed the player without wrapping took its new rank silently; show it now, or the finished
  // table reads one rank twice.
  SetRankText(_position);
}

void LeaderboardCompetitorElement::SetRankText(int position) {
  // Above first place there is nobody: the row stands empty rather than reading "#0".
  const bool vacant = position < 1 && !_isPlayer;
  if (_playerPositionText) {
    _playerPositionText->SetText(vacant ? std::string() : "#" + std::to_string(position));
    _playerPositionText->SetEnabled(!vacant);
  }
  if (_playerNameText) _playerNameText->SetEnabled(!vacant);
  if (_countryFlag) _countryFlag->SetEnabled(!vacant);
  if (_background) _background->SetEnabled(!vacant);
}

void LeaderboardCompetitorElement::MoveTo(float y) {
  // Also forces x to 0; Reset brings back the original x. Callers check the transform for null
  // first.
  _selfRectTransform->SetAnchoredPosition({0.0f, y});
}

void LeaderboardCompetitorElement::WrapPastLowerBound() {
  while (_selfRectTransform->AnchoredPosition().y <= _lowerBoundYAxisPosition) {
    const float y = _selfRectTransform->AnchoredPosition().y;
    // Keeps the overshoot: with bounds -200 and 200, a row at -230 is 30 too low and goes to 170.
    // The loop repeats for a step longer than a full cycle.
    MoveTo(_upperBoundYAxisPosition - (_lowerBoundYAxisPosition - y));
    ++_wrapCount;
    // Raised after the position and count are updated, so a handler sees the row already at the
    // top.
    SentToTop.Raise(*this);
    // A handler may have reset or destroyed the row.
    if (!_isMoving || _selfRectTransform == nullptr) return;
  }
}

}  // namespace CpiTemplate::ZelkoFakeLeaderboard::UI
