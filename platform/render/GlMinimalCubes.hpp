#pragma once
// GlMinimalCubes: the bare limit of a machine for the render benchmark. It
// draws N plain lit cubes in one instanced call from a buffer filled once,
// with nothing else in the frame (no scene, shadows, fog or interface), so
// the game's whole frame can be measured against what the GL driver does at
// best. Needs a current GL 3.3 context.
#include <memory>
#include <string>

namespace Platform {

class GlMinimalCubes {
 public:
  // Cubes on a square grid seen from above at an angle, like a city.
  static std::unique_ptr<GlMinimalCubes> Create(int cubes, std::string& error);
  ~GlMinimalCubes();
  // Clears and draws the cubes into the back buffer.
  void Draw(int width, int height);

 private:
  GlMinimalCubes() = default;
  unsigned program_ = 0, vao_ = 0, vertices_ = 0, instances_ = 0;
  int cubes_ = 0;
  int matrixAt_ = -1;
};

}  // namespace Platform
