/*
 * Draws a square grid of lit cubes with bare OpenGL calls, with or without a shadow map, and can
 * read a frame back to prove that cubes reached the screen. Create builds the programs, two cube
 * meshes, a shared instance buffer and the shadow map. Draw derives the camera and sun matrices,
 * lets Cull choose and upload the instances, then issues one instanced draw per pass. Both passes
 * read the buffer from its start, so its order matters: the lit pass stops where the shadow-only
 * cubes begin. Create, Draw, Check and the destructor all need the same GL context current.
 */
#include "platform/render/GlMinimalCubes.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <utility>

#include "platform/render/MeshGeometry.hpp"
#include "platform/render/RenderFrame.hpp"

namespace Platform {

namespace {

// Lit per vertex, as the game's pieces are (flat faces, and a software
// renderer shades far fewer vertices than pixels); the one shadow lookup per
// pixel is the game's too.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in mat4 a_model;
layout(location = 6) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
out vec3 v_world;
out vec3 v_ambient;
out vec3 v_sun;
void main() {
  vec4 world = a_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  vec3 n = normalize(mat3(a_model) * a_normal);
  v_ambient = a_color.rgb * u_ambient;
  v_sun = a_color.rgb * u_sunColor * max(dot(n, -u_sunDirection), 0.0);
  gl_Position = u_viewProjection * world;
}
)";

// Only the sun's share is dimmed by the shadow; the ambient share stays. Points outside the map's
// square or past its far plane count as sunlit, so the ground covered by the map has no dark
// border. The 0.0015 taken off the depth keeps a face from shadowing itself through rounding.
const char* kLitFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_ambient;
in vec3 v_sun;
uniform int u_shadows;
uniform mat4 u_lightViewProjection;
uniform sampler2DShadow u_shadowMap;
out vec4 o_color;
void main() {
  float sunlit = 1.0;
  if (u_shadows != 0) {
    vec4 light = u_lightViewProjection * vec4(v_world, 1.0);
    vec3 p = light.xyz / light.w * 0.5 + 0.5;
    if (p.z < 1.0 && p.x > 0.0 && p.y > 0.0 && p.x < 1.0 && p.y < 1.0)
      sunlit = texture(u_shadowMap, vec3(p.xy, p.z - 0.0015));
  }
  o_color = vec4(v_ambient + v_sun * sunlit, 1.0);
}
)";

// Uses locations 0 and 2 like the lit shader, so one vertex layout serves both programs; the
// enabled normal and colour arrays are simply not read here.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 2) in mat4 a_model;
uniform mat4 u_lightViewProjection;
void main() {
  gl_Position = u_lightViewProjection * a_model * vec4(a_position, 1.0);
}
)";

// Empty because the depth is written without any shader output, and the shadow framebuffer has no
// colour attachment.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The unit cube's bounding sphere, as the game's culling has it.
constexpr float kCubeRadius = 0.87f;

// Returns 0 when linking fails. Compile results need no check of their own, because a shader that
// did not compile makes the link fail too.
GLuint Program(const char* vertex, const char* fragment) {
  const GLuint program = glCreateProgram();
  for (auto [kind, text] : {std::pair{GL_VERTEX_SHADER, vertex}, {GL_FRAGMENT_SHADER, fragment}}) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    glAttachShader(program, s);
    // Only marks the shader for deletion: it lives on while attached and goes away with the
    // program.
    glDeleteShader(s);
  }
  glLinkProgram(program);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// With a buffer bound, GL reads the attribute pointer argument as a byte offset into that buffer.
const void* Offset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

// The sun's view of the square of half-size `radius` around `focus`, as the
// game's renderer sets it up.
Matrix4x4 SunViewProjection(const Vector3& sun, const Vector3& focus, float radius) {
  // The eye stands two radii up the sun's ray and the far plane lies at four, so the focus sits
  // mid-depth: for radius 20, 40 away in a range of 0.1 to 80.
  const Vector3 eye = focus - sun * (radius * 2);
  // A sun that is nearly vertical would be parallel to the usual up vector, and the view matrix
  // would degenerate; Z takes over there.
  const Vector3 up = std::abs(sun.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  return glm::orthoLH_NO(-radius, radius, -radius, radius, 0.1f, radius * 4) *
         glm::lookAtLH(eye, focus, up);
}

}  // namespace

