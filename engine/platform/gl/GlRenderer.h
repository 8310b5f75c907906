#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

// Draws RenderFrames with OpenGL ES 3.0 (the same calls and shaders serve WebGL2). Needs a current
// context for every call. Meshes are uploaded once and again only when their version changes; the
// flat geometry streams through buffers that keep their size, and the font atlas uploads only the
// rows that gained glyphs, so a steady frame allocates nothing.
class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders and creates the buffers and the font texture. False (with the reason) when
  // the context cannot run them.
  bool Init(std::string* error);
  bool Initialized() const { return _ready; }
  // The context's GL_RENDERER string (empty without a context).
  std::string RendererName() const;
  // Draws into a multisampled buffer with this many samples (clamped to what the GL offers) and
  // resolves it into the window's; 0 or 1 draws into the window's directly. Needs Init first.
  void SetSamples(int samples);
  int Samples() const { return _samples; }
  // Waits until the GL has carried out every call so far (timing only: a frame never needs it).
  void Finish();
  void Draw(const RenderFrame& frame, FontAtlas& font);
  // The framebuffer's pixels, RGBA, top row first (read before the buffers are swapped).
  void ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;
  // Deletes the GL objects; the context must still be current.
  void Shutdown();

 private:
  struct Program {
    unsigned id = 0;
    int viewProjection = -1, model = -1, normalMatrix = -1, color = -1, lightDirection = -1, lightColor = -1,
        ambient = -1, skyTop = -1, skyHorizon = -1, skyBottom = -1, cameraPosition = -1, font = -1;
  };
  struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    uint64_t version = 0;
    unsigned vao = 0, positions = 0, normals = 0, indices = 0;
    size_t vertexCapacity = 0, indexCapacity = 0;
    int indexCount = 0;
  };
  struct Stream {
    unsigned vao = 0, vertices = 0, indices = 0;
    size_t vertexCapacity = 0, indexCapacity = 0;
  };

  bool Link(Program& program, const char* vertex, const char* fragment, std::string* error);
  GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
  void DrawMeshes(const std::vector<MeshDraw>& draws, const RenderFrame& frame);
  void DrawSprites(const SpriteBatch& batch, Stream& stream, const Matrix4x4& viewProjection);
  void UploadFont(FontAtlas& font);
  void CreateStream(Stream& stream);
  void DeleteMesh(GpuMesh& mesh);
  // Binds the multisampled target at the frame's size, made on first use and on a new size.
  bool BindMultisampleTarget(int width, int height);
  void DeleteMultisampleTarget();

  bool _ready = false;
  Program _mesh, _sky, _sprite;
  unsigned _emptyVao = 0;
  unsigned _fontTexture = 0;
  Stream _ground, _effects, _overlay;
  std::unordered_map<const Mesh*, GpuMesh> _meshes;
  uint64_t _frames = 0;
  int _samples = 0;
  unsigned _msFramebuffer = 0, _msColor = 0, _msDepth = 0;
  int _msWidth = 0, _msHeight = 0;
};

}  // namespace Engine
