#pragma once
// Tests that draw into a real window. The test command starts them under
// their own Xvfb server (Mesa's software renderer), so they need no display
// of the machine. One window, GL context and font serve the whole program;
// each test makes a fresh World drawn by a Renderer over the GL backend.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/camera/Screen.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"
#include "platform/render/FontAtlas.hpp"
#include "platform/render/GlRenderBackend.hpp"
#include "platform/render/PixelImage.hpp"
#include "platform/render/PngFile.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/window/SdlWindow.hpp"

namespace RenderTest {

using namespace Platform;

struct Region {
  int x0, y0, x1, y1;  // pixels from the top-left, x1 and y1 excluded
};

inline int Distance(const PixelImage::Pixel& p, const Color& c) {
  auto d = [](uint8_t v, float f) {
    return std::abs(static_cast<int>(v) - static_cast<int>(f * 255 + 0.5f));
  };
  return std::max({d(p.r, c.r), d(p.g, c.g), d(p.b, c.b)});
}

// Pixels of the region within `tolerance` (0-255 per channel) of the colour.
inline int CountNear(const PixelImage& image, const Region& r, const Color& c, int tolerance) {
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) n += Distance(image.At(x, y), c) <= tolerance;
  return n;
}

// Pixels of the region for which `test(pixel)` holds.
template <typename Test>
int Count(const PixelImage& image, const Region& r, Test test) {
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) n += test(image.At(x, y));
  return n;
}

inline int Area(const Region& r) {
  return (r.x1 - r.x0) * (r.y1 - r.y0);
}

// Pixels that differ by more than `tolerance` in any channel.
inline int CountChanged(const PixelImage& a, const PixelImage& b, int tolerance = 24) {
  int n = 0;
  for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
    for (size_t k = 0; k < 3; ++k) {
      if (std::abs(static_cast<int>(a.rgba[i + k]) - static_cast<int>(b.rgba[i + k])) > tolerance) {
        ++n;
        break;
      }
    }
  }
  return n;
}

inline float Brightness(const PixelImage& image, int x, int y) {
  const PixelImage::Pixel p = image.At(x, y);
  return (static_cast<float>(p.r) + static_cast<float>(p.g) + static_cast<float>(p.b)) / 3.0f;
}

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    window_ = SdlWindow::Open(WindowSettings{}, error).release();
    ASSERT_NE(window_, nullptr) << error;
    backend_ = GlRenderBackend::Create(error).release();
    ASSERT_NE(backend_, nullptr) << error;
    font_ = FontAtlas::Load(FontAtlas::DefaultFile(), error).release();
    ASSERT_NE(font_, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete font_;
    delete backend_;
    delete window_;
  }

  void SetUp() override {
    ASSERT_NE(window_, nullptr);
    Screen::Of(world).Resize(window_->drawableWidth(), window_->drawableHeight());
    auto renderer = std::make_unique<Renderer>(*backend_, font_);
    renderer_ = renderer.get();
    world.AddService(std::move(renderer));
  }

  // Runs frames and gives the last one's pixels (saved under the test's name
  // in the temp folder, to look at when a check fails).
  PixelImage Frames(int frames, const std::string& name) {
    for (int i = 0; i < frames; ++i) {
      window_->PumpEvents();
      world.Step(1.0f / 60.0f);
    }
    PixelImage image;
    std::string error;
    EXPECT_TRUE(backend_->ReadPixels(image, error)) << error;
    window_->Present();
    const auto file = std::filesystem::temp_directory_path() / ("cyclone-render-" + name + ".png");
    PngFile::Write(file, image);
    return image;
  }

  int width() const { return window_->drawableWidth(); }
  int height() const { return window_->drawableHeight(); }
  InputService& input() { return InputService::Of(world); }

  World world;
  Renderer* renderer_ = nullptr;
  static inline SdlWindow* window_ = nullptr;
  static inline GlRenderBackend* backend_ = nullptr;
  static inline FontAtlas* font_ = nullptr;
};

}  // namespace RenderTest
