#pragma once
// The data folder's lock: one copy of the game at a time saves into a data
// folder. The preference store takes an exclusive advisory lock (flock) on
// "<store name>.lock" beside its file for as long as it is open; a second
// copy of the game finds the lock taken and plays read-only, so two copies
// never interleave their saves. The lock belongs to the open file, so the
// operating system drops it when the process dies, even by SIGKILL: a killed
// run never leaves the folder locked.
#include <filesystem>
#include <string>

namespace Platform {

class StoreLock {
 public:
  enum class Result {
    Held,          // this store alone may write
    TakenByOther,  // another open store (another copy of the game) holds it
    Unavailable,   // no lock can be had here (see Reason()); the store goes on without
  };

  StoreLock() = default;
  ~StoreLock() { Release(); }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  // The lock file of a store file: "preferences.sqlite" -> "preferences.lock".
  static std::filesystem::path FileFor(const std::filesystem::path& store);

  // Never waits: a lock that is taken is reported at once.
  Result Take(const std::filesystem::path& store);
  void Release();
  bool IsHeld() const { return fd_ >= 0; }
  const std::string& Reason() const { return reason_; }

 private:
  int fd_ = -1;
  std::string reason_;
};

}  // namespace Platform
