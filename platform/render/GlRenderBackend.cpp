#include "platform/render/GlRenderBackend.hpp"

#include <epoxy/gl.h>

#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/FontAtlas.hpp"
#include "platform/render/MeshGeometry.hpp"

namespace Platform {

namespace {

constexpr int kShapeCount = kMeshShapeCount;

const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
#ifdef EACH_OBJECT
uniform mat4 u_model;
uniform vec4 u_color;
#else
layout(location = 2) in mat4 a_model;
layout(location = 6) in vec4 a_color;
#endif
uniform mat4 u_viewProjection;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
out vec3 v_world;
out vec4 v_ambient;  // the colour lit by the sky and the ground, and its alpha
out vec3 v_sun;      // what the sun adds where it is not shadowed
void main() {
#ifdef EACH_OBJECT
  mat4 model = u_model;
  vec4 color = u_color;
#else
  mat4 model = a_model;
  vec4 color = a_color;
#endif
  vec4 world = model * vec4(a_position, 1.0);
  v_world = world.xyz;
  // Flat colours light per vertex: faces are flat, and a software renderer
  // shades far fewer vertices than pixels.
  vec3 n = normalize(mat3(model) * a_normal);
  v_ambient = vec4(color.rgb * mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5), color.a);
  v_sun = color.rgb * u_sunColor * max(dot(n, -u_sunDirection), 0.0);
  gl_Position = u_viewProjection * world;
}
)";

const char* kLitFragment = R"(
in vec3 v_world;
in vec4 v_ambient;
in vec3 v_sun;
uniform mat4 u_lightViewProjection;
uniform vec3 u_cameraPosition;
uniform int u_fogMode;
uniform vec3 u_fogColor;
uniform vec3 u_fogParameters;  // density, start, end
uniform int u_shadows;
uniform sampler2DShadow u_shadowMap;
out vec4 o_color;

float Sunlit() {
  if (u_shadows == 0) return 1.0;
  // Few varyings keep a software renderer's triangle setup cheap, so the
  // shadow-map position is worked out here.
  vec4 light = u_lightViewProjection * vec4(v_world, 1.0);
  vec3 p = light.xyz / light.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  // One filtered lookup: the comparison is blended over four texels.
  return texture(u_shadowMap, vec3(p.xy, p.z - 0.0015));
}

float FogFactor(float d) {
  float density = u_fogParameters.x, start = u_fogParameters.y, end = u_fogParameters.z;
  if (u_fogMode == 1) {
    if (end <= start) return d < end ? 1.0 : 0.0;
    return clamp((end - d) / (end - start), 0.0, 1.0);
  }
  if (u_fogMode == 2) return clamp(exp(-density * d), 0.0, 1.0);
  if (u_fogMode == 3) { float k = density * d; return clamp(exp(-k * k), 0.0, 1.0); }
  return 1.0;
}

void main() {
  vec3 lit = v_ambient.rgb + v_sun * Sunlit();
  float f = FogFactor(length(v_world - u_cameraPosition));
  o_color = vec4(mix(u_fogColor, lit, f), v_ambient.a);
}
)";

const char* kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
#ifdef EACH_OBJECT
uniform mat4 u_model;
#else
layout(location = 2) in mat4 a_model;
#endif
uniform mat4 u_lightViewProjection;
void main() {
#ifdef EACH_OBJECT
  gl_Position = u_lightViewProjection * u_model * vec4(a_position, 1.0);
#else
  gl_Position = u_lightViewProjection * a_model * vec4(a_position, 1.0);
#endif
}
)";

const char* kDepthFragment = R"(
void main() {}
)";

const char* kSkyVertex = R"(
out vec2 v_ndc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverseViewProjection;
uniform vec3 u_cameraPosition;
uniform vec3 u_top;
uniform vec3 u_horizon;
out vec4 o_color;
void main() {
  vec4 far = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - u_cameraPosition);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 below = u_horizon * 0.85;
  vec3 color = dir.y >= 0.0 ? mix(u_horizon, u_top, sqrt(up)) : mix(u_horizon, below, clamp(-dir.y * 4.0, 0.0, 1.0));
  o_color = vec4(color, 1.0);
}
)";

const char* kSpriteVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_fill;
uniform mat4 u_matrix;
out vec2 v_uv;
out vec4 v_color;
flat out int v_fill;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_fill = int(a_fill + 0.5);
  gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