// On failure the half-built object is destroyed on return. That works at any stage because names
// not yet generated are still 0, which the GL delete calls ignore.
std::unique_ptr<GlMinimalCubes> GlMinimalCubes::Create(int cubes, std::string& error) {
  std::unique_ptr<GlMinimalCubes> m(new GlMinimalCubes());
  m->litProgram_ = Program(kLitVertex, kLitFragment);
  m->depthProgram_ = Program(kDepthVertex, kDepthFragment);
  if (!m->litProgram_ || !m->depthProgram_) {
    error = "the bare cube programs did not link";
    return nullptr;
  }
  // The grid and colours of the benchmark's city (four materials in blocks
  // of four by four).
  const Vector4 colors[] = {{0.85f, 0.45f, 0.3f, 1},
                            {0.75f, 0.75f, 0.7f, 1},
                            {0.35f, 0.5f, 0.8f, 1},
                            {0.9f, 0.75f, 0.3f, 1}};
  // Rounds up so that every cube finds a cell: 10 cubes give side 4, with rows of 4, 4 and 2.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cubes))));
  m->side_ = static_cast<float>(side);
  m->cubes_.resize(static_cast<size_t>(std::max(cubes, 0)));
  for (int i = 0; i < cubes; ++i) {
    const int x = i % side, z = i / side;
    Instance& c = m->cubes_[static_cast<size_t>(i)];
    c.world = glm::translate(Matrix4x4(1.0f), Vector3(static_cast<float>(x) - m->side_ * 0.5f, 0.5f,
                                                      static_cast<float>(z) - m->side_ * 0.5f));
    // Integer division makes the blocks: x = 5, z = 9 gives 1 + 2 = 3, the fourth colour.
    c.color = colors[(x / 4 + z / 4) % 4];
  }
  m->frame_.reserve(m->cubes_.size());

  glGenBuffers(1, &m->instanceBuffer_);
  const MeshGeometry cube = MeshGeometry::Build(MeshShape::Cube);
  // The welded copy goes to the depth pass alone, whose shader needs no normals.
  for (auto [mesh, geometry] : {std::pair{&m->litMesh_, cube}, {&m->shadowMesh_, cube.Welded()}}) {
    glGenVertexArrays(1, &mesh->vao);
    glBindVertexArray(mesh->vao);
    glGenBuffers(1, &mesh->vertices);
    glBindBuffer(GL_ARRAY_BUFFER, mesh->vertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry.vertices().size() * sizeof(MeshVertex)),
                 geometry.vertices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    // Relies on the normal following the position directly in MeshVertex.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(sizeof(Vector3)));
    glGenBuffers(1, &mesh->indices);
    // The vertex array records this binding, so it has to be made while the mesh's own array is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry.indices().size() * sizeof(uint32_t)),
                 geometry.indices().data(), GL_STATIC_DRAW);
    mesh->indexCount = static_cast<int>(geometry.indices().size());
    glBindBuffer(GL_ARRAY_BUFFER, m->instanceBuffer_);
    // Locations 2 to 5 take the four columns of the model matrix and 6 the colour, each advancing
    // once per cube. Their pointers are not set until Draw calls bindInstances.
    for (GLuint a = 2; a <= 6; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  glBindVertexArray(0);

  glGenTextures(1, &m->shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, m->shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a lookup through sampler2DShadow return the result of comparing depths instead of the
  // depth; with LEQUAL, a point no farther from the sun than the stored depth is lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &m->shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, m->shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m->shadowTexture_, 0);
  // Without a colour attachment, the framebuffer would not be complete in GL 3.3 if it still named
  // a colour buffer to draw to or read from.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "the bare program's shadow map framebuffer is not complete";
    return nullptr;
  }
  if (glGetError() != GL_NO_ERROR) {
    error = "setting up the bare cube program raised a GL error";
    return nullptr;
  }
  return m;
}

GlMinimalCubes::~GlMinimalCubes() {
  for (Mesh* mesh : {&litMesh_, &shadowMesh_}) {
    glDeleteVertexArrays(1, &mesh->vao);
    glDeleteBuffers(1, &mesh->vertices);
    glDeleteBuffers(1, &mesh->indices);
  }
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteProgram(litProgram_);
  glDeleteProgram(depthProgram_);
  glDeleteFramebuffers(1, &shadowFramebuffer_);
  glDeleteTextures(1, &shadowTexture_);
}

void GlMinimalCubes::Cull(const Matrix4x4& viewProjection, bool shadows, const Vector3& focus,
                          float radius) {
  // glm indexes columns, so the transpose gives access to rows. A point is inside when -w <= x <=
  // w, and likewise for y and z, which makes each plane the w row plus or minus another row.
  const Matrix4x4 rows = glm::transpose(viewProjection);
  Vector4 planes[6];
  for (int k = 0; k < 3; ++k) {
    planes[2 * k] = rows[3] + rows[k];
    planes[2 * k + 1] = rows[3] - rows[k];
  }
  // With unit normals the plane equation yields a distance in world units, which can be compared
  // with the cube's radius.
  for (Vector4& p : planes) p /= glm::length(Vector3(p));
  const Vector3 sun = glm::normalize(SceneView{}.sunDirection);
  frame_.resize(cubes_.size());
  // In-view cubes fill the list from the front, shadow-only ones from the
  // back; the lit pass draws the front, the shadow pass all of it.
  size_t front = 0, back = cubes_.size();
  // Each cube takes at most one slot, so the two cursors never cross. With 10 cubes, 6 in view and
  // 3 shadow-only, front ends at 6 and back at 7; slot 6 is stale and gets closed over below.
  for (const Instance& c : cubes_) {
    const Vector3 centre(c.world[3]);
    bool inView = true;
    for (const Vector4& p : planes)
      inView = inView && glm::dot(Vector3(p), centre) + p.w >= -kCubeRadius;
    if (inView) {
      frame_[front++] = c;
      continue;
    }
    if (!shadows) continue;
    // Splits the offset from the focus into a part along the sun's ray and a part across it. The
    // test is a cylinder around the light's box: 1.42 is about the square root of 2, to reach the
    // square's corners, and two radii match its half depth. For radius 20 the limits are 29.27
    // across and 40.87 along.
    const Vector3 d = centre - focus;
    const float along = glm::dot(d, sun);
    const float across = glm::length(d - sun * along);
    if (across <= radius * 1.42f + kCubeRadius && std::abs(along) <= radius * 2 + kCubeRadius)
      frame_[--back] = c;
  }
  lit_ = static_cast<int>(front);
  // Counts the lit cubes too, since they also cast shadows: 6 + (10 - 7) = 9 in the example above.
  shadowed_ = shadows ? lit_ + static_cast<int>(cubes_.size() - back) : 0;
  // Close the gap so both lists are one range.
  std::copy(frame_.begin() + static_cast<std::ptrdiff_t>(back), frame_.end(),
            frame_.begin() + static_cast<std::ptrdiff_t>(front));
  // Without shadows shadowed_ is 0, so the larger count is the one that covers the upload.
  const size_t count = static_cast<size_t>(std::max(lit_, shadowed_));
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = count * sizeof(Instance);
  // Grows to twice the need, so 8,000 bytes reserve 16,000, and never shrinks. Respecifying the
  // storage each frame lets the driver hand out fresh memory instead of waiting for draws still
  // reading the old.
  if (bytes > instanceCapacity_) instanceCapacity_ = bytes * 2;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
               GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frame_.data());
}

