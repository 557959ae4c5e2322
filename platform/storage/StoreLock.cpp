#include "platform/storage/StoreLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/storage/StorePlace.hpp"

namespace Platform {
namespace fs = std::filesystem;

fs::path StoreLock::FileFor(const fs::path& store) {
  fs::path lock = store;
  lock.replace_extension(".lock");
  return lock;
}

StoreLock::Result StoreLock::Take(const fs::path& store) {
  Release();
  reason_.clear();
  const fs::path file = FileFor(store);
  // Not following links and not blocking: a FIFO or a link in the lock's
  // place must not hang the start or reach out of the folder.
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = open(file.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
  // In a folder that cannot be written, an existing lock file still locks
  // (flock needs no write access).
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    fd = open(file.c_str(), O_RDONLY | kFlags);
  }
  if (fd < 0) {
    reason_ = StorePlace::Quoted(file) + " cannot be opened (" + std::strerror(errno) + ")";
    return Result::Unavailable;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    reason_ = StorePlace::Quoted(file) + " is not a plain file";
    return Result::Unavailable;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return Result::TakenByOther;
    reason_ = StorePlace::Quoted(file) + " cannot be locked (" + std::strerror(error) + ")";
    return Result::Unavailable;
  }
  fd_ = fd;
  return Result::Held;
}

void StoreLock::Release() {
  if (fd_ < 0) return;
  close(fd_);  // closing the only descriptor drops the flock
  fd_ = -1;
}

}  // namespace Platform
