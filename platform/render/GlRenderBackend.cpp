#include "platform/render/GlRenderBackend.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlResources.hpp"

namespace Platform {

namespace {

GLint At(GLuint program, const char* name) {
  return glGetUniformLocation(program, name);
}

void SetMatrix(GLuint program, const char* name, const Matrix4x4& m) {
  glUniformMatrix4fv(At(program, name), 1, GL_FALSE, glm::value_ptr(m));
}
void SetVector(GLuint program, const char* name, const Vector3& v) {
  glUniform3f(At(program, name), v.x, v.y, v.z);
}
void SetColor(GLuint program, const char* name, const Color& c) {
  glUniform3f(At(program, name), c.r, c.g, c.b);
}

// What every pass of one frame reads and adds to.
struct Pass {
  GlResources& gl;
  FrameStats& stats;
  const RenderFrame& frame;
};

// The camera's viewport in whole screen pixels.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

PixelRect ViewportOf(const SceneView& v) {
  return {static_cast<int>(v.viewport.x), static_cast<int>(v.viewport.y),
          static_cast<int>(v.viewport.width), static_cast<int>(v.viewport.height)};
}

// Draws into the camera's viewport only (the clear covers the whole window).
void UseViewport(const PixelRect& p) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(p.x, p.y, p.width, p.height);
  glViewport(p.x, p.y, p.width, p.height);
}

// The whole window: the camera's solid colour (black without a camera), or
// only depth, or nothing, as its clear mode says. A sky box clears to black
// here; DrawSky paints the viewport over it.
void ClearWindow(const SceneView& v, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  if (v.hasCamera && v.clearMode != ClearMode::Skybox)
    glClearColor(v.background.r, v.background.g, v.background.b, 1);
  if (!v.hasCamera || v.clearMode == ClearMode::SolidColor || v.clearMode == ClearMode::Skybox) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (v.clearMode == ClearMode::Depth) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
}

// The sky gradient: one full-screen triangle at the far plane.
void DrawSky(Pass& p, const Matrix4x4& viewProjection) {
  const SceneView& v = p.frame.view;
  const GLuint sky = p.gl.sky;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(sky);
  glBindVertexArray(p.gl.emptyVao);
  SetMatrix(sky, "u_inverseViewProjection", glm::inverse(viewProjection));
  SetVector(sky, "u_cameraPosition", v.cameraPosition);
  SetColor(sky, "u_top", v.skyTop);
  SetColor(sky, "u_horizon", v.skyHorizon);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++p.stats.drawCalls;
  p.stats.triangles += 1;
}

// Every instance of the frame in one upload; batches are ranges of it.
void UploadInstances(GlResources& gl, const std::vector<MeshInstance>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, gl.instanceBuffer);
  const size_t bytes = instances.size() * sizeof(MeshInstance);
  if (bytes > gl.instanceCapacity) gl.instanceCapacity = bytes * 2;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl.instanceCapacity), nullptr,
               GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

// A range of one batch's instances: one instanced draw, or one draw per
// instance when the frame asks for it (`each` takes the model matrix and
// colour as uniforms).
void DrawRange(Pass& p, const MeshBatch& batch, int first, int count, const GlMeshSet& meshes,
               GLuint instanced, GLuint each) {
  if (count <= 0) return;
  const GlMesh& mesh = meshes[static_cast<size_t>(batch.shape)];
  glBindVertexArray(mesh.vao);
  p.gl.BindInstances(first);
  if (p.frame.drawEachObject) {
    glUseProgram(each);
    const GLint model = At(each, "u_model"), color = At(each, "u_color");
    for (int i = first; i < first + count; ++i) {
      const MeshInstance& instance = p.frame.instances[static_cast<size_t>(i)];
      glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(instance.world));
      glUniform4fv(color, 1, glm::value_ptr(instance.color));
      glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
      ++p.stats.drawCalls;
    }
  } else {
    glUseProgram(instanced);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++p.stats.drawCalls;
  }
  p.stats.triangles += mesh.indexCount / 3 * count;
}

// Depth only, seen from the sun, into `framebuffer` (cleared first unless
// `clear` is false).
void BeginShadowDepth(GLuint framebuffer, bool clear) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, GlRenderBackend::kShadowMapSize, GlRenderBackend::kShadowMapSize);
  if (clear) glClear(GL_DEPTH_BUFFER_BIT);
}

void DrawShadowRange(Pass& p, const MeshBatch& batch, int first, int count) {
  DrawRange(p, batch, first, count, p.gl.shadowMeshes, p.gl.depth, p.gl.depthEach);
  p.stats.shadowCasters += std::max(count, 0);
}

