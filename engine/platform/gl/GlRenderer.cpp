/*
 * Paints a frame in a fixed order: font rows are uploaded, the target is cleared, then come the
 * sky, opaque meshes, ground sprites, transparent meshes, effects and the overlay. Init links the
 * three programs and creates the streams and the font texture; until it succeeds, Draw returns at
 * once. Mesh buffers are made lazily while drawing and cached by mesh address, with a weak
 * reference to tell a live mesh from a dead one. GL state carries over from one step to the next,
 * so Draw sets depth, blending and culling before the passes that rely on them. With multisampling
 * on, the passes go to an offscreen target that is resolved into the window at the end.
 */
#include "engine/platform/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/log/Debug.h"
#include "engine/platform/gl/GlShaders.h"

namespace Engine {

namespace {

// Returns 0 on failure, which GL never uses as a shader name, so Link can test the result
// directly. The log goes to error only when the caller passed a string for it.
unsigned Compile(GLenum type, const char* source, std::string* error) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {0};
    glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
    if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

void SetMatrix3(int location, const Matrix4x4& m) {
  // The source is column-major, so skipping elements 3, 7 and 11 drops the fourth row, and
  // stopping at 10 drops the translation column. What remains is the upper-left 3x3 part.
  const float n[9] = {m.m[0], m.m[1], m.m[2], m.m[4], m.m[5], m.m[6], m.m[8], m.m[9], m.m[10]};
  glUniformMatrix3fv(location, 1, GL_FALSE, n);
}

void SetColor3(int location, const Color& c) {
  glUniform3f(location, c.r, c.g, c.b);
}

// Grows a buffer to hold `bytes` (with room to spare, so growth is rare) and writes the data.
void WriteBuffer(GLenum target, GLuint buffer, const void* data, size_t bytes, size_t& capacity) {
  // For an index buffer the binding is stored in the current vertex array, so the caller must bind
  // the right one first or it would rewire another.
  glBindBuffer(target, buffer);
  if (bytes > capacity) {
    // Capacity counts bytes. With 1000 held, a request for 1200 allocates 2000, while a request
    // for 5000 allocates exactly 5000.
    capacity = std::max(bytes, capacity * 2);
    // Replaces the storage but keeps the buffer's name, so the attribute pointers recorded in
    // vertex arrays stay valid.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

GlRenderer::GlRenderer() = default;

// Makes no GL calls: the objects live until Shutdown, which has to run while the context is still
// current.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Link(Program& program, const char* vertex, const char* fragment, std::string* error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  // A shader attached to a program is only marked here and goes away with the program, so this is
  // right whether or not the link succeeded.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {0};
    glGetProgramInfoLog(id, sizeof(log) - 1, nullptr, log);
    if (error) *error = std::string("program: ") + log;
    glDeleteProgram(id);
    return false;
  }
  // Written only after a successful link, so a failed one leaves the caller's Program untouched.
  program.id = id;
  // A uniform that the program doesn't use gives location -1, which glUniform calls ignore. That
  // lets one Program struct serve three different shader pairs.
  auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
  program.viewProjection = at("uViewProjection");
  program.model = at("uModel");
  program.normalMatrix = at("uNormalMatrix");
  program.color = at("uColor");
  program.lightDirection = at("uLightDirection");
  program.lightColor = at("uLightColor");
  program.ambient = at("uAmbient");
  program.skyTop = at("uSkyTop");
  program.skyHorizon = at("uSkyHorizon");
  program.skyBottom = at("uSkyBottom");
  program.cameraPosition = at("uCameraPosition");
  program.font = at("uFont");
  return true;
}

void GlRenderer::CreateStream(Stream& stream) {
  glGenVertexArrays(1, &stream.vao);
  glGenBuffers(1, &stream.vertices);
  glGenBuffers(1, &stream.indices);
  glBindVertexArray(stream.vao);
  glBindBuffer(GL_ARRAY_BUFFER, stream.vertices);
  // The vertex array records this binding, so the buffer must stay bound until the vertex array is
  // unbound below.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream.indices);
  const GLsizei stride = sizeof(SpriteVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  // Normalized: colour bytes 0 to 255 reach the shader as 0.0 to 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SpriteVertex, shape)));
  glBindVertexArray(0);
}

bool GlRenderer::Init(std::string* error) {
  if (_ready) return true;
  if (!Link(_mesh, GlShaders::MeshVertex, GlShaders::MeshFragment, error) ||
      !Link(_sky, GlShaders::SkyVertex, GlShaders::SkyFragment, error) ||
      !Link(_sprite, GlShaders::SpriteVertex, GlShaders::SpriteFragment, error)) {
    // Removes the programs that did link, so a failed Init leaves nothing behind and can be tried
    // again.
    Shutdown();
    return false;
  }
  // The sky is drawn without vertex attributes; this vertex array has none enabled.
  glGenVertexArrays(1, &_emptyVao);
  CreateStream(_ground);
  CreateStream(_effects);
  CreateStream(_overlay);

  glGenTextures(1, &_fontTexture);
  glBindTexture(GL_TEXTURE_2D, _fontTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Font pixels are one byte each and rows are tightly packed; the default alignment of 4 would
  // expect padding for widths that aren't a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Only reserves the storage; UploadFont writes the rows as glyphs appear.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::Width, FontAtlas::Height, 0, GL_RED, GL_UNSIGNED_BYTE,
               nullptr);

  // GL keeps an error recorded until it is read, so one check here covers the calls above.
  GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(status) + " while setting up";
    Shutdown();
    return false;
  }
  _ready = true;
  return true;
}

// Leaves the names in the struct, so the entry has to be dropped from _meshes straight afterwards,
// as the callers do.
void GlRenderer::DeleteMesh(GpuMesh& mesh) {
  glDeleteVertexArrays(1, &mesh.vao);
  GLuint buffers[3] = {mesh.positions, mesh.normals, mesh.indices};
  glDeleteBuffers(3, buffers);
}

// Handles go back to zero after deletion, so a second call does no harm and Init can run again.
// The sample count is reset too: call SetSamples again after a new Init.
void GlRenderer::Shutdown() {
  DeleteMultisampleTarget();
  _samples = 0;
  for (auto& [key, mesh] : _meshes) DeleteMesh(mesh);
  _meshes.clear();
  for (Stream* s : {&_ground, &_effects, &_overlay}) {
    if (s->vao) glDeleteVertexArrays(1, &s->vao);
    GLuint buffers[2] = {s->vertices, s->indices};
    if (s->vertices) glDeleteBuffers(2, buffers);
    *s = Stream();
  }
  for (Program* p : {&_mesh, &_sky, &_sprite}) {
    if (p->id) glDeleteProgram(p->id);
    *p = Program();
  }
  if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
  if (_fontTexture) glDeleteTextures(1, &_fontTexture);
  _emptyVao = _fontTexture = 0;
  _ready = false;
}

// Finds or creates the buffers for a mesh and refreshes them when its version differs. The mesh
// must not be null. The returned pointer refers into _meshes: it survives later insertions but not
// the erasure of its entry.
GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
  auto it = _meshes.find(mesh.get());
  // A dead owner means the address now belongs to another mesh.
  if (it != _meshes.end() && it->second.owner.lock() != mesh) {
    DeleteMesh(it->second);
    _meshes.erase(it);
    it = _meshes.end();
  }
  if (it == _meshes.end()) {
    GpuMesh created;
    created.owner = mesh;
    created.version = mesh->Version() + 1;  // forces the first upload
    glGenVertexArrays(1, &created.vao);
    glGenBuffers(1, &created.positions);
    glGenBuffers(1, &created.normals);
    glGenBuffers(1, &created.indices);
    glBindVertexArray(created.vao);
    glBindBuffer(GL_ARRAY_BUFFER, created.positions);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, created.normals);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, created.indices);
    glBindVertexArray(0);
    it = _meshes.emplace(mesh.get(), created).first;
  }
  GpuMesh& gpu = it->second;
  if (gpu.version != mesh->Version()) {
    const auto& vertices = mesh->Vertices();
    const auto& normals = mesh->Normals();
    const auto& indices = mesh->Indices();
    // Positions and normals share one recorded capacity because they hold the same number of
    // bytes. The old value is copied before the first write raises it: if 1000 grows to 2000 for
    // the positions, the normals must still see 1000, or their buffer would not be enlarged.
    size_t normalCapacity = gpu.vertexCapacity;
    // Missing normals (a writer that filled only positions) draw as facing up.
    glBindVertexArray(gpu.vao);
    WriteBuffer(GL_ARRAY_BUFFER, gpu.positions, vertices.data(), vertices.size() * sizeof(Vector3),
                gpu.vertexCapacity);
    if (normals.size() == vertices.size()) {
      WriteBuffer(GL_ARRAY_BUFFER, gpu.normals, normals.data(), normals.size() * sizeof(Vector3),
                  normalCapacity);
    } else {
      std::vector<Vector3> up(vertices.size(), Vector3::Up());
      WriteBuffer(GL_ARRAY_BUFFER, gpu.normals, up.data(), up.size() * sizeof(Vector3), normalCapacity);
    }
    // Indices past the vertices would read outside the buffer: such a mesh is not drawn.
    bool valid = std::all_of(indices.begin(), indices.end(), [&](uint32_t i) { return i < vertices.size(); });
    WriteBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices, indices.data(), indices.size() * sizeof(uint32_t),
                gpu.indexCapacity);
    glBindVertexArray(0);
    // Cut down to whole triangles: 8 indices draw as 6. A count of 0 makes DrawMeshes skip the
    // mesh.
    gpu.indexCount = valid ? static_cast<int>(indices.size() - indices.size() % 3) : 0;
    // Recorded even for an invalid mesh, so its indices are not checked again until the mesh
    // changes.
    gpu.version = mesh->Version();
  }
  return &gpu;
}

