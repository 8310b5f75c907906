#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/CanvasLayers.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/UiMesher.h"

namespace Engine {

class Camera;
class Graphic;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;

// Turns a scene into a RenderFrame, once per frame, reusing its buffers so that a steady scene does
// not allocate. What it draws, through the main camera (Camera::Main):
//   - MeshRenderers with the MeshFilter's generated mesh, else the built-in mesh it names; opaque when
//     the material's alpha is 1, else sorted far to near. Quads whose material is named like a
//     "Splash" or a "Decal" are drawn as round splashes on the ground instead.
//   - blob shadows under capsules and spheres that stand or fly over a platform mesh, fading with the
//     height above it;
//   - LineRenderers as camera-facing strips, ParticleSystems as camera-facing quads (round dots; spinning
//     paper strips for systems on an object named like "Confetti");
//   - canvases: world-space (and camera) ones in the scene, far to near, screen-space overlays on top
//     in sorting order, with RectMasks as scissor rectangles.
// The frame is lit by one directional light and RenderSettings' ambient, under its sky gradient.
class FrameBuilder {
 public:
  FrameBuilder();

  FontAtlas& Font() { return _font; }
  MeshLibrary& Meshes() { return _meshes; }

  // The way the light travels (normalized; a zero direction is ignored) and its colour.
  void SetLight(Vector3 direction, Color color);

  // The frame for the scene at the framebuffer's size in pixels.
  const RenderFrame& Build(Scene& scene, int width, int height);
  const RenderFrame& Frame() const { return _frame; }

 private:
  struct Caster {
    Vector3 foot;
    float radius;
  };
  struct Ground {
    Matrix4x4 toLocal;
    float top;
  };

  Camera* FindCamera();
  void Visit(GameObject& go);
  void AddMesh(MeshRenderer& renderer, GameObject& go);
  void AddDecal(const Matrix4x4& model, Color color, const void* seed);
  void AddLine(const LineRenderer& line);
  void AddParticles(const ParticleSystem& system);
  void AddShadows();
  void AddCanvases();
  bool MaskClip(const Graphic& graphic, bool overlay, ClipRect& clip) const;
  bool ToPixels(Vector3 world, bool overlay, Vector2& pixel) const;
  void WarnOnce(std::string_view what);

  FontAtlas _font;
  MeshLibrary _meshes;
  UiMesher _ui;
  CanvasLayers _canvases;
  RenderFrame _frame;
  Ref<Camera> _camera;
  Vector3 _right, _up, _forward;
  Vector3 _lightDirection;
  Color _lightColor;
  std::vector<GameObject*> _roots;
  std::vector<Caster> _casters;
  std::vector<Ground> _grounds;
  std::vector<std::pair<float, const CanvasLayers::Layer*>> _worldLayers;
  std::set<std::string, std::less<>> _warned;
};

}  // namespace Engine
