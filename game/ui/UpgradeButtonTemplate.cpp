#include "game/ui/UpgradeButtonTemplate.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace CpiTemplate::Game::Scripts::Behaviours::UI {
namespace {

using Engine::Color;
using Engine::Vector2;

Engine::RectTransform& Element(Engine::Scene& scene, const char* name, Engine::Transform* parent,
                               Vector2 size, Vector2 position) {
  Engine::GameObject& go = scene.CreateGameObjectWith<Engine::RectTransform>(name, parent);
  auto& rect = static_cast<Engine::RectTransform&>(go.transform());
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

// Decorations never take the pointer: the whole button is one hit area, its background.
Engine::Image& Picture(Engine::RectTransform& rect, Color color, std::string sprite = {}) {
  auto& image = rect.gameObject().AddComponent<Engine::Image>();
  image.SetColor(color);
  image.SetSprite(std::move(sprite));
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  return image;
}

Engine::Text& Label(Engine::RectTransform& rect, float size, Engine::TextAlignment alignment, Color color) {
  auto& text = rect.gameObject().AddComponent<Engine::Text>();
  text.SetFontSize(size);
  text.SetBold(true);
  text.SetAlignment(alignment);
  text.SetColor(color);
  text.SetWordWrap(false);
  text.SetRaycastTarget(false);
  return text;
}

}  // namespace

UpgradeButtonBehaviour& UpgradeButtonTemplate::Build(Engine::Scene& scene, Engine::Transform* parent) {
  Engine::Scene::ConstructionScope scope(scene);
  const Color white = Color::White();
  const Color ink(0.16f, 0.18f, 0.27f, 1.0f);

  Engine::RectTransform& root = Element(scene, "UpgradeButton", parent, {300.0f, 380.0f}, {0.0f, 0.0f});
  auto& background = root.gameObject().AddComponent<Engine::Image>();
  background.SetColor(Color(0.98f, 0.93f, 0.80f, 1.0f));
  auto& button = root.gameObject().AddComponent<Engine::Button>();
  button.SetTargetGraphic(&background);
  auto& behaviour = root.gameObject().AddComponent<UpgradeButtonBehaviour>();

  auto& icon = Picture(Element(scene, "Icon", &root, {170.0f, 170.0f}, {0.0f, 25.0f}), white);
  Engine::RectTransform& band = Element(scene, "TitleBG", &root, {280.0f, 72.0f}, {0.0f, 142.0f});
  auto& titleBG = Picture(band, Color(0.27f, 0.45f, 0.86f, 1.0f));
  auto& title = Label(Element(scene, "Title", &band, {280.0f, 72.0f}, {0.0f, 0.0f}), 40.0f,
                      Engine::TextAlignment::MiddleCenter, white);
  auto& costIcon = Picture(Element(scene, "CostIcon", &root, {56.0f, 56.0f}, {-72.0f, -138.0f}),
                           Color(1.0f, 0.80f, 0.16f, 1.0f), std::string(CoinSprite));
  auto& cost = Label(Element(scene, "Cost", &root, {170.0f, 64.0f}, {40.0f, -138.0f}), 44.0f,
                     Engine::TextAlignment::MiddleLeft, ink);
  auto& max = Label(Element(scene, "Max", &root, {280.0f, 64.0f}, {0.0f, -138.0f}), 48.0f,
                    Engine::TextAlignment::MiddleCenter, ink);
  max.SetText(std::string(MaxCaption));
  max.gameObject().SetActive(false);

  behaviour.SetButtonBG(&background);
  behaviour.SetUpgradeButton(&button);
  behaviour.SetIcon(&icon);
  behaviour.SetTitleBG(&titleBG);
  behaviour.SetTitleText(&title);
  behaviour.SetCostIcon(&costIcon);
  behaviour.SetCostText(&cost);
  behaviour.SetMaxText(&max);
  button.onClick.Add([self = Engine::Ref<UpgradeButtonBehaviour>(behaviour)] {
    if (self) self->OnUpgradeClick();
  });
  return behaviour;
}

UpgradeButtonBehaviour& UpgradeButtonTemplate::Build(Engine::Transform& parent) {
  return Build(parent.gameObject().scene(), &parent);
}

}  // namespace CpiTemplate::Game::Scripts::Behaviours::UI