void GlRenderer::DrawMeshes(const std::vector<MeshDraw>& draws, const RenderFrame& frame) {
  if (draws.empty()) return;
  // Must come before the uniforms, which apply to the program in use. Values shared by the whole
  // frame are set once, outside the loop.
  glUseProgram(_mesh.id);
  glUniformMatrix4fv(_mesh.viewProjection, 1, GL_FALSE, frame.viewProjection.m);
  glUniform3f(_mesh.lightDirection, frame.lightDirection.x, frame.lightDirection.y, frame.lightDirection.z);
  SetColor3(_mesh.lightColor, frame.lightColor);
  SetColor3(_mesh.ambient, frame.ambient);
  SetColor3(_mesh.skyTop, frame.sky.top);
  SetColor3(_mesh.skyBottom, frame.sky.bottom);
  glUniform3f(_mesh.cameraPosition, frame.cameraPosition.x, frame.cameraPosition.y, frame.cameraPosition.z);
  // Keeps the list's order. For transparent meshes, which don't write depth, that order decides
  // what blends over what.
  for (const MeshDraw& draw : draws) {
    GpuMesh* gpu = Upload(draw.mesh);
    if (!gpu || gpu->indexCount == 0) continue;
    glUniformMatrix4fv(_mesh.model, 1, GL_FALSE, draw.model.m);
    SetMatrix3(_mesh.normalMatrix, draw.normalMatrix);
    glUniform4f(_mesh.color, draw.color.r, draw.color.g, draw.color.b, draw.color.a);
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
  }
  glBindVertexArray(0);
}

