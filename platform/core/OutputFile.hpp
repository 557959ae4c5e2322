#pragma once
// OutputFile: a file the game writes (the analytics outbox, screenshots,
// input scripts), opened so that nothing a player's machine puts in its
// place can hang or redirect the game.
//
// Open() never blocks: the file is opened with O_NONBLOCK, so a FIFO with
// no reader is refused at once (a FIFO with one is refused by the check
// below). Unless the caller names the path itself (a command-line argument)
// the last part of the path is not followed when it is a symbolic link
// (O_NOFOLLOW), so a link left in the data folder cannot point a write at
// another file. What was opened is checked with fstat to be a regular file;
// a FIFO, a device, a socket or a directory is refused with a message naming
// the path and what it is. Only then is a replaced file emptied (never
// before the check, so a refused file is left as it was).
//
// Write() writes everything or reports why not (disk full, the file gone);
// short writes and interrupted calls are retried. Nothing here throws.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

class OutputFile {
 public:
  enum class Mode {
    Append,   // keep what is there, add at the end (created if missing)
    Replace,  // start the file empty (created if missing)
    Probe,    // create if missing, keep what is there, write nothing
  };
  enum class Links {
    Refuse,  // the path's last part must not be a symbolic link
    Follow,  // the player named this path: a link in it is theirs
  };

  OutputFile() = default;
  ~OutputFile();
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The open file, or a closed one with `error` set to a sentence naming the
  // path and the reason ("... is a FIFO, not a regular file").
  static OutputFile Open(const std::filesystem::path& path, Mode mode, Links links,
                         std::string& error);

  bool IsOpen() const { return fd_ >= 0; }
  explicit operator bool() const { return IsOpen(); }
  // Writes all of `bytes`; false with `error` set when it cannot.
  bool Write(std::string_view bytes, std::string& error);
  // Closes the file; false with `error` set when the last writes failed.
  bool Close(std::string& error);
  void Close();

  const std::filesystem::path& path() const { return path_; }

 private:
  int fd_ = -1;
  std::filesystem::path path_;
};

}  // namespace Platform