void GlMinimalCubes::Draw(int width, int height, bool shadows) {
  // The benchmark's camera: 45 degrees down onto the middle of the grid.
  const Vector3 eye(0, side_ * 0.6f, -side_ * 0.6f);
  const Matrix4x4 viewProjection =
      glm::perspectiveLH_NO(glm::radians(60.0f),
                            static_cast<float>(width) / static_cast<float>(height), 0.3f,
                            side_ * 4) *
      glm::lookAtLH(eye, Vector3(0, 0, 0), Vector3(0, 1, 0));
  // The shadow map's square, where and as large as the game's renderer puts
  // it for this camera.
  const Vector3 forward = glm::normalize(-eye);
  // Distance along the view ray to the ground, held between 5 and 200. For side 50 the eye is at
  // (0, 30, -30), reach is 42.4 and radius 50.9, with the focus at the origin; for side 300, reach
  // stops at 200 and radius at 150.
  const float reach = std::max(std::min(-eye.y / forward.y, 200.0f), 5.0f);
  const Vector3 focus = eye + forward * reach;
  const float radius = std::clamp(reach * 1.2f, 20.0f, 150.0f);
  const Vector3 sun = glm::normalize(SceneView{}.sunDirection);
  const Matrix4x4 light = SunViewProjection(sun, focus, radius);

  // Has to precede both passes, as it fills the instance buffer and sets the counts they draw.
  Cull(viewProjection, shadows, focus, radius);
  // Attribute pointers are stored in the bound vertex array, so call this after binding the mesh;
  // a mat4 takes four vec4 attributes.
  const auto bindInstances = [this] {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint c = 0; c < 4; ++c) {
      glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            Offset(offsetof(Instance, world) + c * sizeof(Vector4)));
    }
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          Offset(offsetof(Instance, color)));
  };
  // glClear obeys the scissor test and the depth mask, so values left by other drawing in this
  // context could keep parts of the buffers from being cleared.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);

  if (shadows) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LESS);
    // Pushes the stored depths away from the sun, more on steep faces, to stop surfaces from
    // shadowing themselves. It must be off again before the lit pass, whose depths would shift as
    // well.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(glGetUniformLocation(depthProgram_, "u_lightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(light));
    glBindVertexArray(shadowMesh_.vao);
    bindInstances();
    glDrawElementsInstanced(GL_TRIANGLES, shadowMesh_.indexCount, GL_UNSIGNED_INT, nullptr,
                            shadowed_);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glClearColor(0.55f, 0.8f, 0.95f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDepthFunc(GL_LEQUAL);
  // A default SceneView supplies the colours, and above the sun's direction, so Cull and the
  // lighting agree on the sun.
  const SceneView look;
  glUseProgram(litProgram_);
  const auto at = [this](const char* name) { return glGetUniformLocation(litProgram_, name); };
  glUniformMatrix4fv(at("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(at("u_lightViewProjection"), 1, GL_FALSE, glm::value_ptr(light));
  glUniform3f(at("u_sunDirection"), sun.x, sun.y, sun.z);
  glUniform3f(at("u_sunColor"), look.sunColor.r, look.sunColor.g, look.sunColor.b);
  glUniform3f(at("u_ambient"), look.ambientSky.r, look.ambientSky.g, look.ambientSky.b);
  glUniform1i(at("u_shadows"), shadows ? 1 : 0);
  // The sampler is set to unit 1, where the map is bound below. It is bound without shadows too,
  // but u_shadows then keeps the shader from reading it.
  glUniform1i(at("u_shadowMap"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(litMesh_.vao);
  bindInstances();
  glDrawElementsInstanced(GL_TRIANGLES, litMesh_.indexCount, GL_UNSIGNED_INT, nullptr, lit_);
  glBindVertexArray(0);
}

// Replaces the counts of the last Draw with those of its own frame, and reads the back buffer, so
// it must run before any swap.
bool GlMinimalCubes::Check(int width, int height, std::string& error) {
  Draw(width, height, true);
  glFinish();
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<uint8_t> picture(pixels * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
  // The clear colour, as the framebuffer stores it.
  const int sky[3] = {140, 204, 242};
  size_t covered = 0;
  for (size_t i = 0; i < picture.size(); i += 4) {
    bool isSky = true;
    // 0.55, 0.8 and 0.95 of 255 round to the three sky values; a difference of up to 2 per channel
    // still counts as sky, and alpha is ignored.
    for (size_t c = 0; c < 3; ++c) isSky = isSky && std::abs(picture[i + c] - sky[c]) <= 2;
    covered += !isSky;
  }
  // The cubes stand side by side, so their shadows fall on hidden faces:
  // the shadow pass is checked in the map itself.
  const size_t texels = static_cast<size_t>(kShadowMapSize) * kShadowMapSize;
  std::vector<float> depth(texels);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, shadowFramebuffer_);
  glReadPixels(0, 0, kShadowMapSize, kShadowMapSize, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // The clear leaves 1.0 in every texel, so anything smaller was written by a cube.
  const auto cast = static_cast<size_t>(
      std::count_if(depth.begin(), depth.end(), [](float d) { return d < 1.0f; }));
  // At least two fifths must be covered: 192,000 of the 480,000 pixels at 800 by 600.
  if (covered < pixels * 2 / 5) {
    error = "the bare program covered " + std::to_string(covered) + " of " +
            std::to_string(pixels) + " pixels with cubes";
    return false;
  }
  if (cast < texels / 10) {
    error = "the bare program's shadow map holds " + std::to_string(cast) + " of " +
            std::to_string(texels) + " texels";
    return false;
  }
  return glGetError() == GL_NO_ERROR;
}

}  // namespace Platform