void GlRenderer::DrawSprites(const SpriteBatch& batch, Stream& stream, const Matrix4x4& viewProjection) {
  if (batch.Empty()) return;
  glBindVertexArray(stream.vao);
  // The whole batch is uploaded once; the draws below then pick index ranges out of it, differing
  // only in range and clipping.
  WriteBuffer(GL_ARRAY_BUFFER, stream.vertices, batch.Vertices().data(),
              batch.Vertices().size() * sizeof(SpriteVertex), stream.vertexCapacity);
  WriteBuffer(GL_ELEMENT_ARRAY_BUFFER, stream.indices, batch.Indices().data(),
              batch.Indices().size() * sizeof(uint32_t), stream.indexCapacity);
  glUseProgram(_sprite.id);
  glUniformMatrix4fv(_sprite.viewProjection, 1, GL_FALSE, viewProjection.m);
  glUniform1i(_sprite.font, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _fontTexture);
  for (const SpriteDraw& draw : batch.Draws()) {
    if (draw.indexCount == 0) continue;
    if (draw.clipped) {
      // An empty clip shows nothing, and a negative size would be a GL error that leaves the
      // previous scissor box in force.
      if (draw.clip.width <= 0 || draw.clip.height <= 0) continue;
      glEnable(GL_SCISSOR_TEST);
      glScissor(draw.clip.x, draw.clip.y, draw.clip.width, draw.clip.height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // With an index buffer bound, the last argument is a byte offset: firstIndex 6 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(draw.firstIndex) * sizeof(uint32_t)));
  }
  // The scissor would also cut off later clears and the multisample resolve, so it is switched off
  // before returning.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

void GlRenderer::UploadFont(FontAtlas& font) {
  FontAtlas::Rows rows = font.TakeDirtyRows();
  // The end row is exclusive: rows 8 to 24 upload 16 rows, starting 8 * Width bytes into the
  // pixels.
  if (rows.end <= rows.first) return;
  glBindTexture(GL_TEXTURE_2D, _fontTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, FontAtlas::Width, rows.end - rows.first, GL_RED,
                  GL_UNSIGNED_BYTE,
                  font.Pixels().data() + static_cast<size_t>(rows.first) * FontAtlas::Width);
}

std::string GlRenderer::RendererName() const {
  const GLubyte* name = glGetString(GL_RENDERER);
  return name ? reinterpret_cast<const char*>(name) : "";
}

void GlRenderer::Finish() {
  glFinish();
}

void GlRenderer::SetSamples(int samples) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // Asking for 8 where the GL offers 4 gives 4; 1 or less gives 0, meaning off.
  const int wanted = samples > 1 ? std::min(samples, static_cast<int>(most)) : 0;
  if (wanted == _samples) return;
  // The old target has the wrong sample count. A new one is made by the next Draw that needs it.
  DeleteMultisampleTarget();
  _samples = wanted > 1 ? wanted : 0;
}

void GlRenderer::DeleteMultisampleTarget() {
  if (_msFramebuffer) glDeleteFramebuffers(1, &_msFramebuffer);
  GLuint buffers[2] = {_msColor, _msDepth};
  if (_msColor || _msDepth) glDeleteRenderbuffers(2, buffers);
  _msFramebuffer = _msColor = _msDepth = 0;
  _msWidth = _msHeight = 0;
}

// Expects _samples above 1 and a positive size, which Draw checks first. On true the target is
// left bound for drawing; on false the window's framebuffer is bound.
bool GlRenderer::BindMultisampleTarget(int width, int height) {
  if (_msFramebuffer && width == _msWidth && height == _msHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, _msFramebuffer);
    return true;
  }
  DeleteMultisampleTarget();
  glGenFramebuffers(1, &_msFramebuffer);
  glGenRenderbuffers(1, &_msColor);
  glGenRenderbuffers(1, &_msDepth);
  // Resolving a multisampled buffer needs the window's exact format: with or without alpha.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint alphaBits = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                        &alphaBits);
  glBindRenderbuffer(GL_RENDERBUFFER, _msColor);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, width,
                                   height);
  glBindRenderbuffer(GL_RENDERBUFFER, _msDepth);
  // Depth needs the same sample count as colour, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, _msFramebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msColor);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _msDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Debug::LogWarning("GlRenderer: no multisampled buffer with " + std::to_string(_samples) +
                      " samples here: drawing without multisampling");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DeleteMultisampleTarget();
    // Stops later frames from failing and logging again; another SetSamples call gives it a new
    // try.
    _samples = 0;
    return false;
  }
  _msWidth = width;
  _msHeight = height;
  return true;
}