const char* kSpriteFragment = R"(
in vec2 v_uv;
in vec4 v_color;
flat in int v_fill;
uniform sampler2D u_font;
out vec4 o_color;
void main() {
  float a = 1.0;
  if (v_fill == 1) {
    float r = length(v_uv - 0.5) * 2.0;
    float w = max(fwidth(r), 1e-4);
    a = 1.0 - smoothstep(1.0 - w, 1.0, r);
  } else if (v_fill == 2) {
    a = texture(u_font, v_uv).r;
  } else if (v_fill == 3) {
    float r = length(v_uv - 0.5) * 2.0;
    a = clamp(1.0 - r * r, 0.0, 1.0);
  }
  o_color = vec4(v_color.rgb, v_color.a * a);
  if (o_color.a <= 0.004) discard;
}
)";

GLuint Compile(GLenum kind, const char* body, const char* defines, std::string& error) {
  const std::string source = std::string("#version 330 core\n") + defines + body;
  const char* text = source.c_str();
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("a shader did not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(const char* vertex, const char* fragment, const char* defines, std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, defines, error);
  if (!vs) return 0;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, defines, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("a shader program did not link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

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

const void* Offset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

}  // namespace

namespace {

struct Mesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
};

// A mesh's buffers and vertex layout, with the instance attributes (a matrix
// of four columns and a colour) read from `instanceBuffer`.
Mesh Upload(const MeshGeometry& geometry, GLuint instanceBuffer) {
  Mesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(geometry.vertices().size() * sizeof(MeshVertex)),
               geometry.vertices().data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(sizeof(Vector3)));
  glGenBuffers(1, &m.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(geometry.indices().size() * sizeof(uint32_t)),
               geometry.indices().data(), GL_STATIC_DRAW);
  m.indexCount = static_cast<GLsizei>(geometry.indices().size());
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  for (GLuint a = 2; a <= 6; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  return m;
}

}  // namespace

struct GlRenderBackend::Resources {
  // The lit meshes, and their welded copies for the depth-only shadow pass.
  std::array<Mesh, kShapeCount> meshes{};
  std::array<Mesh, kShapeCount> shadowMeshes{};
  GLuint instanceBuffer = 0;
  size_t instanceCapacity = 0;
  GLuint spriteVao = 0, spriteBuffer = 0, emptyVao = 0;
  size_t spriteCapacity = 0;
  GLuint lit = 0, litEach = 0, depth = 0, depthEach = 0, sky = 0, sprite = 0;
  GLuint shadowFramebuffer = 0, shadowTexture = 0;
  GLuint fontTexture = 0, blankTexture = 0;
  const FontAtlas* uploadedFont = nullptr;

  ~Resources() {
    for (auto* set : {&meshes, &shadowMeshes}) {
      for (Mesh& m : *set) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
      }
    }
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &spriteVao);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteBuffers(1, &spriteBuffer);
    for (GLuint p : {lit, litEach, depth, depthEach, sky, sprite}) glDeleteProgram(p);
    glDeleteFramebuffers(1, &shadowFramebuffer);
    glDeleteTextures(1, &shadowTexture);
    glDeleteTextures(1, &fontTexture);
    glDeleteTextures(1, &blankTexture);
  }
};

