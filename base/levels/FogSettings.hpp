#pragma once
// The fog a level asks for while it is played (see LevelManager::SetupFog).
// Distances are world units from the camera; density is per world unit.
#include "platform/camera/Color.hpp"
#include "platform/camera/RenderSettings.hpp"

namespace Vantorel::Models {

struct FogSettings {
  // Stored as a 32-bit integer: Linear 1, Exponential 2, ExponentialSquared 3.
  // Any other value is kept as authored and sets nothing but the colour.
  Platform::FogMode fogMode = Platform::FogMode::Linear;
  Platform::Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  // Used by the two exponential modes.
  float fogDensity = 0.01f;
  // Used by Linear: clear up to the start distance, full fog from the end.
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
};

}  // namespace Vantorel::Models
