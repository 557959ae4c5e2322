#pragma once
// FrameStats: what one frame cost the backend, for the frame-time overlay,
// tests and benchmarks. The backend counts what it actually issued, so an
// instanced batch of 5,000 pieces is one draw call in the scene pass (and
// one in the shadow pass), not 5,000.
namespace Platform {

struct FrameStats {
  int drawCalls = 0;               // every draw the backend issued, all passes
  int batches = 0;                 // mesh batches in the scene pass
  int instances = 0;               // mesh instances drawn in the scene pass
  int triangles = 0;               // triangles submitted, all passes
  int meshObjects = 0;             // mesh views in the frame's draw list
  int particles = 0;               // live particles drawn
  int trails = 0;                  // trails drawn
  int worldTexts = 0;              // world text labels drawn
  int interfaceItems = 0;          // images and text labels of the interface
  int shadowCasters = 0;           // instances drawn into the shadow map (all its passes)
  bool staticShadowDrawn = false;  // the standing casters' depth was drawn again
};

}  // namespace Platform
