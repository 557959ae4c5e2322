#include "platform/render/GlMinimalCubes.hpp"

#include <epoxy/gl.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/MeshGeometry.hpp"

namespace Platform {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec3 a_offset;
uniform mat4 u_viewProjection;
out vec3 v_normal;
void main() {
  v_normal = a_normal;
  gl_Position = u_viewProjection * vec4(a_position * 0.5 + a_offset, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec3 v_normal;
out vec4 o_color;
void main() {
  float light = 0.4 + 0.6 * max(dot(normalize(v_normal), normalize(vec3(0.35, 0.85, -0.4))), 0.0);
  o_color = vec4(vec3(0.9, 0.6, 0.3) * light, 1.0);
}
)";

GLuint Shader(GLenum kind, const char* text) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  return s;
}

}  // namespace

std::unique_ptr<GlMinimalCubes> GlMinimalCubes::Create(int cubes, std::string& error) {
  std::unique_ptr<GlMinimalCubes> m(new GlMinimalCubes());
  m->cubes_ = cubes;
  const GLuint vs = Shader(GL_VERTEX_SHADER, kVertex), fs = Shader(GL_FRAGMENT_SHADER, kFragment);
  m->program_ = glCreateProgram();
  glAttachShader(m->program_, vs);
  glAttachShader(m->program_, fs);
  glLinkProgram(m->program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(m->program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "the minimal cube program did not link";
    return nullptr;
  }
  m->matrixAt_ = glGetUniformLocation(m->program_, "u_viewProjection");
  // Unindexed triangles: the simplest draw there is.
  const MeshGeometry cube = MeshGeometry::Build(MeshShape::Cube);
  std::vector<MeshVertex> triangles;
  for (uint32_t i : cube.indices()) triangles.push_back(cube.vertices()[i]);
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cubes))));
  std::vector<Vector3> offsets;
  for (int i = 0; i < cubes; ++i)
    offsets.emplace_back(static_cast<float>(i % side) - side * 0.5f, 0,
                         static_cast<float>(i / side) - side * 0.5f);
  glGenVertexArrays(1, &m->vao_);
  glBindVertexArray(m->vao_);
  glGenBuffers(1, &m->vertices_);
  glBindBuffer(GL_ARRAY_BUFFER, m->vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(MeshVertex)),
               triangles.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(sizeof(Vector3)));
  glGenBuffers(1, &m->instances_);
  glBindBuffer(GL_ARRAY_BUFFER, m->instances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(offsets.size() * sizeof(Vector3)),
               offsets.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  return m;
}

GlMinimalCubes::~GlMinimalCubes() {
  glDeleteBuffers(1, &vertices_);
  glDeleteBuffers(1, &instances_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void GlMinimalCubes::Draw(int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(0.55f, 0.8f, 0.95f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  const float side = std::ceil(std::sqrt(static_cast<float>(cubes_)));
  const Matrix4x4 view =
      glm::lookAtLH(Vector3(0, side * 0.6f, -side * 0.6f), Vector3(0, 0, 0), Vector3(0, 1, 0));
  const Matrix4x4 projection = glm::perspectiveLH_NO(
      glm::radians(60.0f), static_cast<float>(width) / static_cast<float>(height), 0.3f, side * 4);
  const Matrix4x4 viewProjection = projection * view;
  glUseProgram(program_);
  glUniformMatrix4fv(matrixAt_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glBindVertexArray(vao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 36, cubes_);
  glBindVertexArray(0);
}

}  // namespace Platform
