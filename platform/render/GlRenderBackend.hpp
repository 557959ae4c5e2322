#pragma once
// GlRenderBackend: draws RenderFrames with OpenGL 3.3 core (functions through
// libepoxy). Needs a current GL context (SdlWindow makes one); Create fails
// with a message when the context is older than 3.3 or a shader does not
// build.
//
// Per frame: the clear (solid colour, or the sky gradient for a sky box), the
// sun's shadow map (the standing casters' depth kept between frames, the
// moving ones drawn over a copy of it; see ShadowView.hpp), the scene (one
// instanced draw per batch; lit by the sun and a sky/ground ambient, shadowed
// with filtered shadow-map lookups, fogged with the world's fog), then the
// effects, the world text and the interface, one streamed draw each.
// Culling keeps faces wound clockwise on screen (see Camera.hpp). Draw reads
// as those passes, one function each; the GL objects live in GlResources,
// the GLSL in GlShaders.
#include <memory>
#include <string>

#include "platform/render/RenderBackend.hpp"
#include "platform/render/ShadowView.hpp"

namespace Platform {

struct GlResources;

class GlRenderBackend final : public RenderBackend {
 public:
  static std::unique_ptr<GlRenderBackend> Create(std::string& error);
  ~GlRenderBackend() override;

  void Draw(const RenderFrame& frame) override;
  const FrameStats& stats() const override { return stats_; }
  bool ReadPixels(PixelImage& image, std::string& error) override;

  // Side of the square shadow map in texels.
  static constexpr int kShadowMapSize = ShadowView::kMapSize;

 private:
  GlRenderBackend();

  std::unique_ptr<GlResources> gl_;
  FrameStats stats_;
  StaticShadowCache shadowCache_;
  int width_ = 0, height_ = 0;
};

}  // namespace Platform
