/*
 * Build empties the reused frame, takes the camera's matrices and axes, then walks the object
 * tree, where Visit hands meshes, lines and particles to the Add methods. The walk also records
 * shadow casters and platforms, which AddShadows pairs up once the tree is done. AddCanvases runs
 * last and appends UI to the effects and overlay batches. The Add methods share _frame and the
 * camera axes, so they only work inside Build, after the camera block. Without a camera the tree
 * walk is skipped and only overlay canvases are drawn.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene3d/LineRenderer.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshNames.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// A soft, warm key light from the upper left, in front of the usual camera.
constexpr Vector3 kLightDirection{0.45f, -0.8f, 0.4f};
constexpr Color kLightColor{1.0f, 0.96f, 0.9f, 1.0f};
constexpr float kShadowAlpha = 0.34f;
// Shadow alpha falls linearly to zero at this height above the platform: at 2 units it is 0.34 *
// 0.5 = 0.17.
constexpr float kShadowFadeHeight = 4.0f;

// Only the haystack is lowered, so the word must be passed in lower case or it cannot match. An
// empty word matches any haystack.
bool Contains(std::string_view haystack, std::string_view word) {
  if (word.size() > haystack.size()) return false;
  for (size_t i = 0; i + word.size() <= haystack.size(); ++i) {
    size_t k = 0;
    while (k < word.size() && std::tolower(static_cast<unsigned char>(haystack[i + k])) == word[k]) ++k;
    if (k == word.size()) return true;
  }
  return false;
}

// A number in [0, 1) that stays the same for one object.
float Hash01(uintptr_t value) {
  uint64_t x = static_cast<uint64_t>(value) * 0x9E3779B97F4A7C15ull;
  x ^= x >> 29;
  // Sixteen bits fit a float exactly, so the largest result is 65535 / 65536 and 1 is never
  // reached.
  return static_cast<float>((x >> 40) & 0xFFFFu) / 65536.0f;
}

SpriteVertex Vertex(Vector3 position, Vector2 uv, uint32_t color, SpriteShape shape, float p0 = 0.0f) {
  SpriteVertex v;
  v.position = position;
  v.uv = uv;
  v.color = color;
  v.shape = static_cast<float>(shape);
  v.param0 = p0;
  return v;
}

// Corners c ± a ± b as a quad with uv (0..1).
void AddQuad(SpriteBatch& batch, Vector3 c, Vector3 a, Vector3 b, uint32_t color, SpriteShape shape,
             float p0 = 0.0f) {
  // The corners run around the rim, with u growing along a and v along b, so a and b also decide
  // how the shape is oriented.
  batch.AddQuad(Vertex(c - a - b, {0, 0}, color, shape, p0), Vertex(c - a + b, {0, 1}, color, shape, p0),
                Vertex(c + a + b, {1, 1}, color, shape, p0), Vertex(c + a - b, {1, 0}, color, shape, p0));
}

}  // namespace

FrameBuilder::FrameBuilder() : _lightDirection(kLightDirection.Normalized()), _lightColor(kLightColor) {}

void FrameBuilder::SetLight(Vector3 direction, Color color) {
  Vector3 d = direction.Normalized();
  // A NaN length fails this comparison too, so the previous direction stays in use.
  if (d.SqrMagnitude() > 0.0f) _lightDirection = d;
  if (color.IsFinite()) _lightColor = color;
}

Camera* FrameBuilder::FindCamera() {
  // Camera::Main() searches the scene (and allocates); the camera found last frame usually still is it.
  if (Camera* cached = _camera.Get(); cached && cached->IsActiveAndEnabled() &&
                                      !cached->IsDestroyRequested() &&
                                      cached->gameObject().Tag() == Camera::MainCameraTag)
    return cached;
  // Reached when the cached camera is gone, disabled, being destroyed or no longer tagged. A null
  // result is stored as well, so the search repeats on later frames until a camera turns up.
  _camera = Camera::Main();
  return _camera.Get();
}

const RenderFrame& FrameBuilder::Build(Scene& scene, int width, int height) {
  RenderFrame& f = _frame;
  // A minimised window can have size zero; at least one pixel keeps the orthographic projection
  // below from dividing by zero.
  f.width = std::max(width, 1);
  f.height = std::max(height, 1);
  f.opaque.clear();
  f.transparent.clear();
  f.ground.Clear();
  f.effects.Clear();
  f.overlay.Clear();
  _casters.clear();
  _grounds.clear();
  f.lightDirection = _lightDirection;
  f.lightColor = _lightColor;
  f.ambient = RenderSettings::AmbientLight();
  f.sky = RenderSettings::CurrentSky();
  f.overlayProjection = Matrix4x4::Ortho(0.0f, static_cast<float>(f.width), 0.0f,
                                         static_cast<float>(f.height), -10000.0f, 10000.0f);

  Camera* camera = FindCamera();
  f.hasCamera = camera != nullptr;
  if (camera) {
    Rect pixels = camera->PixelRect();
    f.viewport = {static_cast<int>(pixels.x), static_cast<int>(pixels.y), static_cast<int>(pixels.width),
                  static_cast<int>(pixels.height)};
    f.viewProjection = camera->ViewProjectionMatrix();
    const Transform& t = camera->transform();
    f.cameraPosition = t.Position();
    // These axes orient particle quads and give the depth used for sorting, so they must be set
    // before Visit runs.
    _right = t.Right();
    _up = t.Up();
    _forward = t.Forward();
    f.drawSky = camera->GetClearFlags() == Camera::ClearFlags::Skybox;
    f.clearColor = camera->BackgroundColor();
  } else {
    f.viewport = {0, 0, f.width, f.height};
    f.viewProjection = Matrix4x4::Identity();
    f.drawSky = false;
    f.clearColor = f.sky.horizon;
  }

  // Needed even without a camera, because AddCanvases collects the overlay canvases from these
  // roots.
  scene.RootObjects(_roots);
  if (camera) {
    for (GameObject* root : _roots) Visit(*root);
    // Has to wait for the whole walk, since a platform may be visited after the object standing
    // over it.
    AddShadows();
    // Blending needs the farther surface drawn first. Depth is measured at the mesh's origin, so
    // large or intersecting meshes are ordered by that point alone.
    std::sort(f.transparent.begin(), f.transparent.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });
  }
  AddCanvases();
  return f;
}

void FrameBuilder::Visit(GameObject& go) {
  // Returning here also skips the children, so an inactive or dying object hides its whole
  // subtree.
  if (!go.ActiveInHierarchy() || go.IsDestroyRequested()) return;
  for (const auto& component : go.Components()) {
    Component* c = component.get();
    if (c->IsDestroyRequested()) continue;
    if (auto* mesh = dynamic_cast<MeshRenderer*>(c)) {
      if (mesh->IsVisible()) AddMesh(*mesh, go);
    } else if (auto* line = dynamic_cast<LineRenderer*>(c)) {
      if (line->IsVisible()) AddLine(*line);
    } else if (auto* particles = dynamic_cast<ParticleSystem*>(c)) {
      if (particles->IsActiveAndEnabled() && particles->ParticleCount() > 0) AddParticles(*particles);
    }
  }
  for (Transform* child : go.transform().Children()) Visit(child->gameObject());
}

void FrameBuilder::WarnOnce(std::string_view what) {
  // The full message is the key, so a missing mesh is reported once for each pair of mesh name and
  // object name.
  if (_warned.find(what) != _warned.end()) return;
  _warned.emplace(what);
  Debug::LogWarning(std::string(what));
}

void FrameBuilder::AddMesh(MeshRenderer& renderer, GameObject& go) {
  MeshFilter* filter = nullptr;
  for (const auto& component : go.Components()) {
    if ((filter = dynamic_cast<MeshFilter*>(component.get())) != nullptr) break;
  }
  if (!filter) return;
  const Transform& t = go.transform();
  const Matrix4x4& model = t.LocalToWorldMatrix();
  std::shared_ptr<Material> material = renderer.SharedMaterial();
  Color color = material ? material->Color() : Color::White();
  // Written as a negated comparison so that a NaN alpha is rejected along with zero and negative
  // ones.
  if (!(color.a > 0.0f)) return;

  const std::shared_ptr<Mesh>* mesh = nullptr;
  if (filter->SharedMesh()) {
    mesh = &filter->SharedMesh();
  } else {
    const std::string& name = filter->MeshName();
    if (name == MeshNames::Quad && material &&
        (Contains(material->Name(), "splash") || Contains(material->Name(), "decal"))) {
      AddDecal(model, color, &go);
      return;
    }
    mesh = _meshes.Find(name, t.LossyScale());
    if (!mesh) {
      WarnOnce("Renderer: no built-in mesh is named '" + name + "' (on '" + go.Name() + "')");
      return;
    }
    if (MeshLibrary::IsPlatform(name)) {
      bool invertible = false;
      Matrix4x4 toLocal = model.Inverse(&invertible);
      // The top is the world height of local (0, 1, 0): an unrotated platform at y = 0 with y
      // scale 0.5 gives 0.5. One without an inverse is left out, as casters are tested in its
      // local space.
      if (invertible) _grounds.push_back({toLocal, model.MultiplyPoint3x4(Vector3(0.0f, 1.0f, 0.0f)).y});
    } else if (name == MeshNames::Capsule || name == MeshNames::Sphere) {
      Vector3 scale = t.LossyScale();
      // The foot is the point the shadow drops from: half a unit below a sphere's origin, but the
      // origin itself for a capsule.
      float foot = name == MeshNames::Sphere ? -0.5f : 0.0f;
      float radius = 0.8f * std::max(std::fabs(scale.x), std::fabs(scale.z));
      if (radius > 0.0f) _casters.push_back({model.MultiplyPoint3x4(Vector3(0.0f, foot, 0.0f)), radius});
    }
  }
  if (!*mesh || (*mesh)->Indices().empty()) return;
  // A scale of zero (something popping in) shows nothing and has no normals to light.
  bool invertible = false;
  Matrix4x4 inverse = model.Inverse(&invertible);
  if (!invertible) return;

  MeshDraw draw;
  draw.mesh = *mesh;
  draw.model = model;
  // The inverse transpose keeps normals perpendicular to the surface when the scale differs
  // between axes.
  draw.normalMatrix = inverse.Transpose();
  draw.color = color;
  // Distance along the view direction, not straight-line distance. An alpha from 0.999 up counts
  // as opaque below, so a value just short of 1 skips the sorted list.
  draw.depth = Vector3::Dot(model.GetPosition() - _frame.cameraPosition, _forward);
  (color.a >= 0.999f ? _frame.opaque : _frame.transparent).push_back(std::move(draw));
}

void FrameBuilder::AddDecal(const Matrix4x4& model, Color color, const void* seed) {
  // The quad spans one unit of the object's local x and z axes, so it lies flat only if the object
  // does. Seeding with the object's address keeps its splat the same from frame to frame.
  Vector3 c = model.MultiplyPoint3x4(Vector3::Zero());
  Vector3 a = model.MultiplyVector(Vector3(0.5f, 0.0f, 0.0f));
  Vector3 b = model.MultiplyVector(Vector3(0.0f, 0.0f, 0.5f));
  AddQuad(_frame.ground, c, a, b, SpriteVertex::Pack(color), SpriteShape::Splat,
          Hash01(reinterpret_cast<uintptr_t>(seed)));
}

void FrameBuilder::AddShadows() {
  for (const Caster& caster : _casters) {
    const Ground* best = nullptr;
    for (const Ground& g : _grounds) {
      Vector3 local = g.toLocal.MultiplyPoint3x4(caster.foot);
      // Tests against a local disc of radius 0.5 (0.25 is its square). The foot may sink below the
      // top at local y = 1, but not under local y = 0.5.
      if (local.x * local.x + local.z * local.z > 0.25f || local.y < 0.5f) continue;
      if (!best || g.top > best->top) best = &g;
    }
    if (!best) continue;
    float height = caster.foot.y - best->top;
    if (height < -0.3f) continue;
    // At height 1 the fade is 0.75, giving an alpha of 0.255, and the radius below grows by 12
    // percent. A foot sunk up to 0.3 into the platform counts as height 0.
    float fade = std::clamp(1.0f - std::max(height, 0.0f) / kShadowFadeHeight, 0.0f, 1.0f);
    if (fade <= 0.0f) continue;
    float radius = caster.radius * (1.0f + 0.12f * std::max(height, 0.0f));
    // The small lift keeps the quad out of the plane of the platform's top, where the two would
    // flicker against each other.
    Vector3 centre(caster.foot.x, best->top + 0.015f, caster.foot.z);
    AddQuad(_frame.ground, centre, Vector3(radius, 0, 0), Vector3(0, 0, radius),
            SpriteVertex::Pack(Color(0.05f, 0.08f, 0.15f, kShadowAlpha * fade)), SpriteShape::SoftDisc);
  }
}

void FrameBuilder::AddLine(const LineRenderer& line) {
  std::span<const Vector3> points = line.Positions();
  if (points.size() < 2 || !(line.Width() > 0.0f)) return;
  Color color = line.Color();
  if (std::shared_ptr<Material> material = line.SharedMaterial()) color = color * material->Color();
  if (!(color.a > 0.0f)) return;
  const uint32_t packed = SpriteVertex::Pack(color);
  const Matrix4x4& toWorld = line.transform().LocalToWorldMatrix();
  auto at = [&](size_t i) { return line.UseWorldSpace() ? points[i] : toWorld.MultiplyPoint3x4(points[i]); };
  SpriteBatch& batch = _frame.effects;
  uint32_t previous = 0;
  const float half = line.Width() * 0.5f;
  for (size_t i = 0; i < points.size(); ++i) {
    Vector3 p = at(i);
    // Runs from the previous point to the next, so a bend is split between its segments; at the
    // ends the point itself stands in for the missing neighbour.
    Vector3 tangent = at(std::min(i + 1, points.size() - 1)) - at(i > 0 ? i - 1 : 0);
    Vector3 side = Vector3::Cross(tangent, _frame.cameraPosition - p).Normalized();
    // The cross product vanishes when neighbouring points coincide or the line runs straight at
    // the camera; the camera's right axis then keeps the strip's width.
    if (side.SqrMagnitude() == 0.0f) side = _right;
    // Spaced by point index, not length: five points give steps of 0.25. The size check above
    // rules out a division by zero.
    float u = static_cast<float>(i) / static_cast<float>(points.size() - 1);
    uint32_t a = batch.AddVertex(Vertex(p - side * half, {u, 0.0f}, packed, SpriteShape::Line));
    batch.AddVertex(Vertex(p + side * half, {u, 1.0f}, packed, SpriteShape::Line));
    if (i > 0) {
      // Joins the last pair of vertices to this one with two triangles; it relies on the second
      // vertex of a pair having the index right after the first.
      batch.AddTriangle(previous, previous + 1, a + 1);
      batch.AddTriangle(previous, a + 1, a);
    }
    previous = a;
  }
}

void FrameBuilder::AddParticles(const ParticleSystem& system) {
  const GameObject& go = system.gameObject();
  const Transform* parent = go.transform().Parent();
  bool confetti =
      Contains(go.Name(), "confetti") || (parent && Contains(parent->gameObject().Name(), "confetti"));
  const std::vector<Particle>& particles = system.Particles();
  for (size_t i = 0; i < particles.size(); ++i) {
    const Particle& p = particles[i];
    if (!(p.color.a > 0.0f) || !(p.size > 0.0f)) continue;
    Vector3 c = system.WorldPosition(p);
    float half = p.size * 0.5f;
    uint32_t color = SpriteVertex::Pack(p.color);
    if (confetti) {
      // Paper strips tumbling: each turns at its own speed from its own start angle.
      float seed = Hash01(i * 7919u + 17u);
      // Age times lifetime gives elapsed time. A seed of 0.5 starts at half a turn and spins at 7
      // radians per unit of time.
      float angle = seed * 6.2831853f + p.NormalizedAge() * p.startLifetime * (4.0f + 6.0f * seed);
      float flip =
          0.35f + 0.65f * std::fabs(std::cos(p.NormalizedAge() * p.startLifetime * (3.0f + 5.0f * seed)));
      // Both axes stay in the camera's plane; the tumble is suggested by flip, which varies the
      // strip's height between 0.35 and 1 of its full value and so never closes it.
      Vector3 a = (_right * std::cos(angle) + _up * std::sin(angle)) * half;
      Vector3 b = (_up * std::cos(angle) - _right * std::sin(angle)) * (half * 0.55f * flip);
      AddQuad(_frame.effects, c, a, b, color, SpriteShape::Solid);
    } else {
      AddQuad(_frame.effects, c, _right * half, _up * half, color, SpriteShape::Ellipse);
    }
  }
}

bool FrameBuilder::ToPixels(Vector3 world, bool overlay, Vector2& pixel) const {
  if (overlay) {
    pixel = Vector2(world.x, world.y);
    return true;
  }
  Vector4 clip = _frame.viewProjection * Vector4(world, 1.0f);
  // A point at or behind the camera plane has no usable projection; pixel is left unwritten, so
  // callers must check the result.
  if (clip.w <= 1e-6f) return false;
  const ClipRect& v = _frame.viewport;
  // Maps -1..1 onto the viewport: with x = 100 and width 800, a projected 0.5 lands at 100 + 0.75
  // * 800 = 700.
  pixel = Vector2(static_cast<float>(v.x) + (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(v.width),
                  static_cast<float>(v.y) + (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(v.height));
  return true;
}

bool FrameBuilder::MaskClip(const Graphic& graphic, bool overlay, ClipRect& clip) const {
  // False means no mask applies and leaves clip unwritten, so the caller must not use it.
  if (!graphic.Maskable()) return false;
  bool any = false;
  float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
  for (const Transform* t = &graphic.transform(); t != nullptr; t = t->Parent()) {
    for (const auto& component : t->gameObject().Components()) {
      auto* mask = dynamic_cast<const RectMask*>(component.get());
      if (!mask || !mask->IsActiveAndEnabled()) continue;
      const RectTransform* area = mask->rectTransform();
      if (!area) continue;
      // Starts inverted so that the first corner sets the bounds. If no corner projects they stay
      // inverted and the final size is clamped to zero; the limits are small enough that their
      // difference still fits an int.
      float mx0 = 1e9f, my0 = 1e9f, mx1 = -1e9f, my1 = -1e9f;
      for (const Vector3& corner : area->GetWorldCorners()) {
        Vector2 p;
        if (!ToPixels(corner, overlay, p)) continue;
        mx0 = std::min(mx0, p.x);
        my0 = std::min(my0, p.y);
        mx1 = std::max(mx1, p.x);
        my1 = std::max(my1, p.y);
      }
      // Nested masks intersect: 0..100 inside 60..200 leaves 60..100.
      x0 = std::max(x0, mx0);
      y0 = std::max(y0, my0);
      x1 = std::min(x1, mx1);
      y1 = std::min(y1, my1);
      any = true;
    }
  }
  if (!any) return false;
  // Rounds outwards so partly covered pixels are kept: 10.4..20.2 becomes 10..21, a width of 11.
  int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
  int ix1 = static_cast<int>(std::ceil(x1)), iy1 = static_cast<int>(std::ceil(y1));
  clip = {ix0, iy0, std::max(ix1 - ix0, 0), std::max(iy1 - iy0, 0)};
  return true;
}

void FrameBuilder::AddCanvases() {
  _canvases.Collect(_roots);
  _worldLayers.clear();
  for (const CanvasLayers::Layer* layer : _canvases.Ordered()) {
    // The root canvas decides the mode, so a nested canvas follows it, while the depth below comes
    // from the nested canvas's own position.
    Canvas& root = layer->canvas->RootCanvas();
    if (root.RenderMode() == RenderMode::ScreenSpaceOverlay) continue;
    if (!_frame.hasCamera) continue;
    float depth = Vector3::Dot(layer->canvas->transform().Position() - _frame.cameraPosition, _forward);
    _worldLayers.emplace_back(depth, layer);
  }
  std::sort(_worldLayers.begin(), _worldLayers.end(), [](const auto& a, const auto& b) {
    // Equal depths fall back to the layer index, because std::sort may otherwise reorder ties
    // between frames.
    return a.first != b.first ? a.first > b.first : a.second->index < b.second->index;
  });
  ClipRect clip;
  for (const auto& [depth, layer] : _worldLayers) {
    if (depth <= 0.0f) continue;  // behind the camera
    for (Graphic* graphic : layer->graphics) {
      // These graphics join the batch after the lines and particles from Visit. The clip is set
      // anew for each graphic, so one mask does not carry over to the next.
      _frame.effects.SetClip(MaskClip(*graphic, false, clip) ? &clip : nullptr);
      _ui.Emit(*graphic, _frame.effects, _font);
    }
  }
  _frame.effects.SetClip(nullptr);
  // Overlay layers keep the collected order, with no depth sort, and need no camera since their
  // corners are already in pixels.
  for (const CanvasLayers::Layer* layer : _canvases.Ordered()) {
    if (layer->canvas->RootCanvas().RenderMode() != RenderMode::ScreenSpaceOverlay) continue;
    for (Graphic* graphic : layer->graphics) {
      _frame.overlay.SetClip(MaskClip(*graphic, true, clip) ? &clip : nullptr);
      _ui.Emit(*graphic, _frame.overlay, _font);
    }
  }
  _frame.overlay.SetClip(nullptr);
}

}  // namespace Engine
