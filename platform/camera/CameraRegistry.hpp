#pragma once
// CameraRegistry: the enabled cameras and virtual cameras of one World.
//
// A camera or virtual camera is listed from its enable callback to its
// disable callback, i.e. exactly while it is enabled on an object active in
// the hierarchy, so lookups never walk the whole scene. Cameras are kept in
// creation order ("the first camera" means the oldest); virtual cameras carry
// the stamp of their last enable, so the rig can prefer the most recently
// enabled one among equals. Pointers stay valid while listed: a component
// leaves the list in its disable callback, which runs before it is destroyed.
#include <cstdint>
#include <vector>

#include "platform/core/WorldService.hpp"

namespace Platform {

class Camera;
class VirtualCamera;
class World;

class CameraRegistry final : public WorldService {
 public:
  static CameraRegistry& Of(World& world);

  void Add(Camera& camera);
  void Remove(const Camera& camera);
  // Enabled cameras on active objects, oldest first.
  const std::vector<Camera*>& cameras() const { return cameras_; }

  // Returns the enable stamp given to the virtual camera (strictly increasing).
  uint64_t Add(VirtualCamera& camera);
  void Remove(const VirtualCamera& camera);
  // Enabled virtual cameras on active objects, in no particular order.
  const std::vector<VirtualCamera*>& virtualCameras() const { return virtualCameras_; }

 private:
  std::vector<Camera*> cameras_;
  std::vector<VirtualCamera*> virtualCameras_;
  uint64_t nextStamp_ = 1;
};

}  // namespace Platform
