/*
 * Keeps the lists behind the main camera lookup and the choice of live virtual camera. Cameras are
 * sorted on insertion, while virtual cameras are appended and told apart by stamp.
 */
#include "platform/camera/CameraRegistry.hpp"

#include <algorithm>

#include "platform/camera/Camera.hpp"
#include "platform/core/World.hpp"

namespace Platform {

CameraRegistry& CameraRegistry::Of(World& world) {
  return world.Service<CameraRegistry>();
}

void CameraRegistry::Add(Camera& camera) {
  // A second Add must not list the camera twice, since Remove is expected once per enable.
  if (std::find(cameras_.begin(), cameras_.end(), &camera) != cameras_.end()) return;
  // Creation order; a scene has a handful of cameras, so a sorted insert is cheap.
  auto at = std::upper_bound(cameras_.begin(), cameras_.end(), &camera,
                             [](const Camera* a, const Camera* b) {
                               return a->creationSequence() < b->creationSequence();
                             });
  cameras_.insert(at, &camera);
}

void CameraRegistry::Remove(const Camera& camera) {
  std::erase(cameras_, &camera);
}

uint64_t CameraRegistry::Add(VirtualCamera& camera) {
  if (std::find(virtualCameras_.begin(), virtualCameras_.end(), &camera) == virtualCameras_.end()) {
    virtualCameras_.push_back(&camera);
  }
  // A stamp is issued even to a camera already listed, so adding it again makes it the most
  // recent.
  return nextStamp_++;
}

void CameraRegistry::Remove(const VirtualCamera& camera) {
  std::erase(virtualCameras_, &camera);
}

}  // namespace Platform
