#pragma once
// CameraTypes: the camera slots of the scene. A value is an index into
// CameraManager::cameras, so the scene holds one virtual camera per value, in
// value order.
#include <cstdint>

enum class CameraTypes : std::int32_t {
  PlayerCamera = 0,  // behind and above the tornado
};
