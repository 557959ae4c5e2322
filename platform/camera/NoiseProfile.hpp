#pragma once
// NoiseProfile: the shape of a camera shake, as octaves of Perlin noise.
//
// Each octave adds, per axis, noise in [-amplitude, amplitude] that changes
// at `frequency` (noise cycles per second; about that many swings a second).
// Position octaves move the camera in its own axes (world units); rotation
// octaves turn it about its own axes (degrees). At gain 1 the offset on an
// axis never exceeds the sum of that axis's amplitudes.
#include <vector>

#include "platform/core/Math.hpp"

namespace Platform {

struct NoiseProfile {
  struct Octave {
    Vector3 amplitude{0, 0, 0};
    Vector3 frequency{1, 1, 1};
  };
  std::vector<Octave> position;
  std::vector<Octave> rotation;

  // A hand-held style shake: a slow sway and a faster jitter, mostly in
  // rotation, small enough at gain 1 to keep the target on screen.
  static NoiseProfile Shake6D() {
    NoiseProfile p;
    p.position = {{{0.05f, 0.05f, 0.03f}, {0.6f, 0.7f, 0.5f}},
                  {{0.02f, 0.02f, 0.01f}, {3.1f, 2.9f, 2.3f}}};
    p.rotation = {{{0.6f, 0.6f, 0.3f}, {0.5f, 0.45f, 0.4f}},
                  {{0.25f, 0.25f, 0.1f}, {2.7f, 3.3f, 2.1f}}};
    return p;
  }
};

}  // namespace Platform
