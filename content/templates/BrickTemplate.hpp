#pragma once
// The brick template: what the tornado throws into the converter when it
// sells its load, taken from and returned to ObjectPoolManager's brick pool.
//
//   "Brick"  a small brick-red cube (MeshView), a TrailRenderer that the
//            sell flight switches on, and PooledObjects, so a brick still in
//            flight when a level is set up goes back to the pool.
//
// Untagged on purpose: the tornado collects "BuildingPiece" and "Money"
// objects it touches, and a brick flying out of it must not be collected
// again. The Brick component on the root runs the sell flight and reports
// `value` (the five pieces it stands for) to the converter.
#include "platform/core/Template.hpp"

namespace Content {

class BrickTemplate {
 public:
  static constexpr const char* kName = "Brick";
  // What a brick reports to the converter: the pieces it was made of. The
  // bill it buys is worth 50 gold whatever this says.
  static constexpr int kValue = 5;

  // Every brick shares one material, so the renderer draws them in one batch.
  static Platform::Template Make();
};

}  // namespace Content
