#pragma once
// RenderRegistry: what the renderer has to draw in one World.
//
// Mesh renderers, particle systems and trail renderers are listed from their
// enable callback to their disable callback, i.e. exactly while they are
// enabled on an object active in the hierarchy, so the renderer never walks
// the scene. Adding and removing are O(1) (a removed entry's place is taken
// by the last one), so lists are in no particular order; a level of thousands
// of pieces can be torn down at once cheaply. A listed pointer is valid until
// the component's disable callback, which runs before it is destroyed.
#include <cstdint>
#include <vector>

#include "platform/core/WorldService.hpp"

namespace Platform {

class MeshView;
class ParticleSystem;
class TrailRenderer;
class World;

class RenderRegistry final : public WorldService {
 public:
  static RenderRegistry& Of(World& world);

  const std::vector<MeshView*>& meshRenderers() const { return meshRenderers_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
  const std::vector<TrailRenderer*>& trailRenderers() const { return trailRenderers_; }

  // Goes up whenever the set of standing shadow casters changes (one is
  // added, removed, moved or starts or stops standing): the renderer's kept
  // shadow depth is drawn for one value.
  uint64_t staticCasterVersion() const { return staticCasterVersion_; }
  void NoteStaticCastersChanged() { ++staticCasterVersion_; }

  // Called by the components from their enable and disable callbacks.
  void Add(MeshView& r);
  void Remove(MeshView& r);
  void Add(ParticleSystem& p);
  void Remove(ParticleSystem& p);
  void Add(TrailRenderer& t);
  void Remove(TrailRenderer& t);

 private:
  // T keeps its own index in the list in T::registryIndex_ (-1 = not listed).
  template <class T>
  static void AddTo(std::vector<T*>& list, T& item);
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T& item);

  std::vector<MeshView*> meshRenderers_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<TrailRenderer*> trailRenderers_;
  uint64_t staticCasterVersion_ = 0;
};

}  // namespace Platform
