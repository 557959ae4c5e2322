/*
 * Backs the draw lists of a World with one pair of templates shared by the three kinds of
 * component. Removing a mesh also settles its standing state, on which the kept shadow depth
 * depends.
 */
#include "platform/render/RenderRegistry.hpp"

#include "platform/core/World.hpp"
#include "platform/render/MeshView.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/TrailRenderer.hpp"

namespace Platform {

RenderRegistry& RenderRegistry::Of(World& world) {
  return world.Service<RenderRegistry>();
}

template <class T>
void RenderRegistry::AddTo(std::vector<T*>& list, T& item) {
  // A second Add is ignored, so an item is never listed twice.
  if (item.registryIndex_ >= 0) return;
  item.registryIndex_ = static_cast<int>(list.size());
  list.push_back(&item);
}

template <class T>
void RenderRegistry::RemoveFrom(std::vector<T*>& list, T& item) {
  if (item.registryIndex_ < 0) return;
  T* last = list.back();
  list[static_cast<size_t>(item.registryIndex_)] = last;
  last->registryIndex_ = item.registryIndex_;
  list.pop_back();
  // Must come last: when the item is itself the last entry, the lines above write its old index
  // back into it.
  item.registryIndex_ = -1;
}

void RenderRegistry::Add(MeshView& r) {
  AddTo(meshRenderers_, r);
}
void RenderRegistry::Remove(MeshView& r) {
  // A standing caster that goes leaves a hole in the kept shadow depth.
  if (r.registryIndex_ >= 0 && r.standing_ && r.drawnCaster_) NoteStaticCastersChanged();
  r.standing_ = false;
  r.stillFrames_ = 0;
  // An all-zero matrix matches no pose, so a view listed again counts as moved.
  r.drawnPose_ = Matrix4x4(0.0f);
  RemoveFrom(meshRenderers_, r);
}
void RenderRegistry::Add(ParticleSystem& p) {
  AddTo(particleSystems_, p);
}
void RenderRegistry::Remove(ParticleSystem& p) {
  RemoveFrom(particleSystems_, p);
}
void RenderRegistry::Add(TrailRenderer& t) {
  AddTo(trailRenderers_, t);
}
void RenderRegistry::Remove(TrailRenderer& t) {
  RemoveFrom(trailRenderers_, t);
}

}  // namespace Platform
