/*
 * Assembles the object trees of the loading, in-game and game-over panels and registers them with
 * the panel manager. Each builder creates a full-screen root, hangs the visible pieces under it,
 * adds the behaviours that drive them and hands those behaviours pointers to the pieces. The panel
 * component goes on the root near the end, once what it refers to exists, and the root is then
 * deactivated. Siblings are created back to front, so the order of the blocks is also the drawing
 * order. The money counter is shared by two panels through a local helper, and the game-over
 * panel's coins fly to the counter built for it.
 */
#include "game/GamePanelsTemplate.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/controllers/EconomyProfileBinding.h"
#include "game/feedback/ComboTextController.h"
#include "game/feedback/HitFeedback.h"
#include "game/panels/GameContentTypes.h"
#include "game/ui/ComboTextElement.h"
#include "game/ui/CurrencyElement.h"
#include "game/ui/SuccessWordsElement.h"
#include "game/ui/UpgradePanelBehaviour.h"

namespace Game::Scripts::Views::Panels {
namespace {

using CpiTemplate::Game::Scripts::GameContentTypes;
using CpiTemplate::Game::Scripts::Models::ComboTextData;
using CpiTemplate::Game::Scripts::Models::ComboTextDictionary;
using Engine::Color;
using Engine::UiBuilder;
using Engine::Vector2;

constexpr Color Ink{0.07f, 0.08f, 0.16f, 1.0f};
constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color Gold{1.0f, 0.80f, 0.16f, 1.0f};
// Black at 35 percent opacity: it darkens what lies behind the money pill and the earned amount
// without hiding it.
constexpr Color Shade{0.0f, 0.0f, 0.0f, 0.35f};
constexpr float WordOutline = 0.3f;

// The money counter: a dark pill with the coin (which shakes and slides) and the amount.
Elements::CurrencyElement& Currency(Engine::Scene& scene, Engine::Transform* parent, Vector2 position,
                                    Vector2 anchor) {
  // The anchor is a fraction of `parent`, not of the screen: under the in-game root the pill stays
  // in the screen's corner, under the game-over panel's top band it travels with the band.
  Engine::RectTransform& root =
      UiBuilder::Element(scene, "Currency", parent, {320.0f, 96.0f}, position, anchor);
  UiBuilder::Picture(root, Shade, "CurrencyBackground");
  // Offsets below are from the pill's centre. With centred pivots the pill spans x -160 to 160,
  // the coin -152 to -68 and the amount -65 to 145, so widening either piece makes them overlap.
  Engine::RectTransform& coin =
      UiBuilder::Element(scene, "CoinContainer", &root, {84.0f, 84.0f}, {-110.0f, 0.0f});
  UiBuilder::Picture(coin, Gold, GamePanelsTemplate::CoinSprite);
  Engine::Text& amount =
      UiBuilder::Label(UiBuilder::Element(scene, "CurrencyText", &root, {210.0f, 80.0f}, {40.0f, 0.0f}),
                       52.0f, White, Engine::TextAlignment::MiddleLeft);
  // Zero-sized rectangles that only mark positions for the coin's movement. They lie 300 to either
  // side of the coin's x of -110: -410 on the left and 190 on the right. Move them along when the
  // coin's place changes.
  Engine::RectTransform& left =
      UiBuilder::Element(scene, "TweenLeftParent", &root, {0.0f, 0.0f}, {-410.0f, 0.0f});
  Engine::RectTransform& right =
      UiBuilder::Element(scene, "TweenRightParent", &root, {0.0f, 0.0f}, {190.0f, 0.0f});

  auto& currency = root.gameObject().AddComponent<Elements::CurrencyElement>();
  currency.SetCurrencyText(&amount);
  currency.SetCoinContainer(&coin);
  currency.SetTweenLeftParent(&left);
  currency.SetTweenRightParent(&right);
  return currency;
}

}  // namespace

// Keyed by the number of hits in the combo. The keys run from 2 to 10 without a gap, and a single
// hit has no entry.
ComboTextDictionary GamePanelsTemplate::ComboTexts() {
  ComboTextDictionary texts;
  texts.Add(2, ComboTextData{"Nice!", Color(0.85f, 1.0f, 0.85f, 1.0f)});
  texts.Add(3, ComboTextData{"Good!", Color(0.55f, 0.95f, 0.55f, 1.0f)});
  texts.Add(4, ComboTextData{"Great!", Color(0.35f, 0.85f, 1.0f, 1.0f)});
  texts.Add(5, ComboTextData{"Super!", Color(0.45f, 0.60f, 1.0f, 1.0f)});
  texts.Add(6, ComboTextData{"Awesome!", Color(0.75f, 0.50f, 1.0f, 1.0f)});
  texts.Add(7, ComboTextData{"Amazing!", Color(1.0f, 0.45f, 0.85f, 1.0f)});
  texts.Add(8, ComboTextData{"Incredible!", Color(1.0f, 0.55f, 0.30f, 1.0f)});
  texts.Add(9, ComboTextData{"Fantastic!", Color(1.0f, 0.80f, 0.20f, 1.0f)});
  texts.Add(10, ComboTextData{"Unstoppable!", Color(1.0f, 0.35f, 0.25f, 1.0f)});
  return texts;
}

LoadingPanel& GamePanelsTemplate::BuildLoadingPanel(Engine::Scene& scene, Engine::Transform* parent) {
  Engine::Scene::ConstructionScope scope(scene);
  Engine::RectTransform& root = UiBuilder::FullScreen(scene, GameContentTypes::LoadingPanel, parent);
  // Picture turns the pointer off for its image, so the cover has to turn it on again.
  Engine::Image& cover = UiBuilder::Picture(root, Ink);
  cover.SetRaycastTarget(true);  // nothing underneath takes touches while loading
  UiBuilder::Label(UiBuilder::Element(scene, "Title", &root, {900.0f, 140.0f}, {0.0f, 60.0f}), 96.0f, White)
      .SetText("LOADING...");
  auto& panel = root.gameObject().AddComponent<LoadingPanel>();
  // Hidden only after the panel component is in place; the manager receives the panel in this
  // closed state.
  root.gameObject().SetActive(false);
  return panel;
}

// The tree has three independent groups besides the level text and the money: the combo, the
// praise and the upgrades. Only the level text and the upgrade behaviour are handed to the panel
// component; the combo and praise behaviours hold their own pieces.
InGamePanel& GamePanelsTemplate::BuildInGamePanel(Engine::Scene& scene, Engine::Transform* parent) {
  Engine::Scene::ConstructionScope scope(scene);
  // No graphic of its own: touches pass through to the play area.
  Engine::RectTransform& root = UiBuilder::FullScreen(scene, GameContentTypes::InGamePanel, parent);

  Engine::Text& level = UiBuilder::Label(
      UiBuilder::Element(scene, "LevelText", &root, {800.0f, 110.0f}, {0.0f, -250.0f}, {0.5f, 1.0f}), 84.0f,
      White);
  // The returned element is not kept here. The game-over panel does keep its own, because its
  // coins need a target.
  Currency(scene, &root, {-200.0f, -110.0f}, {1.0f, 1.0f});

  // Label, element, controller and hit feedback all sit on this one object. The controller is
  // given the element and the element is given the label, so a text change passes through both.
  Engine::RectTransform& combo =
      UiBuilder::Element(scene, "ComboText", &root, {700.0f, 260.0f}, {0.0f, 420.0f});
  // The combo's and the praise's words carry a heavy rim: they read over every level's sky.
  Engine::Text& comboLabel = UiBuilder::Label(combo, 72.0f, White);
  comboLabel.SetOutline(WordOutline);
  auto& comboElement = combo.gameObject().AddComponent<Elements::ComboTextElement>();
  comboElement.SetLabel(&comboLabel);
  auto& comboController =
      combo.gameObject().AddComponent<CpiTemplate::Game::Scripts::Behaviours::UI::ComboTextController>();
  comboController.SetComboEndDuration(ComboEndDuration);
  comboController.SetComboTextElement(&comboElement);
  comboController.SetComboTextDictionary(ComboTexts());
  combo.gameObject().AddComponent<CpiTemplate::Game::Scripts::Behaviours::UI::HitFeedback>();

  // Unlike the combo, the element sits on a container and its text on a child of the same size, so
  // the word has a transform of its own.
  Engine::RectTransform& words =
      UiBuilder::Element(scene, "SuccessWords", &root, {800.0f, 140.0f}, {0.0f, 650.0f});
  auto& successWords = words.gameObject().AddComponent<Elements::SuccessWordsElement>();
  Engine::Text& word = UiBuilder::Label(
      UiBuilder::Element(scene, "Word", &words, {800.0f, 140.0f}, {0.0f, 0.0f}), 90.0f, Gold);
  word.SetOutline(WordOutline);
  successWords.SetSuccessWord(&word);

  // Anchored to the middle of the bottom edge: with a centred pivot, y 330 and a height of 400
  // make it cover 130 to 530 above that edge.
  Engine::RectTransform& upgrades =
      UiBuilder::Element(scene, "UpgradePanel", &root, {1000.0f, 400.0f}, {0.0f, 330.0f}, {0.5f, 0.0f});
  auto& upgradePanel =
      upgrades.gameObject().AddComponent<CpiTemplate::Game::Scripts::Behaviours::UI::UpgradePanelBehaviour>();
  // No scale helper here: the canvas already fits the reference layout to the screen, and scaling
  // it again pushed the outer cards off narrow screens and over the hints on wide ones.
  upgrades.gameObject().SetActive(false);

  auto& panel = root.gameObject().AddComponent<InGamePanel>();
  panel.SetLevelText(&level);
  // The upgrade panel's object is hidden at this point, so the panel keeps a direct pointer
  // through which it can reach it.
  panel.SetUpgradePanel(&upgradePanel);
  root.gameObject().SetActive(false);
  return panel;
}

// Creates the pieces first and wires them into the panel component at the end. The top band with
// its counter must come before the moving coins, which take the counter's coin as their target.
GameOverPanel& GamePanelsTemplate::BuildGameOverPanel(Engine::Scene& scene, Engine::Transform* parent) {
  Engine::Scene::ConstructionScope scope(scene);
  Engine::RectTransform& root = UiBuilder::FullScreen(scene, GameContentTypes::GameOverPanel, parent);
  // First child, so it lies behind everything else in the panel. It takes the pointer to keep
  // touches from what is underneath, while the claim button, created later, lies in front of it.
  UiBuilder::Picture(UiBuilder::FullScreen(scene, "Background", &root), Color(0.05f, 0.06f, 0.12f, 0.88f))
      .SetRaycastTarget(true);

  Engine::RectTransform& top = UiBuilder::Element(scene, "TopArea", &root, {1080.0f, 200.0f},
                                                  {0.0f, GameOverPanel::TopAreaClosedY}, {0.5f, 1.0f});
  // The pivot moves to the band's top edge, and the position is set again so that the closed Y
  // holds for that edge. At the 225 given in the header, a band 200 high ends 25 above the
  // parent's top, out of view.
  top.SetPivot({0.5f, 1.0f});
  top.SetAnchoredPosition({0.0f, GameOverPanel::TopAreaClosedY});
  UiBuilder::Picture(top, Color(0.12f, 0.14f, 0.26f, 1.0f), "TopBand");
  // A child of the band, so it drops in with it. At 100 below the top of a band 200 high, the pill
  // is centred vertically.
  Elements::CurrencyElement& currency = Currency(scene, &top, {-200.0f, -100.0f}, {1.0f, 1.0f});

  Engine::Text& title = UiBuilder::Label(
      UiBuilder::Element(scene, "Title", &root, {1000.0f, 260.0f}, {0.0f, 560.0f}), 100.0f, White);

  Engine::RectTransform& emojiArea =
      UiBuilder::Element(scene, "EmojiArea", &root, {460.0f, 460.0f}, {0.0f, 50.0f});
  // The rays are 520 wide in an area of 460, so they reach 30 past it on each side. They are
  // created before the emoji to lie behind it.
  Engine::RectTransform& rays = UiBuilder::Element(scene, "Rays", &emojiArea, {520.0f, 520.0f}, {0.0f, 0.0f});
  UiBuilder::Picture(rays, Color(1.0f, 0.85f, 0.30f, 0.55f), EmojiRaysSprite);
  // No sprite is chosen yet: the panel gets both emoji names below, along with this image.
  Engine::Image& emoji =
      UiBuilder::Picture(UiBuilder::Element(scene, "Emoji", &emojiArea, {300.0f, 300.0f}, {0.0f, 0.0f}),
                         Color(1.0f, 0.82f, 0.22f, 1.0f));
  emojiArea.gameObject().SetActive(false);

  // Amount and button share one parent so that they are shown and hidden together. Measured from
  // its centre, with centred pivots, the amount covers y 30 to 150 and the button -175 to -25,
  // inside the group's -210 to 210.
  Engine::RectTransform& group =
      UiBuilder::Element(scene, "ClaimGroup", &root, {700.0f, 420.0f}, {0.0f, -470.0f});
  Engine::RectTransform& earnedArea =
      UiBuilder::Element(scene, "EarnedAmountArea", &group, {460.0f, 120.0f}, {0.0f, 90.0f});
  UiBuilder::Picture(earnedArea, Shade, "AmountBackground");
  Engine::RectTransform& earnedCoin =
      UiBuilder::Element(scene, "Coin", &earnedArea, {90.0f, 90.0f}, {-150.0f, 0.0f});
  UiBuilder::Picture(earnedCoin, Gold, CoinSprite);
  Engine::Text& earnedText = UiBuilder::Label(
      UiBuilder::Element(scene, "EarnedAmountText", &earnedArea, {280.0f, 100.0f}, {50.0f, 0.0f}), 72.0f,
      White, Engine::TextAlignment::MiddleLeft);

  Engine::RectTransform& claimRect =
      UiBuilder::Element(scene, "ClaimButton", &group, {460.0f, 150.0f}, {0.0f, -100.0f});
  // Built by hand instead of with Picture, which would turn the pointer off: this image is the
  // button's target graphic and has to receive the press.
  Engine::Image& claimImage = claimRect.gameObject().AddComponent<Engine::Image>();
  claimImage.SetColor(Color(0.30f, 0.75f, 0.35f, 1.0f));
  claimImage.SetSprite("ClaimButton");
  auto& claim = claimRect.gameObject().AddComponent<Engine::Button>();
  claim.SetTargetGraphic(&claimImage);
  // Caption and amount share the button's height of 150: with centred pivots the caption covers y
  // -13 to 57 and the amount -65 to -15. Labels do not take the pointer, so a press on the words
  // still reaches the button.
  UiBuilder::Label(UiBuilder::Element(scene, "Caption", &claimRect, {440.0f, 70.0f}, {0.0f, 22.0f}), 60.0f,
                   White)
      .SetText("CLAIM");
  Engine::Text& multiplied = UiBuilder::Label(
      UiBuilder::Element(scene, "MultipliedAmountText", &claimRect, {440.0f, 50.0f}, {0.0f, -40.0f}), 44.0f,
      Color(1.0f, 1.0f, 1.0f, 0.85f));
  group.gameObject().SetActive(false);

  // The layout offers no second choice: the button has nothing to draw and nothing to hit.
  Engine::RectTransform& rejectRect =
      UiBuilder::Element(scene, "RejectButton", &root, {300.0f, 80.0f}, {0.0f, -760.0f});
  auto& reject = rejectRect.gameObject().AddComponent<Engine::Button>();

  // A zero-sized root at the panel's centre, where the coins start stacked on one another. It is
  // created last to draw over the other pieces; the Build overload with a league table has to
  // raise it again, because the table is added later.
  Engine::RectTransform& coinsRoot =
      UiBuilder::Element(scene, "MovingCoins", &root, {0.0f, 0.0f}, {0.0f, 0.0f});
  auto& movingCoin = coinsRoot.gameObject().AddComponent<Elements::MovingCoinAnimator>();
  std::vector<Engine::Ref<Engine::GameObject>> coins;
  for (int i = 0; i < CoinCount; ++i) {
    Engine::RectTransform& coin = UiBuilder::Element(scene, "Coin", &coinsRoot, {80.0f, 80.0f}, {0.0f, 0.0f});
    UiBuilder::Picture(coin, Gold, CoinSprite);
    coins.emplace_back(coin.gameObject());
  }
  movingCoin.SetCoins(std::move(coins));
  // The target is the coin inside the top band, so it moves while the band does.
  movingCoin.SetTargetTransform(currency.CoinContainer());

  auto& panel = root.gameObject().AddComponent<GameOverPanel>();
  panel.SetSprites(std::string(VictoryEmojiSprite), std::string(DefeatEmojiSprite));
  panel.SetTopArea(&top);
  // The cast holds because Currency creates its object through UiBuilder::Element, which gives it
  // a RectTransform.
  panel.SetCurrencyElement(static_cast<Engine::RectTransform*>(&currency.transform()));
  panel.SetEmojiArea(&emojiArea);
  panel.SetLevelCompleteMessage(&title);
  panel.SetEmojiBackground(&rays.gameObject());
  panel.SetEmojiImage(&emoji);
  panel.SetMovingCoin(&movingCoin);
  panel.SetRejectButton(&reject);
  panel.SetMultipliedAmountText(&multiplied);
  // The values are matched by position, so their order has to follow NonAdGroup's own: the
  // amount's area, the whole group's object, the button, the amount's text and its coin.
  panel.SetNonAdGroup(NonAdGroup{&earnedArea, &group.gameObject(), &claim, &earnedText, &earnedCoin});
  root.gameObject().SetActive(false);
  return panel;
}

GamePanelsTemplate::Panels GamePanelsTemplate::Build(Engine::Scene& scene,
                                                     ZelkoNavigation::PanelManager& manager) {
  // Comes before any panel exists, because the money and upgrade views must find the profile bound
  // when they wake.
  CpiTemplate::Game::Scripts::Models::EconomyProfileBinding::Bind();
  // This scope spans all three builders and the registrations; each builder opens its own inside
  // it, so a builder can also be called alone.
  Engine::Scene::ConstructionScope scope(scene);
  Engine::Transform* parent = &manager.transform();
  Panels panels;
  panels.Loading = &BuildLoadingPanel(scene, parent);
  panels.InGame = &BuildInGamePanel(scene, parent);
  panels.GameOver = &BuildGameOverPanel(scene, parent);
  // Each content type is also the name its builder gave the panel's root object, so the key and
  // the object's name stay the same.
  manager.AddDefinition(GameContentTypes::LoadingPanel, panels.Loading);
  manager.AddDefinition(GameContentTypes::InGamePanel, panels.InGame);
  manager.AddDefinition(GameContentTypes::GameOverPanel, panels.GameOver);
  return panels;
}

}  // namespace Game::Scripts::Views::Panels
