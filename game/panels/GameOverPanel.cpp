/*
 * Runs the game-over sequence as a chain of tween callbacks. Open fills in the texts and starts
 * DropTopArea, whose landing leads, directly or after the table's animation, to
 * ExpandShrinkedElements, which unlocks the buttons; a claim then goes through OnPopupExit to the
 * credit and the continuation. The steps share _opening, _isOpen and _claimed to tell whether they
 * still apply. Layout references may be unset, and the chain goes on without them. The claim group
 * and the leaderboard choice are read at the first opening, so they must be set before it.
 */
#include "game/panels/GameOverPanel.h"

#include <optional>
#include <string>
#include <utility>

#include "coroutine/CoroutineController.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "game/profile/PlayerData.h"
#include "game/ui/numbers/KiloFormatter.h"
#include "game/ui/numbers/ScientificFloat.h"

namespace Game::Scripts::Views::Panels {
namespace {

using CpiTemplate::Game::Scripts::Models::PlayerData;
using Game::Scripts::Helpers::Extensions::KiloFormatter;

// The reward the panel draws itself: 100 to 199 coins, times ten.
constexpr int DrawnRewardMin = 100;
constexpr int DrawnRewardMaxExclusive = 200;
// The smallest draw gives 100 * 10 = 1000 coins and the largest 199 * 10 = 1990, in steps of ten.
constexpr int DrawnRewardFactor = 10;

}  // namespace

void GameOverPanel::Open(std::shared_ptr<ZelkoNavigation::PanelParams> params) {
  auto gameOver = std::dynamic_pointer_cast<GameOverPanelParams>(params);
  // Null params fail the cast as well. The return comes before any state changes, so a refused
  // call leaves a current opening as it was.
  if (!gameOver) {
    _log.Debug("Panel params required for opening the GameOverPanel.");
    return;
  }
  if (gameOver->EarnedCoin == DrawEarnedCoin) {
    const int drawn = _randomRange ? _randomRange(DrawnRewardMin, DrawnRewardMaxExclusive)
                                   : Engine::Random::Range(DrawnRewardMin, DrawnRewardMaxExclusive);
    // The drawn amount is written into the shared params object, so opening again with the same
    // object keeps this amount instead of drawing anew.
    gameOver->EarnedCoin = drawn * DrawnRewardFactor;
  }
  _params = gameOver;
  _isOpen = true;
  _claimed = false;
  // Counted up before UpdateOnOpen, because the callbacks that DropTopArea builds there capture
  // this number.
  ++_opening;
  if (_isFirstOpen) {
    InitializeOnce();
    _isFirstOpen = false;
  }
  UpdateOnOpen(*gameOver);
  PanelView::Open(std::move(params));
}

void GameOverPanel::AddToShrinkList(Engine::Transform* element) {
  if (element == nullptr) return;
  element->SetLocalScale(Engine::Vector3::Zero());
  _shrinkedElements.emplace_back(element);
}

// Runs at the first accepted opening only. A second run would add the same elements to the shrink
// list again.
void GameOverPanel::InitializeOnce() {
  _claimButton = _uiGroupWithNoAd.ClaimButton;
  if (Engine::Button* claim = _claimButton.Get()) {
    Engine::Ref<GameOverPanel> self(this);
    // The handler holds a Ref rather than a bare pointer, so a click after the panel is gone does
    // nothing.
    _claimClick = claim->onClick.Subscribe([self] {
      if (self) self->OnClaimButtonClicked();
    });
    AddToShrinkList(&claim->transform());
  }
  if (Engine::Button* reject = _rejectButton.Get()) reject->gameObject().SetActive(false);

  AddToShrinkList(_uiGroupWithNoAd.EarnedAmountArea.Get());
  if (Engine::GameObject* group = _uiGroupWithNoAd.GroupMainObject.Get()) group->SetActive(true);

  AddToShrinkList(_currencyElement.Get());
  _earnedAmountText = _uiGroupWithNoAd.EarnedAmountText;

  if (Engine::Text* message = _levelCompleteMessage.Get()) AddToShrinkList(&message->transform());

  Engine::Behaviour* table = _leaderboardTableElement.Element();
  // Decided once and kept for later openings. True implies a live table, which is why the branch
  // below uses the table pointer without a null check.
  _showsLeaderboard = _isLeaderboardActive && _leaderboardTableElement.CanShow();
  if (_isLeaderboardActive && !_showsLeaderboard) {
    // Without leagues the table would stand empty for ever: the emoji takes its place.
    _log.Warning("The league table has no leagues to show; the emoji is shown instead.");
  }
  if (_showsLeaderboard) {
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&table->transform()))
      rect->SetAnchoredPosition({0.0f, ReplaceableGroupY});
    table->gameObject().SetActive(true);
    if (Engine::RectTransform* emoji = _emojiArea.Get()) emoji->gameObject().SetActive(false);
    _leaderboardTableElement.Initialize();
  } else {
    if (table != nullptr) table->gameObject().SetActive(false);
    if (Engine::RectTransform* emoji = _emojiArea.Get()) {
      emoji->SetAnchoredPosition({0.0f, ReplaceableGroupY});
      emoji->gameObject().SetActive(true);
      // The emoji joins the shrink list only when it replaces the table; the table itself is never
      // scaled by this panel.
      AddToShrinkList(emoji);
    }
  }

  if (Elements::MovingCoinAnimator* coins = _movingCoin.Get())
    coins->SetInitialTransform(_uiGroupWithNoAd.InitialCoinTransform.Get());
}