// The shadow casters' depth, seen from the sun (welded meshes, depth only).
// The standing casters' depth is kept in its own map between frames and
// copied into this frame's, the moving casters drawn on top; while the
// camera moves every frame, all casters go straight into this frame's map.
// Returns the texture the lit pass looks up. Leaves the window's
// framebuffer bound and the scissor test off; the caller sets its viewport
// again.
GLuint DrawShadowPass(Pass& p, StaticShadowCache& cache) {
  const SceneView& v = p.frame.view;
  const bool moving = v.shadowQuality == ShadowQuality::Full;
  const ShadowDraw how = cache.Decide(v.shadow.staticKey());
  p.stats.staticShadowDrawn = how != ShadowDraw::Kept;
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  for (GLuint program : {p.gl.depth, p.gl.depthEach}) {
    glUseProgram(program);
    SetMatrix(program, "u_lightViewProjection", v.shadow.sunViewProjection());
  }
  GLuint map = p.gl.shadowTexture;
  if (how == ShadowDraw::Whole) {
    BeginShadowDepth(p.gl.shadowFramebuffer, true);
    for (const MeshBatch& b : p.frame.batches) {
      if (!b.castsShadow) continue;
      if (moving) {
        DrawShadowRange(p, b, b.first, b.count);
      } else {
        DrawShadowRange(p, b, b.firstStatic(), b.staticCount());
      }
    }
  } else {
    if (how == ShadowDraw::KeepNew) {
      BeginShadowDepth(p.gl.staticShadowFramebuffer, true);
      for (const MeshBatch& b : p.frame.batches)
        if (b.castsShadow) DrawShadowRange(p, b, b.firstStatic(), b.staticCount());
    }
    bool anyMoving = false;
    for (const MeshBatch& b : p.frame.batches)
      anyMoving = anyMoving || (b.castsShadow && b.moving() > 0);
    if (moving && anyMoving) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, p.gl.staticShadowFramebuffer);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, p.gl.shadowFramebuffer);
      const int n = GlRenderBackend::kShadowMapSize;
      glBlitFramebuffer(0, 0, n, n, 0, 0, n, n, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
      BeginShadowDepth(p.gl.shadowFramebuffer, false);
      for (const MeshBatch& b : p.frame.batches) {
        if (!b.castsShadow) continue;
        DrawShadowRange(p, b, b.first, b.moving());
      }
    } else {
      map = p.gl.staticShadowTexture;
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return map;
}

// The lit shader's fog curve (see kLitFragment) for the frame's fog:
// linear fog is the clamped line alone, exponential fog exp(-density d) =
// exp2(-density log2(e) d), squared exp(-(density d)^2); no fog keeps 1.
Vector4 FogCurve(const FogParameters& fog) {
  constexpr float kLog2e = 1.44269504f;
  if (!fog.enabled) return {0, 1, 0, 0};
  switch (fog.mode) {
    case FogMode::Linear:
      // An empty band is a step at the end: all fog past it, none before.
      if (fog.end <= fog.start) return {-1e6f, fog.end * 1e6f, 0, 0};
      return {-1 / (fog.end - fog.start), fog.end / (fog.end - fog.start), 0, 0};
    case FogMode::Exponential:
      return {0, 1, -fog.density * kLog2e, 0};
    case FogMode::ExponentialSquared:
      return {0, 1, 0, -fog.density * fog.density * kLog2e};
    default:
      return {0, 1, 0, 0};
  }
}

// The camera, the sun, the sky/ground ambient, the fog and the shadow map,
// into both lit programs; binds the shadow map to texture unit 1.
void PrepareLighting(Pass& p, const Matrix4x4& viewProjection, GLuint shadowMap) {
  const SceneView& v = p.frame.view;
  // Clip space (-1 to 1) to the map's texture space (0 to 1), once here
  // rather than for every pixel.
  const Matrix4x4 toTexture =
      glm::scale(glm::translate(Matrix4x4(1.0f), Vector3(0.5f)), Vector3(0.5f));
  const Matrix4x4 shadowMatrix = toTexture * v.shadow.sunViewProjection();
  const Vector4 fogCurve = FogCurve(v.fog);
  for (GLuint program : {p.gl.lit, p.gl.litEach}) {
    glUseProgram(program);
    SetMatrix(program, "u_viewProjection", viewProjection);
    SetMatrix(program, "u_shadowMatrix", shadowMatrix);
    SetVector(program, "u_sunDirection", glm::normalize(v.sunDirection));
    SetColor(program, "u_sunColor", v.sunColor);
    SetColor(program, "u_ambientSky", v.ambientSky);
    SetColor(program, "u_ambientGround", v.ambientGround);
    SetVector(program, "u_cameraPosition", v.cameraPosition);
    SetColor(program, "u_fogColor", v.fog.color);
    glUniform4fv(At(program, "u_fogCurve"), 1, glm::value_ptr(fogCurve));
    glUniform1i(At(program, "u_shadows"), shadowMap ? 1 : 0);
    glUniform1i(At(program, "u_shadowMap"), 1);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap ? shadowMap : p.gl.shadowTexture);
  glActiveTexture(GL_TEXTURE0);
}

// The batch's instances in view (the others are there for the shadow map).
void DrawLitBatch(Pass& p, const MeshBatch& batch) {
  DrawRange(p, batch, batch.firstInView(), batch.inView(), p.gl.meshes, p.gl.lit, p.gl.litEach);
  ++p.stats.batches;
  p.stats.instances += batch.inView();
}

