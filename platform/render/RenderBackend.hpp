#pragma once
// RenderBackend: turns a RenderFrame into pixels (GlRenderBackend) or only
// counts what it would draw (NullRenderBackend, for headless runs and tests).
#include <string>

#include "platform/render/FrameStats.hpp"
#include "platform/render/PixelImage.hpp"
#include "platform/render/RenderFrame.hpp"

namespace Platform {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Draws the frame into the back buffer (not yet shown).
  virtual void Draw(const RenderFrame& frame) = 0;
  // What the last Draw issued.
  virtual const FrameStats& stats() const = 0;
  // The last drawn frame's pixels, top row first; false (with a message) when
  // the backend has none to give.
  virtual bool ReadPixels(PixelImage& image, std::string& error) = 0;
};

}  // namespace Platform
