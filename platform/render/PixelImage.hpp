#pragma once
// PixelImage: an RGBA picture, 8 bits a channel, top row first (as image
// files keep them; screen pixels count rows from the bottom).
#include <cstdint>
#include <vector>

namespace Platform {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4

  struct Pixel {
    uint8_t r, g, b, a;
  };
  // x from the left, y from the top.
  Pixel At(int x, int y) const {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
  bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace Platform
