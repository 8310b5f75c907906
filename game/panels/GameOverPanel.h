#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/panels/GameOverLeaderboard.h"
#include "game/panels/GameOverPanelParams.h"
#include "game/panels/NonAdGroup.h"
#include "game/ui/MovingCoinAnimator.h"
#include "navigation/PanelView.h"
#include "utils/ZelLog.h"

namespace Game::Scripts::Views::Panels {

// The panel at the end of every level. The top area drops in, the elements pop up, the league table
// climbs (or the emoji shows), and one claim counts the reward down, flies the coins to the money
// display, credits the money when the first coin lands and runs the params' OnCompleted one second
// (scaled time) after the last one. Interaction is locked until the elements have popped up and again
// from the claim on, so the reward is credited once per opening.
class GameOverPanel : public ZelkoNavigation::PanelView {
 public:
  using PanelView::Open;

  static constexpr float TopPanelDropTime = 0.35f;
  static constexpr float ShrinkElementsExpansionTime = 0.2f;
  // Anchored Y of the top area while closed; it drops to 0.
  static constexpr float TopAreaClosedY = 225.0f;
  // Anchored Y of the league table or the emoji.
  static constexpr float ReplaceableGroupY = 50.0f;
  static constexpr float CountDownTime = 1.0f;
  static constexpr float CompletionDelay = 1.0f;
  static constexpr float EmojiSpinTime = 5.0f;
  static constexpr float RejectButtonDelay = 2.0f;
  static constexpr float RejectButtonScaleTime = 0.25f;
  // EarnedCoin asking the panel to draw the reward itself.
  static constexpr int DrawEarnedCoin = -1;

  // Opens for one level result; anything but GameOverPanelParams is refused (logged at debug level).
  void Open(std::shared_ptr<ZelkoNavigation::PanelParams> params) override;
  void Close() override;
  // Back to the closed look: elements at scale 0, the top area raised, the table's rows reset.
  void OnClosed() override;
  // The claim button's action.
  void OnClaimButtonClicked();

  // The league table component, as the given table class (null when none is set or it is another).
  template <class Table>
  Table* LeaderboardTableElement() const {
    return dynamic_cast<Table*>(_leaderboardTableElement.Element());
  }
  // Any table component with the table's operations (see GameOverLeaderboard).
  template <class Table>
  void SetLeaderboardTableElement(Table* table) {
    _leaderboardTableElement = GameOverLeaderboard::Of(table);
  }
  const GameOverLeaderboard& Leaderboard() const { return _leaderboardTableElement; }

  // ---- Layout (scene data).
  void SetSprites(std::string victoryEmoji, std::string defeatEmoji) {
    _victoryEmoji = std::move(victoryEmoji);
    _defeatEmoji = std::move(defeatEmoji);
  }
  void SetTopArea(Engine::RectTransform* area) { _topArea = area; }
  void SetCurrencyElement(Engine::RectTransform* currency) { _currencyElement = currency; }
  void SetEmojiArea(Engine::RectTransform* area) { _emojiArea = area; }
  void SetLevelCompleteMessage(Engine::Text* text) { _levelCompleteMessage = text; }
  void SetEmojiBackground(Engine::GameObject* background) { _emojiBackground = background; }
  void SetEmojiImage(Engine::Image* image) { _emojiImage = image; }
  void SetMovingCoin(Elements::MovingCoinAnimator* movingCoin) { _movingCoin = movingCoin; }
  void SetRejectButton(Engine::Button* button) { _rejectButton = button; }
  void SetMultipliedAmountText(Engine::Text* text) { _multipliedAmountText = text; }
  void SetNonAdGroup(NonAdGroup group) { _uiGroupWithNoAd = std::move(group); }
  // Show the league table instead of the emoji (when the table has leagues).
  void SetIsLeaderboardActive(bool active) { _isLeaderboardActive = active; }
  // Where the reward is drawn from when EarnedCoin is -1: an integer in [min, max). The engine's
  // generator when empty.
  void SetRandomRange(std::function<int(int minInclusive, int maxExclusive)> range) {
    _randomRange = std::move(range);
  }

