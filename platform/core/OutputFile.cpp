/*
 * Opens a regular file for writing, writes whole buffers and closes it, turning failures into a
 * text that names the path. Open returns an object even on failure; it then holds descriptor -1,
 * which Write rejects and Close ignores. A descriptor has one owner: a move takes it and leaves -1
 * behind.
 */
#include "platform/core/OutputFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace Platform {

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

std::string Quoted(const std::filesystem::path& path) {
  return "\"" + path.string() + "\"";
}

}  // namespace

OutputFile::~OutputFile() {
  Close();
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

OutputFile OutputFile::Open(const std::filesystem::path& path, Mode mode, Links links,
                            std::string& error) {
  error.clear();
  OutputFile file;
  file.path_ = path;
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no reader.
  int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC;
  if (mode == Mode::Append) flags |= O_APPEND;
  if (links == Links::Refuse) flags |= O_NOFOLLOW;
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // Saved at once, since lstat may overwrite errno.
    const int cause = errno;
    struct stat info {};
    // Name what is in the way when it is the reason: a link not followed, a
    // FIFO nobody reads (ENXIO), a folder.
    if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      error = "cannot write " + Quoted(path) + ": it is " + KindOf(info.st_mode) +
              ", not a regular file";
    } else {
      error = "cannot write " + Quoted(path) + ": " + std::strerror(cause);
    }
    return file;
  }
  file.fd_ = fd;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error = "cannot write " + Quoted(path) + ": " + std::strerror(errno);
    file.Close();
    return file;
  }
  // A device, or a FIFO with a reader, can open without error, so the type is checked on the
  // descriptor itself.
  if (!S_ISREG(info.st_mode)) {
    error =
        "cannot write " + Quoted(path) + ": it is " + KindOf(info.st_mode) + ", not a regular file";
    file.Close();
    return file;
  }
  // Emptying waits until the target is known to be a regular file, which is why the open flags
  // lack O_TRUNC.
  if (mode == Mode::Replace && ::ftruncate(fd, 0) != 0) {
    error = "cannot write " + Quoted(path) + ": " + std::strerror(errno);
    file.Close();
  }
  return file;
}

bool OutputFile::Write(std::string_view bytes, std::string& error) {
  if (fd_ < 0) {
    error = "cannot write " + Quoted(path_) + ": it is not open";
    return false;
  }
  // write may accept only part: if it takes 4 of 10 bytes, the next pass sends the other 6.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "cannot write " + Quoted(path_) + ": " +
              (n < 0 ? std::strerror(errno) : "nothing was written");
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool OutputFile::Close(std::string& error) {
  if (fd_ < 0) return true;
  // The member becomes -1 before the result is known, so a failed close is not repeated on a
  // number that may already belong to another file.
  const int result = ::close(std::exchange(fd_, -1));
  if (result != 0 && errno != EINTR) {
    error = "cannot write " + Quoted(path_) + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// Used by the destructor and move assignment, which cannot report; a caller that needs the close
// error uses the other overload.
void OutputFile::Close() {
  std::string ignored;
  Close(ignored);
}

}  // namespace Platform