void GameOverPanel::UpdateOnOpen(const GameOverPanelParams& params) {
  // Must come before DropTopArea: with neither a top area nor elements to expand, the unlock can
  // run inside that call, and locking afterwards would leave the claim button dead.
  SetInteractable(false);

  if (Engine::Text* earned = _earnedAmountText.Get())
    earned->SetText("+" + std::to_string(params.EarnedCoin));
  SetResultEarnedAmount(params.EarnedCoin);

  if (Engine::Text* message = _levelCompleteMessage.Get()) {
    message->SetText(params.IsSuccess ? "LEVEL " + std::to_string(PlayerData::PlayerLevel()) + "\nCOMPLETED!"
                                      : std::string("TRY\nAGAIN"));
  }

  if (_showsLeaderboard) {
    _leaderboardTableElement.UpdateLeaderboard();
  } else {
    UpdateEmoji(params.IsSuccess);
  }

  if (Engine::Button* claim = _claimButton.Get()) claim->gameObject().SetActive(true);
  if (Engine::Button* reject = _rejectButton.Get()) reject->gameObject().SetActive(true);

  DropTopArea();
}

void GameOverPanel::SetResultEarnedAmount(int amount) {
  _resultEarnedAmount = amount;
  if (Engine::Text* text = _multipliedAmountText.Get()) text->SetText(KiloFormatter::KiloFormat(amount));
}

void GameOverPanel::SetInteractable(bool interactable) {
  if (Engine::Button* claim = _claimButton.Get()) claim->SetInteractable(interactable);
  if (Engine::Button* reject = _rejectButton.Get()) reject->SetInteractable(interactable);
}

void GameOverPanel::UpdateEmoji(bool isSuccess) {
  Engine::GameObject* background = _emojiBackground.Get();
  if (background) background->SetActive(isSuccess);
  if (Engine::Image* image = _emojiImage.Get()) image->SetSprite(isSuccess ? _victoryEmoji : _defeatEmoji);
  if (!isSuccess || background == nullptr) return;

  // The spin loops without end, so the one from an earlier win is stopped before another starts on
  // the same transform.
  _emojiBackgroundTweener.Kill();
  Engine::Transform& rays = background->transform();
  rays.SetLocalRotation(Engine::Quaternion::Identity());
  // One relative turn of 360 degrees in 5 seconds is 72 degrees a second. The end angle looks the
  // same as the start, so the restart shows no jump.
  _emojiBackgroundTweener = Engine::Tweens::LocalRotate(rays, {0.0f, 0.0f, 360.0f}, EmojiSpinTime,
                                                        Engine::RotateMode::FastBeyond360)
                                .SetRelative()
                                .SetEase(Engine::Ease::Linear)
                                .SetLoops(-1, Engine::LoopType::Restart);
}

void GameOverPanel::DropTopArea() {
  Engine::Ref<GameOverPanel> self(this);
  const int opening = _opening;
  // Runs when the top area is down. The opening number and _isOpen are checked here and again
  // after the table's animation, since the panel may be closed or reopened during either wait.
  auto landed = [self, opening] {
    if (!self || self->_opening != opening || !self->_isOpen) return;
    if (!self->_showsLeaderboard) {
      self->ExpandShrinkedElements();
      return;
    }
    self->_leaderboardTableElement.PlayUpdateAnimation([self, opening] {
      if (!self || self->_opening != opening || !self->_isOpen) return;
      self->ExpandShrinkedElements();
      if (Engine::Button* reject = self->_rejectButton.Get()) {
        // The delay counts from the end of the table's animation, so the button reaches full scale
        // 2 + 0.25 = 2.25 seconds after it.
        Engine::Tweens::Scale(reject->transform(), 1.0f, RejectButtonScaleTime).SetDelay(RejectButtonDelay);
      }
    });
  };

  Engine::RectTransform* top = _topArea.Get();
  if (top == nullptr) {
    // Without a top area there is no tween to wait for, so the next step runs at once, still
    // inside Open.
    landed();
    return;
  }
  Engine::Tweens::Kill(*top);
  Engine::Tweens::AnchorPosY(*top, 0.0f, TopPanelDropTime).SetEase(Engine::Ease::InExpo).OnComplete(landed);
}

