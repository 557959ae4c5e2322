#pragma once
// NullRenderBackend: draws nothing and counts what a GL backend issues for
// the same frame, pass by pass (see RenderFrame.hpp): one draw for the sky,
// the shadow pass's draws as the GL backend issues them (with the same kept
// static depth: StaticShadowCache), one per batch in the scene pass (or one
// per instance when the frame asks for a draw per object), and one each for
// non-empty effects, world text and interface lists. Tests check batching and draw counts with it,
// without a display.
#include "platform/render/RenderBackend.hpp"
#include "platform/render/ShadowView.hpp"

namespace Platform {

class NullRenderBackend final : public RenderBackend {
 public:
  void Draw(const RenderFrame& frame) override;
  const FrameStats& stats() const override { return stats_; }
  bool ReadPixels(PixelImage& image, std::string& error) override;
  int framesDrawn() const { return frames_; }

 private:
  FrameStats stats_;
  StaticShadowCache shadowCache_;
  int frames_ = 0;
};

}  // namespace Platform
