#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/SpriteBatch.h"
#include "engine/scene3d/Mesh.h"
#include "engine/scene3d/RenderSettings.h"

namespace Engine {

// One lit mesh to draw.
struct MeshDraw {
  std::shared_ptr<Mesh> mesh;
  Matrix4x4 model;
  Matrix4x4 normalMatrix;  // inverse transpose of the model's upper 3x3 (in the upper 3x3)
  Color color;
  float depth = 0.0f;  // distance in front of the camera (transparent draws are sorted by it)
};

// Everything one frame draws, in the order it is drawn: the sky (or the clear colour), the opaque
// meshes, the ground layer (blob shadows, splash decals), the transparent meshes far to near, the
// effects (lines, particles, world-space canvases), and the screen-space UI canvases. Made by
// FrameBuilder without any graphics API, drawn by the platform's GL renderer.
struct RenderFrame {
  int width = 0;  // framebuffer pixels
  int height = 0;
  ClipRect viewport;  // the camera's pixel rect
  bool hasCamera = false;

  Matrix4x4 viewProjection = Matrix4x4::Identity();
  Vector3 cameraPosition;
  bool drawSky = true;
  SkyGradient sky;
  Color clearColor;

  Vector3 lightDirection;  // the way the light travels (unit)
  Color lightColor;
  Color ambient;

  std::vector<MeshDraw> opaque;
  std::vector<MeshDraw> transparent;
  SpriteBatch ground;
  SpriteBatch effects;

  Matrix4x4 overlayProjection = Matrix4x4::Identity();  // screen pixels to clip space
  SpriteBatch overlay;
};

}  // namespace Engine
