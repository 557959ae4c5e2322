// cyclone-icon FILE: draws the game's desktop icon, a grey tornado funnel
// over a sky-blue rounded square with a gold coin, and writes it as a
// 256 x 256 PNG. Run by the build, so the icon ships without an image file.
#include <algorithm>
#include <cmath>
#include <iostream>

#include "platform/render/PixelImage.hpp"
#include "platform/render/PngFile.hpp"

namespace {

constexpr int kSize = 256;

struct Rgba {
  float r, g, b, a;
};

// Paints `c` over the pixel with coverage `alpha` (0 to 1).
void Blend(Platform::PixelImage& image, int x, int y, Rgba c, float alpha) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height || alpha <= 0) return;
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
  const float a = std::clamp(alpha * c.a, 0.0f, 1.0f);
  const float rgb[3] = {c.r, c.g, c.b};
  for (int k = 0; k < 3; ++k)
    image.rgba[i + k] =
        static_cast<uint8_t>(std::lround(image.rgba[i + k] * (1 - a) + 255 * rgb[k] * a));
  image.rgba[i + 3] =
      static_cast<uint8_t>(std::lround(std::min(255.0f, image.rgba[i + 3] + 255 * a)));
}

// Coverage of a pixel by a shape given as a signed distance (negative inside).
float Cover(float distance) {
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: cyclone-icon FILE.png\n";
    return 2;
  }
  Platform::PixelImage image;
  image.width = image.height = kSize;
  image.rgba.assign(static_cast<size_t>(kSize * kSize * 4), 0);
  const Rgba sky{0.36f, 0.66f, 0.95f, 1}, funnel{0.93f, 0.95f, 0.98f, 1},
      shade{0.55f, 0.62f, 0.72f, 1}, gold{1.0f, 0.80f, 0.12f, 1};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      // The rounded square.
      const float qx = std::fabs(px - 128) - 104, qy = std::fabs(py - 128) - 104;
      const float box = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                        std::min(std::max(qx, qy), 0.0f) - 22;
      Blend(image, x, y, sky, Cover(box));
      // The funnel: bands that widen upwards and sway left and right.
      const float t = (224 - py) / 190;  // 0 at the tip, 1 at the top
      if (t >= 0 && t <= 1) {
        const float centre = 128 + 18 * std::sin(t * 5.5f);
        const float half = 10 + 78 * t * t + 14 * t;
        const float band = std::fmod(t * 9, 1.0f);
        const Rgba c = band < 0.78f ? funnel : shade;
        Blend(image, x, y, c, Cover(std::fabs(px - centre) - half) * Cover(box));
      }
      // A coin flying out of it.
      Blend(image, x, y, gold, Cover(std::hypot(px - 196, py - 176) - 18) * Cover(box));
    }
  }
  const std::string error = Platform::PngFile::Write(argv[1], image);
  if (!error.empty()) {
    std::cerr << "cyclone-icon: " << error << '\n';
    return 1;
  }
  return 0;
}