  Engine::RectTransform* TopArea() const { return _topArea.Get(); }
  Engine::RectTransform* CurrencyElement() const { return _currencyElement.Get(); }
  Engine::RectTransform* EmojiArea() const { return _emojiArea.Get(); }
  Engine::Text* LevelCompleteMessage() const { return _levelCompleteMessage.Get(); }
  Engine::GameObject* EmojiBackground() const { return _emojiBackground.Get(); }
  Engine::Image* EmojiImage() const { return _emojiImage.Get(); }
  Elements::MovingCoinAnimator* MovingCoin() const { return _movingCoin.Get(); }
  Engine::Button* RejectButton() const { return _rejectButton.Get(); }
  Engine::Text* MultipliedAmountText() const { return _multipliedAmountText.Get(); }
  const NonAdGroup& UiGroupWithNoAd() const { return _uiGroupWithNoAd; }
  bool IsLeaderboardActive() const { return _isLeaderboardActive; }
  // The claim button and earned-amount text chosen at the first opening.
  Engine::Button* ClaimButton() const { return _claimButton.Get(); }
  Engine::Text* EarnedAmountText() const { return _earnedAmountText.Get(); }
  // Whether this opening shows the league table (set at the first opening).
  bool ShowsLeaderboard() const { return _showsLeaderboard; }
  int ResultEarnedAmount() const { return _resultEarnedAmount; }
  const std::vector<Engine::Ref<Engine::Transform>>& ShrinkedElements() const { return _shrinkedElements; }

  ZelkoLog::ZelLog& Logger() { return _log; }

 private:
  void InitializeOnce();
  void UpdateOnOpen(const GameOverPanelParams& params);
  void AddToShrinkList(Engine::Transform* element);
  void SetResultEarnedAmount(int amount);
  void SetInteractable(bool interactable);
  void UpdateEmoji(bool isSuccess);
  void DropTopArea();
  void ExpandShrinkedElements();
  void OnPopupExit(std::function<void()> extraCallback);

  std::string _victoryEmoji;
  std::string _defeatEmoji;
  Engine::Ref<Engine::RectTransform> _topArea;
  Engine::Ref<Engine::RectTransform> _currencyElement;
  Engine::Ref<Engine::RectTransform> _emojiArea;
  Engine::Ref<Engine::Text> _levelCompleteMessage;
  Engine::Ref<Engine::GameObject> _emojiBackground;
  Engine::Ref<Engine::Image> _emojiImage;
  Engine::Ref<Elements::MovingCoinAnimator> _movingCoin;
  Engine::Ref<Engine::Button> _rejectButton;
  Engine::Ref<Engine::Text> _multipliedAmountText;
  NonAdGroup _uiGroupWithNoAd;
  GameOverLeaderboard _leaderboardTableElement;
  bool _isLeaderboardActive = true;
  std::function<int(int, int)> _randomRange;

  ZelkoLog::ZelLog _log{"GameOverPanel", ZelkoLog::DebugLevels::Debug};
  std::vector<Engine::Ref<Engine::Transform>> _shrinkedElements;
  std::shared_ptr<GameOverPanelParams> _params;
  Engine::Ref<Engine::Text> _earnedAmountText;
  Engine::Ref<Engine::Button> _claimButton;
  Engine::Tween _emojiBackgroundTweener;
  bool _isFirstOpen = true;
  bool _showsLeaderboard = false;
  int _resultEarnedAmount = 0;
  // Set by an accepted opening, cleared by the closed look; callbacks of an earlier opening compare
  // their opening number and do nothing.
  bool _isOpen = false;
  int _opening = 0;
  bool _claimed = false;
  Engine::Connection _claimClick;
};

}  // namespace Game::Scripts::Views::Panels
