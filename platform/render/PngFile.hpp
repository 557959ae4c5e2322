#pragma once
// PngFile: PixelImages to and from PNG files (stb_image_write, stb_image).
// Failures come back as a message naming the file and the reason; nothing
// throws.
#include <filesystem>
#include <string>

#include "platform/render/PixelImage.hpp"

namespace Platform {

class PngFile {
 public:
  // Empty on success.
  static std::string Write(const std::filesystem::path& file, const PixelImage& image);
  static std::string Read(const std::filesystem::path& file, PixelImage& image);
};

}  // namespace Platform