GlRenderBackend::GlRenderBackend() : gl_(std::make_unique<Resources>()) {}
GlRenderBackend::~GlRenderBackend() = default;

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(std::string& error) {
  const int version = epoxy_gl_version();
  if (version < 33) {
    error = "OpenGL 3.3 is needed, this context offers " + std::to_string(version / 10) + "." +
            std::to_string(version % 10);
    return nullptr;
  }
  std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend());
  Resources& r = *backend->gl_;
  r.lit = Link(kLitVertex, kLitFragment, "", error);
  if (r.lit) r.litEach = Link(kLitVertex, kLitFragment, "#define EACH_OBJECT\n", error);
  if (r.litEach) r.depth = Link(kDepthVertex, kDepthFragment, "", error);
  if (r.depth) r.depthEach = Link(kDepthVertex, kDepthFragment, "#define EACH_OBJECT\n", error);
  if (r.depthEach) r.sky = Link(kSkyVertex, kSkyFragment, "", error);
  if (r.sky) r.sprite = Link(kSpriteVertex, kSpriteFragment, "", error);
  if (!r.sprite) return nullptr;

  glGenBuffers(1, &r.instanceBuffer);
  for (int s = 0; s < kShapeCount; ++s) {
    const MeshGeometry geometry = MeshGeometry::Build(static_cast<MeshShape>(s));
    r.meshes[static_cast<size_t>(s)] = Upload(geometry, r.instanceBuffer);
    r.shadowMeshes[static_cast<size_t>(s)] = Upload(geometry.Welded(), r.instanceBuffer);
  }

  glGenVertexArrays(1, &r.emptyVao);
  glGenVertexArrays(1, &r.spriteVao);
  glBindVertexArray(r.spriteVao);
  glGenBuffers(1, &r.spriteBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, r.spriteBuffer);
  const GLsizei stride = sizeof(SpriteVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(SpriteVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(SpriteVertex, fill)));
  glBindVertexArray(0);

  glGenTextures(1, &r.shadowTexture);
  glBindTexture(GL_TEXTURE_2D, r.shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &r.shadowFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, r.shadowFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, r.shadowTexture, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map framebuffer is not complete";
    return nullptr;
  }

  // A one-texel white font stands in until a font is given.
  const uint8_t white = 255;
  glGenTextures(1, &r.blankTexture);
  glBindTexture(GL_TEXTURE_2D, r.blankTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  if (glGetError() != GL_NO_ERROR) {
    error = "setting up the renderer raised a GL error";
    return nullptr;
  }
  return backend;
}

namespace {

// Points the mesh VAO's instance attributes at a batch's range.
void BindInstances(GLuint instanceBuffer, int first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const size_t base = static_cast<size_t>(first) * sizeof(MeshInstance);
  for (GLuint c = 0; c < 4; ++c) {
    glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          Offset(base + offsetof(MeshInstance, world) + c * sizeof(Vector4)));
  }
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        Offset(base + offsetof(MeshInstance, color)));
}

Matrix4x4 SunViewProjection(const SceneView& v) {
  const Vector3 dir = glm::normalize(v.sunDirection);
  const float r = v.shadowRadius;
  const Vector3 eye = v.shadowFocus - dir * (r * 2);
  const Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  // Left-handed like the camera, so faces keep their winding in the shadow
  // pass and back faces can be culled there too.
  return glm::orthoLH_NO(-r, r, -r, r, 0.1f, r * 4) * glm::lookAtLH(eye, v.shadowFocus, up);
}

}  // namespace

