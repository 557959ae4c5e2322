/*
 * Decides whether a path can be handed to SQLite as a database, estimates how many pages a
 * database file should have, and moves a file out of the way together with its companions. Inspect
 * works from file types and path text without opening the database; its result carries either the
 * reason for refusal or the path to open, which differs from the given one when that is a link.
 */
#include "platform/storage/StorePlace.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <system_error>

#include "platform/core/LocalTime.hpp"
#include "platform/core/PrintableText.hpp"

namespace Platform::StorePlace {
namespace fs = std::filesystem;

namespace {

// Paths in messages are shown whole up to this length, then cut.
constexpr std::size_t kPathTextBytes = 1024;

// The link case is reached only for companion files, which Inspect looks at with lstat; FollowLink
// passes the mode of the link's final target.
const char* KindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISLNK(mode)) return "a link";
  return "not a plain file";
}

// The longest path SQLite's file layer opens (its own limit, 512 bytes on
// Unix), less the longest companion suffix it appends.
std::size_t LongestPath() {
  const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  const std::size_t limit = vfs ? static_cast<std::size_t>(vfs->mxPathname) : 512;
  // With a limit of 512 this gives 512 - 8 - 1 = 503 bytes.
  return limit - std::strlen("-journal") - 1;
}

Inspection Refuse(std::string reason) {
  return {Problem::Refused, std::move(reason), {}};
}

// Where a link in the database's place may lead: a plain file in the same
// folder. Anything else is refused before SQLite could follow it.
Inspection FollowLink(const fs::path& file) {
  std::error_code ec;
  const fs::path target = fs::canonical(file, ec);
  if (ec) return Refuse("it is a link to a missing or unreachable file");
  // Both sides are made canonical, so a data folder that is itself reached through a link still
  // compares equal. The parent must match exactly: a target in a subfolder is refused too.
  const fs::path folder = fs::canonical(file.parent_path().empty() ? "." : file.parent_path(), ec);
  if (ec || target.parent_path() != folder) {
    return Refuse("it is a link out of the data folder (to " + Quoted(target) +
                  "); the store only writes inside the data folder");
  }
  struct stat info {};
  if (stat(target.c_str(), &info) != 0) return Refuse("it is a link to an unreachable file");
  if (!S_ISREG(info.st_mode)) {
    return Refuse("it is a link to " + Quoted(target) + ", which is " + KindName(info.st_mode));
  }
  return {Problem::None, {}, target};
}

}  // namespace

std::string Quoted(const fs::path& path) {
  // Built by appending: "\"" + string + "\"" trips a false -Wrestrict in g++ 12 at -O3.
  std::string out(1, '"');
  out += PrintableText(path.string(), kPathTextBytes);
  out += '"';
  return out;
}

fs::path WithSuffix(const fs::path& path, const char* suffix) {
  fs::path out = path;
  out += suffix;
  return out;
}

// Checks run from the path's length to the file and then its companions, and the first problem
// found is returned. A file that does not exist yet passes, with the given path as openPath.
Inspection Inspect(const fs::path& file) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(file, ec);
  if (ec || absolute.native().size() > LongestPath()) {
    return Refuse("its path is " + std::to_string(absolute.native().size()) +
                  " bytes long, longer than the " + std::to_string(LongestPath()) +
                  " bytes SQLite can open; choose a data folder with a shorter path (--data-dir)");
  }
  Inspection found{Problem::None, {}, file};
  struct stat info {};
  if (lstat(file.c_str(), &info) == 0) {
    if (S_ISLNK(info.st_mode)) {
      found = FollowLink(file);
      if (found.problem != Problem::None) return found;
    } else if (!S_ISREG(info.st_mode)) {
      return {Problem::NotAFile, std::string(KindName(info.st_mode)) + " is in its place", {}};
    }
  }
  for (const char* suffix : CompanionSuffixes) {
    // Built from openPath, because SQLite names the companions after the file it opens; for a link
    // they sit beside the target's name, not the link's.
    const fs::path companion = WithSuffix(found.openPath, suffix);
    if (lstat(companion.c_str(), &info) != 0 || S_ISREG(info.st_mode)) continue;
    return {Problem::BadCompanion,
            "its companion file " + Quoted(companion) + " is " + KindName(info.st_mode) +
                ", not a plain file SQLite can use",
            found.openPath};
  }
  return found;
}

// Returns 0 when the file cannot be opened, is shorter than the 100-byte header or does not start
// with SQLite's signature.
unsigned long PagesOnDisk(const fs::path& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  unsigned char header[100] = {};
  struct stat info {};
  const bool read = pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) &&
                    fstat(fd, &info) == 0;
  close(fd);
  // The 16 bytes compared include the string's terminating zero, which is part of the signature.
  if (!read || std::memcmp(header, "SQLite format 3", 16) != 0) return 0;
  auto number = [&](int at) {
    return (static_cast<unsigned long>(header[at]) << 24) | (header[at + 1] << 16) |
           (header[at + 2] << 8) | header[at + 3];
  };
  unsigned long pageSize = (header[16] << 8) | header[17];
  // The two-byte field cannot hold 65536, so the file format stores that size as 1.
  if (pageSize == 1) pageSize = 65536;
  const unsigned long bySize = pageSize ? static_cast<unsigned long>(info.st_size) / pageSize : 0;
  // The header's own count is valid when its change counter matches.
  const unsigned long byHeader = number(24) == number(92) ? number(28) : 0;
  // The larger count wins, so a file cut short still reports its former size: 40960 bytes in
  // 4096-byte pages are 10, but a valid header count of 25 gives 25.
  return byHeader > bySize ? byHeader : bySize;
}

// The database goes first; if its rename fails, error is set and the companions stay untouched
// beside it.
bool MoveAside(const fs::path& file, const char* label, fs::path& aside, std::string& error) {
  std::error_code ec;
  const std::string base = file.string() + "." + label + "-" + FormatLocalTime("%Y%m%d-%H%M%S");
  aside = base;
  // The name only resolves to seconds, so a second move within the same second gets "-2", the next
  // "-3".
  for (int n = 2; fs::symlink_status(aside, ec).type() != fs::file_type::not_found; ++n) {
    aside = base + "-" + std::to_string(n);
  }
  fs::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  for (const char* suffix : CompanionSuffixes) {
    const fs::path from = WithSuffix(file, suffix);
    if (fs::symlink_status(from, ec).type() == fs::file_type::not_found) continue;
    fs::rename(from, WithSuffix(aside, suffix), ec);
    // A companion left under the old name could be taken for part of the next database created
    // there, so one that cannot be moved is deleted. The result stays true either way.
    if (ec) fs::remove_all(from, ec);
  }
  return true;
}

}  // namespace Platform::StorePlace
