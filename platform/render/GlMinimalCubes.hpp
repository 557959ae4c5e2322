#pragma once
// GlMinimalCubes: the bare program the render benchmark holds the game's frame
// against. It draws what a competent hand-written program would for the same
// picture of N standing pieces and nothing else: the game's unit cube (the
// same indexed mesh, and its welded copy in the shadow pass) and the game's
// instance layout (a world matrix and a colour per cube, uploaded each
// frame), the cubes culled to the view on the CPU, all in one instanced draw,
// lit per vertex by the same sun and sky. With shadows it first renders a
// plain 1024 x 1024 shadow map every frame, of every cube that is in view or
// may throw a shadow into the sun's square around where the camera looks (the
// game's rule), and the lit pass looks it up once per pixel.
//
// No scene, ground, fog, blending or interface. Needs a current GL 3.3
// context.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.hpp"

namespace Platform {

class GlMinimalCubes {
 public:
  static constexpr int kShadowMapSize = 1024;

  // N unit cubes standing on a square grid one metre apart, seen from above
  // at 45 degrees like the benchmark's city.
  static std::unique_ptr<GlMinimalCubes> Create(int cubes, std::string& error);
  ~GlMinimalCubes();
  // Clears and draws the cubes into the back buffer; with `shadows`, the
  // shadow map first.
  void Draw(int width, int height, bool shadows);

  // Draws a frame with shadows and reads it back: false, with the reason,
  // unless cubes cover a good part of the picture and of the shadow map (a
  // reference that drew nothing would be fast for nothing).
  bool Check(int width, int height, std::string& error);

  // What the last Draw sent: cubes in the lit pass and in the shadow pass.
  int litCubes() const { return lit_; }
  int shadowCubes() const { return shadowed_; }

 private:
  struct Instance {
    Matrix4x4 world{1.0f};
    Vector4 color{1, 1, 1, 1};
  };
  struct Mesh {
    unsigned vao = 0, vertices = 0, indices = 0;
    int indexCount = 0;
  };

  GlMinimalCubes() = default;
  // Splits the cubes into those in view (first) and those only in the shadow
  // map's reach (after them), and uploads both lists in one go.
  void Cull(const Matrix4x4& viewProjection, bool shadows, const Vector3& focus, float radius);

  std::vector<Instance> cubes_;
  std::vector<Instance> frame_;  // this frame's lit cubes, then the shadow-only ones
  Mesh litMesh_, shadowMesh_;
  unsigned instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  unsigned litProgram_ = 0, depthProgram_ = 0;
  unsigned shadowFramebuffer_ = 0, shadowTexture_ = 0;
  int lit_ = 0, shadowed_ = 0;
  float side_ = 1;
};

}  // namespace Platform
