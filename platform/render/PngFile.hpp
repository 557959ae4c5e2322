#pragma once
// PngFile: PixelImages to and from PNG files (stb_image_write, stb_image).
// Failures come back as a message naming the file and the reason; nothing
// throws. Writing goes through OutputFile: it never blocks on a FIFO and
// never writes into anything but a regular file.
#include <filesystem>
#include <string>

#include "platform/core/OutputFile.hpp"
#include "platform/render/PixelImage.hpp"

namespace Platform {

class PngFile {
 public:
  // Empty on success.
  // `links`: Refuse for a file the game names itself (in the data folder).
  static std::string Write(const std::filesystem::path& file, const PixelImage& image,
                           OutputFile::Links links = OutputFile::Links::Follow);
  static std::string Read(const std::filesystem::path& file, PixelImage& image);
};

}  // namespace Platform
