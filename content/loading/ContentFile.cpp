/*
 * Finds and reads one content file without taking more memory than its kind allows. Read tries
 * each extension in turn, then checks and reads through the one open descriptor, so the type and
 * size it tests belong to the file it reads. The result is the text, a refusal with its reason, or
 * Missing when no candidate exists.
 */
#include "content/loading/ContentFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/storage/Resources.hpp"

namespace Content {

namespace {

// Tried in this order, as Platform::Resources does.
constexpr const char* kExtensions[] = {".json", ".txt"};

// Uses the larger unit only when it divides evenly: 262144 gives "256 KiB", while 1536 stays "1536
// bytes".
std::string Bytes(std::uintmax_t n) {
  if (n >= (1u << 20) && n % (1u << 20) == 0) return std::to_string(n >> 20) + " MiB";
  if (n >= (1u << 10) && n % (1u << 10) == 0) return std::to_string(n >> 10) + " KiB";
  return std::to_string(n) + " bytes";
}

std::string TooLarge(std::uintmax_t size, std::uintmax_t maxBytes) {
  return "the file is " + std::to_string(size) + " bytes, more than the " + Bytes(maxBytes) +
         " a file of its kind may have (see content/README.md)";
}

// Closes the descriptor however the reading ends.
struct OpenFile {
  int fd = -1;
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

ContentFile::Result ContentFile::Read(std::string_view resourcePath, std::uintmax_t maxBytes) {
  for (const char* extension : kExtensions) {
    std::filesystem::path file = Platform::Resources::Root() / std::filesystem::path(resourcePath);
    file += extension;
    // Without blocking: opening a FIFO for reading would otherwise wait for
    // a writer that never comes.
    OpenFile open{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (open.fd < 0) {
      // Only a file that is not there lets the next extension have its turn. A .json file that
      // exists but cannot be opened is refused, so a .txt beside it does not silently take its
      // place.
      if (errno == ENOENT || errno == ENOTDIR) continue;
      return {
          Outcome::Refused, {}, std::string("the file cannot be opened: ") + std::strerror(errno)};
    }
    struct stat info {};
    if (::fstat(open.fd, &info) != 0) {
      return {
          Outcome::Refused, {}, std::string("the file cannot be read: ") + std::strerror(errno)};
    }
    if (!S_ISREG(info.st_mode)) {
      return {Outcome::Refused,
              {},
              std::string("it is not a plain file (") +
                  (S_ISDIR(info.st_mode)    ? "a folder"
                   : S_ISFIFO(info.st_mode) ? "a FIFO"
                                            : "a device or socket") +
                  "); content files are plain files"};
    }
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > maxBytes) return {Outcome::Refused, {}, TooLarge(size, maxBytes)};
    // The size is read again as the bytes come: a file that grows past the
    // limit while it is read is refused all the same.
    Result result{Outcome::Read, {}, {}};
    // One byte more than the reported size leaves room for the final read that returns 0. With a
    // full buffer that read would ask for 0 bytes, and its 0 could not be told from the end of the
    // file.
    result.text.resize(static_cast<std::size_t>(size) + 1);
    std::size_t got = 0;
    for (;;) {
      if (got == result.text.size()) {
        // Checked before the buffer grows, so it stays within 4096 bytes of the limit however fast
        // the file grows.
        if (got > maxBytes) return {Outcome::Refused, {}, TooLarge(got, maxBytes)};
        result.text.resize(got + 4096);
      }
      const ssize_t n = ::read(open.fd, result.text.data() + got, result.text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        return {
            Outcome::Refused, {}, std::string("the file cannot be read: ") + std::strerror(errno)};
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) return {Outcome::Refused, {}, TooLarge(got, maxBytes)};
    result.text.resize(got);
    return result;
  }
  // A default Result has the outcome Missing.
  return {};
}

}  // namespace Content