void GlRenderer::Draw(const RenderFrame& frame, FontAtlas& font) {
  if (!_ready) return;
  ++_frames;
  UploadFont(font);
  // The last operand does work as well as testing: it binds the target, and runs only when the
  // earlier conditions hold.
  const bool multisampled =
      _samples > 1 && frame.width > 0 && frame.height > 0 && BindMultisampleTarget(frame.width, frame.height);

  glViewport(0, 0, frame.width, frame.height);
  // Clearing obeys both the scissor and the depth mask, so both are reset before glClear.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const Color clear = frame.drawSky ? frame.sky.horizon : frame.clearColor;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Alpha is blended apart from colour so that an opaque target stays opaque: 0.5 over 1.0 gives
  // 0.5 + 1.0 * 0.5 = 1.0. Using the colour factors for alpha would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  if (frame.hasCamera) {
    const ClipRect& v = frame.viewport;
    glViewport(v.x, v.y, v.width, v.height);
    if (frame.drawSky) {
      // Disabling the test also stops depth writes, so the sky never hides the meshes drawn after
      // it.
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      glDisable(GL_CULL_FACE);
      glUseProgram(_sky.id);
      SetColor3(_sky.skyTop, frame.sky.top);
      SetColor3(_sky.skyHorizon, frame.sky.horizon);
      SetColor3(_sky.skyBottom, frame.sky.bottom);
      glBindVertexArray(_emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      glBindVertexArray(0);
    }
    // Our triangles are clockwise seen from the front.
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawMeshes(frame.opaque, frame);

    glEnable(GL_BLEND);
    // Blended geometry is still hidden by opaque meshes, but leaves no depth of its own that would
    // block blended things drawn later behind it.
    glDepthMask(GL_FALSE);
    // Flat geometry shows from both sides; the transparent meshes that follow need culling back
    // on.
    glDisable(GL_CULL_FACE);
    DrawSprites(frame.ground, _ground, frame.viewProjection);
    glEnable(GL_CULL_FACE);
    DrawMeshes(frame.transparent, frame);
    glDisable(GL_CULL_FACE);
    DrawSprites(frame.effects, _effects, frame.viewProjection);
  }

  // The overlay covers the whole frame, not just the camera's viewport, and is drawn even without
  // a camera.
  glViewport(0, 0, frame.width, frame.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  DrawSprites(frame.overlay, _overlay, frame.overlayProjection);
  glDepthMask(GL_TRUE);

  if (multisampled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _msFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Resolving requires source and destination rectangles to match, so there is no scaling here.
    // Depth is not copied.
    glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // Leaves the window bound for reading as well, since glReadPixels fails on a multisampled
    // framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // Every few seconds, free the buffers of meshes that no longer exist.
  if (_frames % 300 == 0) {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
      // Upload notices a dead mesh only when its address is used again; this sweep catches the
      // rest.
      if (it->second.owner.expired()) {
        DeleteMesh(it->second);
        it = _meshes.erase(it);
      } else {
        ++it;
      }
    }
  }
}

void GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
  // A negative size counts as 0 and gives an empty result; 2 by 3 pixels give 24 bytes.
  rgba.assign(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4, 0);
  if (rgba.empty()) return;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's rows start at the bottom.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> swap(row);
  // Swaps rows from the outside in: with 5 rows, 0 trades with 4 and 1 with 3, while row 2 stays
  // in place.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
    uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
}

}  // namespace Engine
