#include "platform/render/PngFile.hpp"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace Platform {

namespace {

void Collect(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(context);
  const auto* begin = static_cast<const unsigned char*>(data);
  bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

std::string PngFile::Write(const std::filesystem::path& file, const PixelImage& image) {
  const std::string name = "cannot write the PNG " + file.string();
  if (image.empty() ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    return name + ": the picture is empty";
  std::vector<unsigned char> png;
  if (!stbi_write_png_to_func(Collect, &png, image.width, image.height, 4, image.rgba.data(),
                              image.width * 4))
    return name + ": encoding failed";
  errno = 0;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return name + ": " + (errno ? std::strerror(errno) : "cannot open it");
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  if (!out) return name + ": " + (errno ? std::strerror(errno) : "the write failed");
  return {};
}

std::string PngFile::Read(const std::filesystem::path& file, PixelImage& image) {
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!pixels) return "cannot read the PNG " + file.string() + ": " + stbi_failure_reason();
  image.width = w;
  image.height = h;
  image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  return {};
}

}  // namespace Platform
