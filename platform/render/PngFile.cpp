/*
 * Encodes a picture to PNG bytes in memory before the target file is opened, so a failed encode
 * never touches the file, and decodes PNGs back into four-channel pixels.
 */
#include "platform/render/PngFile.hpp"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <vector>

namespace Platform {

namespace {

// stb may call this several times for one picture, so each chunk is appended; `context` is the
// `png` vector in Write.
void Collect(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(context);
  const auto* begin = static_cast<const unsigned char*>(data);
  bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

std::string PngFile::Write(const std::filesystem::path& file, const PixelImage& image,
                           OutputFile::Links links) {
  const std::string name = "cannot write the PNG " + file.string();
  // The encoder reads width * height * 4 bytes unchecked, so a 2 x 2 picture must hold exactly 16.
  if (image.empty() ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    return name + ": the picture is empty";
  std::vector<unsigned char> png;
  if (!stbi_write_png_to_func(Collect, &png, image.width, image.height, 4, image.rgba.data(),
                              image.width * 4))
    return name + ": encoding failed";
  std::string error;
  OutputFile out = OutputFile::Open(file, OutputFile::Mode::Replace, links, error);
  if (!out ||
      !out.Write(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error) ||
      !out.Close(error))
    return name + ": " + error;
  return {};
}

std::string PngFile::Read(const std::filesystem::path& file, PixelImage& image) {
  int w = 0, h = 0, channels = 0;
  // The last argument makes stb deliver RGBA whatever the file holds, which is why the copy below
  // counts 4 bytes a pixel.
  unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!pixels) return "cannot read the PNG " + file.string() + ": " + stbi_failure_reason();
  image.width = w;
  image.height = h;
  image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  return {};
}

}  // namespace Platform
