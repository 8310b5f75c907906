/*
 * Fills a scene with a fixed set of 3D objects and UI elements for rendering tests. The
 * constructor does all the work, using the static helpers to create each object, and keeps
 * pointers to the parts a test may want to change or inspect. The scene creates the objects and
 * this struct frees nothing, so the pointers are of use only while the scene keeps them. Set the
 * screen resolution first, because the UI sizes are computed from it once, during construction.
 */
#pragma once

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshNames.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace Engine::Testing {

// A small arena like the game's: a camera above and behind a hexagon platform, an enemy capsule and a
// fist sphere on it, and a screen-space canvas with a half-filled bar and a label.
struct TestScene {
  static constexpr Color PlatformColor{0.95f, 0.55f, 0.2f, 1.0f};
  static constexpr Color EnemyColor{0.25f, 0.8f, 0.3f, 1.0f};
  static constexpr Color FistColor{0.2f, 0.45f, 0.95f, 1.0f};
  static constexpr Color BarColor{0.9f, 0.15f, 0.65f, 1.0f};

  Camera* camera = nullptr;
  GameObject* platform = nullptr;
  GameObject* enemy = nullptr;
  GameObject* fist = nullptr;
  Canvas* canvas = nullptr;
  Image* bar = nullptr;
  Text* label = nullptr;

  // Creates an object with a mesh and a material of its own, named after the object. Without a
  // parent it is created at the root of the scene.
  static GameObject& Mesh(Scene& scene, const std::string& name, std::string_view mesh, Color color,
                          Vector3 position, Vector3 scale, Transform* parent = nullptr) {
    GameObject& go = scene.CreateGameObject(name, parent);
    go.transform().SetPosition(position);
    go.transform().SetLocalScale(scale);
    go.AddComponent<MeshFilter>(mesh);
    go.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Create(name, color));
    return go;
  }

  // The cast is unchecked, so the object must have been created with a RectTransform, as Element
  // does.
  static RectTransform& Rect(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

  // A UI element centred at a fraction of the screen (0..1 from the bottom left), sized in pixels.
  static GameObject& Element(Scene& scene, const std::string& name, Transform& parent, Vector2 at,
                             Vector2 size) {
    GameObject& go = scene.CreateGameObjectWith<RectTransform>(name, &parent);
    RectTransform& rect = Rect(go);
    // Both anchors sit on the same point, so the parent's size adds nothing and the size delta is
    // the element's whole size.
    rect.SetAnchorMin(at);
    rect.SetAnchorMax(at);
    rect.SetSizeDelta(size);
    return go;
  }

  explicit TestScene(Scene& scene) {
    GameObject& cam = scene.CreateGameObject("Main Camera");
    cam.SetTag(std::string(Camera::MainCameraTag));
    // The position has to be set before LookAt, which takes its direction from where the camera
    // stands.
    cam.transform().SetPosition(Vector3(0.0f, 10.0f, -9.0f));
    cam.transform().LookAt(Vector3(0.0f, 0.0f, 0.0f));
    camera = &cam.AddComponent<Camera>();

    // The platform mesh spans heights 0 to 1, so placing it at -1 puts its top at 0, the height at
    // which the enemy capsule starts.
    platform = &Mesh(scene, "Platform", MeshNames::PlatformHexagon, PlatformColor, {0.0f, -1.0f, 0.0f},
                     {9.0f, 1.0f, 9.0f});
    enemy = &Mesh(scene, "Enemy", MeshNames::Capsule, EnemyColor, {2.2f, 0.0f, 1.5f}, {0.8f, 1.6f, 0.8f});
    fist = &Mesh(scene, "Fist", MeshNames::Sphere, FistColor, {-1.8f, 1.0f, -0.5f}, {0.7f, 0.7f, 0.7f});

    GameObject& ui = scene.CreateGameObjectWith<RectTransform>("Canvas");
    canvas = &ui.AddComponent<Canvas>();
    // At 540 by 1170, for example, the bar becomes 324 by 58.5 and the label's font size 52.65.
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    GameObject& barObject = Element(scene, "Bar", ui.transform(), {0.5f, 0.85f}, {w * 0.6f, h * 0.05f});
    bar = &barObject.AddComponent<Image>();
    bar->SetColor(BarColor);
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillAmount(0.5f);
    GameObject& labelObject = Element(scene, "Label", ui.transform(), {0.5f, 0.2f}, {w * 0.9f, h * 0.1f});
    label = &labelObject.AddComponent<Text>();
    label->SetText("Tap To Start");
    label->SetFontSize(h * 0.045f);
    label->SetAlignment(TextAlignment::MiddleCenter);
  }
};

}  // namespace Engine::Testing
