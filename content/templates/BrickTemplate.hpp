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
// again. The Brick component (the sell flight and the brick's `value`) is
// added here on the root when selling arrives; it finds the renderer and the
// trail on the same object.
#include "platform/core/Template.hpp"

namespace Content {

class BrickTemplate {
 public:
  static constexpr const char* kName = "Brick";

  // Every brick shares one material, so the renderer draws them in one batch.
  static Platform::Template Make();
};

}  // namespace Content
