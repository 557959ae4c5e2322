#pragma once
// The pointer hand (FingerActor) on the hand layer: a rectangle anchored at
// the layer's bottom-left corner, moved to the pointer every frame, holding
// the hand image with its fingertip as the pivot. Hidden until key B.
namespace Platform {
class Transform;
class World;
}  // namespace Platform

namespace Game::Actors {
class FingerActor;
}

namespace Content {

struct HandBuilder {
  static Game::Actors::FingerActor& Build(Platform::World& world, Platform::Transform& handLayer);
};

}  // namespace Content
