#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace CpiTemplate::Game::Scripts::Utility {

// Lays a canvas out for the screen's orientation. Portrait keeps every element where it was built;
// landscape (a screen wider than tall) gives the canvas's scaler a landscape reference, so the UI
// stays as large as on a phone held upright, and moves the registered elements to their landscape
// places. Re-applied on every Screen change, so a rotation mid-level re-lays the screen at once.
class OrientationLayout : public Engine::Behaviour {
 public:
  struct Placement {
    Engine::Vector2 anchorMin{0.5f, 0.5f};
    Engine::Vector2 anchorMax{0.5f, 0.5f};
    Engine::Vector2 pivot{0.5f, 0.5f};
    Engine::Vector2 position;
    // Unset: the size and scale as they are (leave the scale unset on elements that tweens grow).
    std::optional<Engine::Vector2> size;
    std::optional<Engine::Vector3> scale;
  };

  static bool IsLandscape();

  // The scaler and its reference screens; without one only the elements move.
  void SetScaler(Engine::CanvasScaler* scaler, Engine::Vector2 portraitReference,
                 Engine::Vector2 landscapeReference);
  // The element's landscape place; its portrait place is the one it has now.
  void Add(Engine::RectTransform* element, const Placement& landscape);
  // Called after each change of orientation, with true for landscape.
  void OnChanged(std::function<void(bool)> handler) { _changed.push_back(std::move(handler)); }

  bool Landscape() const { return _landscape; }
  // Lays the canvas out for the current screen (also done on enable and on every Screen change).
  void Apply();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Entry {
    Engine::Ref<Engine::RectTransform> element;
    Placement portrait, landscape;
  };
  static Placement PlacementOf(const Engine::RectTransform& rect);
  static void Place(Engine::RectTransform& rect, const Placement& placement);

  Engine::Ref<Engine::CanvasScaler> _scaler;
  Engine::Vector2 _portraitReference{1080.0f, 1920.0f};
  Engine::Vector2 _landscapeReference{1920.0f, 1080.0f};
  std::vector<Entry> _entries;
  std::vector<std::function<void(bool)>> _changed;
  bool _landscape = false;
  bool _applied = false;
  Engine::Connection _screenChanged;
};

}  // namespace CpiTemplate::Game::Scripts::Utility
