/*
 * Builds the object tree of one upgrade button in code and hands its parts to an
 * UpgradeButtonBehaviour on the root. Graphics are created first, then passed to the behaviour's
 * setters, and finally the click is connected. The result is still blank: the caller must run Init
 * on it to supply title, sprites and price.
 */
#include "game/ui/UpgradeButtonTemplate.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

namespace CpiTemplate::Game::Scripts::Behaviours::UI {
namespace {

using Engine::Color;
using Engine::UiBuilder;

}  // namespace

UpgradeButtonBehaviour& UpgradeButtonTemplate::Build(Engine::Scene& scene, Engine::Transform* parent) {
  // The scope lives until the function returns, so the wiring at the end is finished before the
  // components wake up.
  Engine::Scene::ConstructionScope scope(scene);
  const Color white = Color::White();
  const Color ink(0.16f, 0.18f, 0.27f, 1.0f);

  Engine::RectTransform& root = UiBuilder::Element(scene, "UpgradeButton", parent, {300.0f, 380.0f});
  auto& background = root.gameObject().AddComponent<Engine::Image>();
  background.SetColor(Color(0.98f, 0.93f, 0.80f, 1.0f));
  auto& button = root.gameObject().AddComponent<Engine::Button>();
  button.SetTargetGraphic(&background);
  auto& behaviour = root.gameObject().AddComponent<UpgradeButtonBehaviour>();

  // Pictures keep their shape. Only the background takes the pointer: the button is one hit area.
  auto& icon =
      UiBuilder::Picture(UiBuilder::Element(scene, "Icon", &root, {170.0f, 170.0f}, {0.0f, 25.0f}), white);
  icon.SetPreserveAspect(true);
  Engine::RectTransform& band = UiBuilder::Element(scene, "TitleBG", &root, {280.0f, 72.0f}, {0.0f, 142.0f});
  auto& titleBG = UiBuilder::Picture(band, Color(0.27f, 0.45f, 0.86f, 1.0f));
  titleBG.SetPreserveAspect(true);
  // The title is a child of the band and has its size, so it moves along when the band is moved.
  auto& title = UiBuilder::Label(UiBuilder::Element(scene, "Title", &band, {280.0f, 72.0f}), 46.0f, white);
  auto& costIcon =
      UiBuilder::Picture(UiBuilder::Element(scene, "CostIcon", &root, {56.0f, 56.0f}, {-72.0f, -138.0f}),
                         Color(1.0f, 0.80f, 0.16f, 1.0f), CoinSprite);
  costIcon.SetPreserveAspect(true);
  // Taking positions as centres, the coin ends at x = -72 + 28 = -44 and this box starts at 40 -
  // 85 = -45, so the left-aligned price begins right beside the coin.
  auto& cost = UiBuilder::Label(UiBuilder::Element(scene, "Cost", &root, {170.0f, 64.0f}, {40.0f, -138.0f}),
                                44.0f, ink, Engine::TextAlignment::MiddleLeft);
  auto& max =
      UiBuilder::Label(UiBuilder::Element(scene, "Max", &root, {280.0f, 64.0f}, {0.0f, -138.0f}), 48.0f, ink);
  max.SetText(std::string(MaxCaption));
  // The caption shares its height with the price and coin, so it stays hidden until EnableButton
  // swaps them.
  max.gameObject().SetActive(false);

  // The behaviour checks each part for null before using it, so a setter forgotten here raises no
  // error; that part just never changes.
  behaviour.SetButtonBG(&background);
  behaviour.SetUpgradeButton(&button);
  behaviour.SetIcon(&icon);
  behaviour.SetTitleBG(&titleBG);
  behaviour.SetTitleText(&title);
  behaviour.SetCostIcon(&costIcon);
  behaviour.SetCostText(&cost);
  behaviour.SetMaxText(&max);
  // The handler holds a Ref and tests it on each click, so a click that finds it empty does
  // nothing.
  button.onClick.Add([self = Engine::Ref<UpgradeButtonBehaviour>(behaviour)] {
    if (self) self->OnUpgradeClick();
  });
  return behaviour;
}

UpgradeButtonBehaviour& UpgradeButtonTemplate::Build(Engine::Transform& parent) {
  return Build(parent.gameObject().scene(), &parent);
}

}  // namespace CpiTemplate::Game::Scripts::Behaviours::UI