void GlRenderBackend::Draw(const RenderFrame& frame) {
  Resources& r = *gl_;
  stats_ = FrameStats{};
  width_ = frame.screenWidth;
  height_ = frame.screenHeight;
  const SceneView& v = frame.view;
  const int x = static_cast<int>(v.viewport.x), y = static_cast<int>(v.viewport.y);
  const int w = static_cast<int>(v.viewport.width), h = static_cast<int>(v.viewport.height);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width_, height_);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  if (v.hasCamera && v.clearMode != ClearMode::Skybox)
    glClearColor(v.background.r, v.background.g, v.background.b, 1);
  if (!v.hasCamera || v.clearMode == ClearMode::SolidColor || v.clearMode == ClearMode::Skybox) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (v.clearMode == ClearMode::Depth) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  // The font: uploaded once per atlas.
  if (frame.font && frame.font != r.uploadedFont) {
    if (!r.fontTexture) glGenTextures(1, &r.fontTexture);
    glBindTexture(GL_TEXTURE_2D, r.fontTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, frame.font->width(), frame.font->height(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, frame.font->coverage().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    r.uploadedFont = frame.font;
  }

  auto drawSprites = [&](const std::vector<SpriteVertex>& list, const Matrix4x4& matrix) {
    if (list.empty()) return;
    glBindVertexArray(r.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, r.spriteBuffer);
    const size_t bytes = list.size() * sizeof(SpriteVertex);
    if (bytes > r.spriteCapacity) r.spriteCapacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.spriteCapacity), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.data());
    glUseProgram(r.sprite);
    SetMatrix(r.sprite, "u_matrix", matrix);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame.font && r.fontTexture ? r.fontTexture : r.blankTexture);
    glUniform1i(At(r.sprite, "u_font"), 0);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(list.size() / 3);
  };

  if (v.hasCamera && w > 0 && h > 0) {
    const Matrix4x4 viewProjection = v.projection * v.view;
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glViewport(x, y, w, h);
    if (v.clearMode == ClearMode::Skybox) {
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      glUseProgram(r.sky);
      glBindVertexArray(r.emptyVao);
      SetMatrix(r.sky, "u_inverseViewProjection", glm::inverse(viewProjection));
      SetVector(r.sky, "u_cameraPosition", v.cameraPosition);
      SetColor(r.sky, "u_top", v.skyTop);
      SetColor(r.sky, "u_horizon", v.skyHorizon);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++stats_.drawCalls;
      stats_.triangles += 1;
    }

    // Every instance of the frame in one upload.
    glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer);
    const size_t bytes = frame.instances.size() * sizeof(MeshInstance);
    if (bytes > r.instanceCapacity) r.instanceCapacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.instanceCapacity), nullptr,
                 GL_STREAM_DRAW);
    if (bytes)
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frame.instances.data());

    auto drawBatch = [&](const MeshBatch& batch, const std::array<Mesh, kShapeCount>& meshes,
                         GLuint instanced, GLuint each) {
      const Mesh& mesh = meshes[static_cast<size_t>(batch.shape)];
      glBindVertexArray(mesh.vao);
      BindInstances(r.instanceBuffer, batch.first);
      if (frame.drawEachObject) {
        glUseProgram(each);
        const GLint model = At(each, "u_model"), color = At(each, "u_color");
        for (int i = batch.first; i < batch.first + batch.count; ++i) {
          const MeshInstance& instance = frame.instances[static_cast<size_t>(i)];
          glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(instance.world));
          glUniform4fv(color, 1, glm::value_ptr(instance.color));
          glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
          ++stats_.drawCalls;
        }
      } else {
        glUseProgram(instanced);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                batch.count);
        ++stats_.drawCalls;
      }
      stats_.triangles += mesh.indexCount / 3 * batch.count;
    };

    const Matrix4x4 sun = SunViewProjection(v);
    if (v.shadows) {
      glDisable(GL_SCISSOR_TEST);
      glBindFramebuffer(GL_FRAMEBUFFER, r.shadowFramebuffer);
      glViewport(0, 0, kShadowMapSize, kShadowMapSize);
      glClear(GL_DEPTH_BUFFER_BIT);
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LESS);
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      glFrontFace(GL_CW);
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(2.0f, 4.0f);
      for (GLuint p : {r.depth, r.depthEach}) {
        glUseProgram(p);
        SetMatrix(p, "u_lightViewProjection", sun);
      }
      for (const MeshBatch& batch : frame.batches)
        if (batch.castsShadow) drawBatch(batch, r.shadowMeshes, r.depth, r.depthEach);
      glDisable(GL_POLYGON_OFFSET_FILL);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glEnable(GL_SCISSOR_TEST);
      glViewport(x, y, w, h);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    for (GLuint p : {r.lit, r.litEach}) {
      glUseProgram(p);
      SetMatrix(p, "u_viewProjection", viewProjection);
      SetMatrix(p, "u_lightViewProjection", sun);
      SetVector(p, "u_sunDirection", glm::normalize(v.sunDirection));
      SetColor(p, "u_sunColor", v.sunColor);
      SetColor(p, "u_ambientSky", v.ambientSky);
      SetColor(p, "u_ambientGround", v.ambientGround);
      SetVector(p, "u_cameraPosition", v.cameraPosition);
      const bool fogOn =
          v.fog.enabled && static_cast<int>(v.fog.mode) >= 1 && static_cast<int>(v.fog.mode) <= 3;
      glUniform1i(At(p, "u_fogMode"), fogOn ? static_cast<int>(v.fog.mode) : 0);
      SetColor(p, "u_fogColor", v.fog.color);
      glUniform3f(At(p, "u_fogParameters"), v.fog.density, v.fog.start, v.fog.end);
      glUniform1i(At(p, "u_shadows"), v.shadows ? 1 : 0);
      glUniform1i(At(p, "u_shadowMap"), 1);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, r.shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    for (const MeshBatch& batch : frame.batches) {
      if (batch.transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      }
      drawBatch(batch, r.meshes, r.lit, r.litEach);
      ++stats_.batches;
      stats_.instances += batch.count;
    }

    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawSprites(frame.effects, viewProjection);
    glDisable(GL_DEPTH_TEST);
    drawSprites(frame.worldText, viewProjection);
    glDisable(GL_SCISSOR_TEST);
  }

  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const Matrix4x4 pixels =
      glm::ortho(0.0f, static_cast<float>(width_), 0.0f, static_cast<float>(height_), -1.0f, 1.0f);
  drawSprites(frame.interface, pixels);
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
