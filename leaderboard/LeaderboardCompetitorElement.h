#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace CpiTemplate::ZelkoFakeLeaderboard::UI {

// One row of the league table: a name, a flag and a rank ("#12"). While scrolling it moves down at a steady
// speed and wraps from the bottom bound to the top one, telling the frame so it can turn the row into a new
// competitor. The player's row counts its rank instead of scrolling.
class LeaderboardCompetitorElement : public Engine::Behaviour {
 public:
  Engine::Event<LeaderboardCompetitorElement&> SentToTop;

  // The row's parts, set by whoever builds it.
  void SetPlayerNameText(Engine::Text* text) { _playerNameText = text; }
  void SetPlayerPositionText(Engine::Text* text) { _playerPositionText = text; }
  void SetBackground(Engine::Image* image) { _background = image; }
  void SetOuterFrameImage(Engine::Image* image) { _outerFrame = image; }
  void SetCountryFlag(Engine::Image* image) { _countryFlag = image; }
  void SetOuterFrameSprites(std::string forFirstPosition, std::string forNonFirstPosition);

  Engine::Text* PlayerNameText() const { return _playerNameText.Get(); }
  Engine::Text* PlayerPositionText() const { return _playerPositionText.Get(); }
  Engine::Image* Background() const { return _background.Get(); }
  Engine::Image* OuterFrame() const { return _outerFrame.Get(); }
  Engine::Image* CountryFlag() const { return _countryFlag.Get(); }
  Engine::RectTransform* SelfRectTransform() const { return _selfRectTransform; }
  Engine::Vector2 InitialAnchorPosition() const { return _initialAnchorPosition; }

  int Position() const { return _position; }
  bool IsPlayer() const { return _isPlayer; }
  bool IsMoving() const { return _isMoving; }

  // The player's row counts its rank to newPosition over duration (linear, text rewritten at every step);
  // any other row takes the rank at once and keeps its text.
  void UpdatePosition(int newPosition, float duration);
  void SetIsPlayer(bool isPlayer);
  // Whether the background and highlight frame are clipped by the table's mask.
  void SetElementMask(bool isOpen);
  void SetData(const std::string& competitorName, int competitorPosition, const std::string& competitorFlag);
  // Competitors hide the highlight frame; the player's row shows it in the first-place style or the other.
  void SetOuterFrame(bool isFirstPosition);
  // Back to the anchored position (and scale) the row was created with, standing still.
  void Reset();
  // Scrolls moveAmount units down over duration seconds of game time, wrapping between the bounds; at the
  // end the rank text shows Position.
  void StartMoving(float moveAmount, float duration, float lowerBoundYAxisPosition,
                   float upperBoundYAxisPosition);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void SetRankText(int position);
  void MoveTo(float y);
  // Wraps as often as the row has passed the lower bound: a long climb on a slow frame can cross it more
  // than once in one step.
  void WrapPastLowerBound();

  Engine::Ref<Engine::Text> _playerNameText;
  Engine::Ref<Engine::Text> _playerPositionText;
  Engine::Ref<Engine::Image> _background;
  Engine::Ref<Engine::Image> _outerFrame;
  Engine::Ref<Engine::Image> _countryFlag;
  Engine::RectTransform* _selfRectTransform = nullptr;
  std::string _outerFrameForFirstPosition;
  std::string _outerFrameForNonFirstPosition;
  Engine::Vector2 _initialAnchorPosition;
  Engine::Vector3 _initialScale = Engine::Vector3::One();

  bool _isMoving = false;
  float _lowerBoundYAxisPosition = 0.0f;
  float _upperBoundYAxisPosition = 0.0f;
  float _moveSpeed = 0.0f;
  float _targetedMoveTime = 0.0f;
  float _totalMoveTime = 0.0f;
  // Where the scroll started and how far it goes, so the last step lands exactly on the target slot.
  float _moveStartY = 0.0f;
  float _moveAmount = 0.0f;
  int _wrapCount = 0;

  int _position = 0;
  bool _isPlayer = false;
};

}  // namespace CpiTemplate::ZelkoFakeLeaderboard::UI