void GameOverPanel::ExpandShrinkedElements() {
  Engine::Ref<GameOverPanel> self(this);
  const int opening = _opening;
  // Each expanding element calls this when it finishes, so it may run several times in one
  // opening. The _claimed check keeps a late finisher from unlocking the buttons after a claim.
  auto unlock = [self, opening] {
    if (self && self->_opening == opening && self->_isOpen && !self->_claimed) self->SetInteractable(true);
  };
  bool expanding = false;
  for (const auto& element : _shrinkedElements) {
    Engine::Transform* transform = element.Get();
    if (transform == nullptr) continue;
    Engine::Tweens::Kill(*transform);
    Engine::Tweens::Scale(*transform, 1.0f, ShrinkElementsExpansionTime)
        .SetEase(Engine::Ease::OutExpo)
        .OnComplete(unlock);
    expanding = true;
  }
  // Nothing to pop up: nothing would ever unlock the claim.
  if (!expanding) unlock();
}

void GameOverPanel::OnClaimButtonClicked() {
  if (!_isOpen || _claimed || !_params) return;
  // Set before anything else happens, so a second click in the same opening stops at the check
  // above.
  _claimed = true;
  SetInteractable(false);

  if (Engine::Text* earned = _earnedAmountText.Get()) {
    Engine::Ref<Engine::Text> label(earned);
    // Only the label counts down, for example from 1500 to 0 within a second. _resultEarnedAmount
    // is left alone, because OnPopupExit still reads the full reward from it.
    Engine::Tweens::Value<int>(_resultEarnedAmount, 0, CountDownTime,
                               [label](int value) {
                                 if (label) label->SetText(KiloFormatter::KiloFormat(value));
                               })
        .SetEase(Engine::Ease::OutCubic)
        .SetUpdate(true)
        .SetTarget(*earned);
  }
  OnPopupExit(nullptr);
}

void GameOverPanel::OnPopupExit(std::function<void()> extraCallback) {
  if (Engine::Button* claim = _claimButton.Get()) claim->gameObject().SetActive(false);
  if (Engine::Button* reject = _rejectButton.Get()) reject->gameObject().SetActive(false);

  // The amount and, below, the params are copied into the callbacks, which do not touch the panel.
  // Closing, reopening or destroying it during the coin flight therefore cannot change the reward
  // or lose the continuation.
  const int amount = _resultEarnedAmount;
  auto credit = [amount] {
    PlayerData::SetMoney(PlayerData::Money() + Quenzo::FloatingPoint::ScientificFloat(amount));
    // The league climb of this opening is stored with the reward it came with.
    PlayerData::SaveProgress();
  };
  std::shared_ptr<GameOverPanelParams> params = _params;
  auto finish = [params, extraCallback = std::move(extraCallback)] {
    ZelkoCoroutine::CoroutineController::DoAfterGivenTime(
        CompletionDelay,
        [params, extraCallback] {
          // The extra callback runs before OnCompleted; a claim passes none.
          if (extraCallback) extraCallback();
          if (params && params->OnCompleted) params->OnCompleted();
        },
        std::nullopt, /*overrideIfExists=*/false, /*ignoreTimeScale=*/false);
  };

  if (Elements::MovingCoinAnimator* coins = _movingCoin.Get()) {
    coins->Move(std::move(credit), std::move(finish));
  } else {
    // No coin burst in the layout: the reward and the continuation still come.
    credit();
    // The credit is immediate here, but OnCompleted still waits for CompletionDelay.
    finish();
  }
}

void GameOverPanel::Close() {
  PanelView::Close();
  // Applies the closed look right away instead of waiting for the manager's report, which then
  // stops at the _isOpen check.
  OnClosed();
}

void GameOverPanel::OnClosed() {
  PanelView::OnClosed();
  // The manager reports the close again after Close: the closed look is set once per opening.
  if (!_isOpen) return;
  // Cleared before the table is reset and the tweens are killed, so a callback set off by either
  // finds the panel closed and does nothing.
  _isOpen = false;
  if (_showsLeaderboard) _leaderboardTableElement.Reset();
  for (const auto& element : _shrinkedElements) {
    if (Engine::Transform* transform = element.Get()) {
      // The tween is stopped before the scale is set; one still running would grow the element
      // again after the close.
      Engine::Tweens::Kill(*transform);
      transform->SetLocalScale(Engine::Vector3::Zero());
    }
  }
  if (Engine::RectTransform* top = _topArea.Get()) {
    Engine::Tweens::Kill(*top);
    // Puts the area back at 225, the height from which the next opening drops it to 0.
    top->SetAnchoredPosition({0.0f, TopAreaClosedY});
  }
}

}  // namespace Game::Scripts::Views::Panels