// The opaque batches: depth tested and written, back faces culled. The
// renderer sorts them before the transparent ones.
void DrawOpaquePass(Pass& p) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  for (const MeshBatch& batch : p.frame.batches)
    if (!batch.transparent) DrawLitBatch(p, batch);
}

// The transparent batches (the tornado's funnel, glass): blended over what
// the opaque pass left, depth tested but not written, so a band behind
// another still shows through it.
void DrawBlendedPass(Pass& p) {
  bool blending = false;
  for (const MeshBatch& batch : p.frame.batches) {
    if (!batch.transparent) continue;
    if (!blending) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      blending = true;
    }
    DrawLitBatch(p, batch);
  }
}

// A streamed list of sprite triangles with the font (or the blank texel) on
// unit 0; the caller sets blending and depth.
void DrawSprites(Pass& p, const std::vector<SpriteVertex>& list, const Matrix4x4& matrix) {
  if (list.empty()) return;
  GlResources& gl = p.gl;
  glBindVertexArray(gl.spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, gl.spriteBuffer);
  const size_t bytes = list.size() * sizeof(SpriteVertex);
  if (bytes > gl.spriteCapacity) gl.spriteCapacity = bytes * 2;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl.spriteCapacity), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.data());
  glUseProgram(gl.sprite);
  SetMatrix(gl.sprite, "u_matrix", matrix);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, p.frame.font && gl.fontTexture ? gl.fontTexture : gl.blankTexture);
  glUniform1i(At(gl.sprite, "u_font"), 0);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.size()));
  ++p.stats.drawCalls;
  p.stats.triangles += static_cast<int>(list.size() / 3);
}

// Particles and trails, blended and depth tested against the scene; then the
// world's labels on top of it (no depth test), neither writing depth.
void DrawEffectsAndWorldText(Pass& p, const Matrix4x4& viewProjection) {
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawSprites(p, p.frame.effects, viewProjection);
  glDisable(GL_DEPTH_TEST);
  DrawSprites(p, p.frame.worldText, viewProjection);
}

// Everything seen through the camera, inside its viewport.
void DrawScene(Pass& p, StaticShadowCache& cache) {
  const SceneView& v = p.frame.view;
  const PixelRect viewport = ViewportOf(v);
  const Matrix4x4 viewProjection = v.projection * v.view;
  UseViewport(viewport);
  if (v.clearMode == ClearMode::Skybox) DrawSky(p, viewProjection);
  UploadInstances(p.gl, p.frame.instances);
  GLuint shadowMap = 0;
  if (v.shadows && v.shadowQuality != ShadowQuality::Blob) {
    shadowMap = DrawShadowPass(p, cache);
    UseViewport(viewport);
  } else {
    cache.Forget();
  }
  PrepareLighting(p, viewProjection, shadowMap);
  DrawOpaquePass(p);
  DrawBlendedPass(p);
  DrawEffectsAndWorldText(p, viewProjection);
  glDisable(GL_SCISSOR_TEST);
}

// The canvases and the overlay, in screen pixels over the whole window.
void DrawInterface(Pass& p, int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const Matrix4x4 pixels =
      glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
  DrawSprites(p, p.frame.interface, pixels);
}

}  // namespace

GlRenderBackend::GlRenderBackend() : gl_(std::make_unique<GlResources>()) {}
GlRenderBackend::~GlRenderBackend() = default;

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(std::string& error) {
  const int version = epoxy_gl_version();
  if (version < 33) {
    error = "OpenGL 3.3 is needed, this context offers " + std::to_string(version / 10) + "." +
            std::to_string(version % 10);
    return nullptr;
  }
  std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend());
  if (!backend->gl_->Create(kShadowMapSize, error)) return nullptr;
  return backend;
}

void GlRenderBackend::Draw(const RenderFrame& frame) {
  stats_ = FrameStats{};
  width_ = frame.screenWidth;
  height_ = frame.screenHeight;
  Pass pass{*gl_, stats_, frame};

  ClearWindow(frame.view, width_, height_);
  if (frame.font) gl_->UploadFont(*frame.font);
  const PixelRect viewport = ViewportOf(frame.view);
  if (frame.view.hasCamera && viewport.width > 0 && viewport.height > 0)
    DrawScene(pass, shadowCache_);
  DrawInterface(pass, width_, height_);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);

  stats_.meshObjects = frame.meshObjects;
  stats_.particles = frame.particles;
  stats_.trails = frame.trails;
  stats_.worldTexts = frame.worldTexts;
  stats_.interfaceItems = frame.interfaceItems;
}

bool GlRenderBackend::ReadPixels(PixelImage& image, std::string& error) {
  if (width_ <= 0 || height_ <= 0) {
    error = "nothing has been drawn yet";
    return false;
  }
  image.width = width_;
  image.height = height_;
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  if (glGetError() != GL_NO_ERROR) {
    error = "reading the frame's pixels failed";
    return false;
  }
  image.rgba.resize(bottomUp.size());
  for (int y = 0; y < height_; ++y) {
    std::copy_n(bottomUp.data() + static_cast<size_t>(height_ - 1 - y) * row, row,
                image.rgba.data() + static_cast<size_t>(y) * row);
  }
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the window is opaque
  return true;
}

}  // namespace Platform
