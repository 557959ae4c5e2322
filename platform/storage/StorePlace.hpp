#pragma once
// What the preference store finds at its path before SQLite opens anything,
// and the moves it makes there. SQLite follows links and opens whatever is in
// place; these checks keep it to plain files inside the data folder:
//   - a path longer than SQLite can open is refused with the reason;
//   - a link is followed only to a plain file in the same folder; a link out
//     of the folder or to a device (preferences.sqlite -> /dev/zero) is
//     refused, so SQLite never makes its companion files somewhere else;
//   - a directory, FIFO, socket or device in the database's place is the
//     database's own fault (the store moves it aside, it holds no progress);
//   - a companion file (-wal, -shm, -journal) that is not a plain file is
//     the companion's fault: the database itself is healthy and is kept.
#include <array>
#include <filesystem>
#include <string>

namespace Platform::StorePlace {

// The files SQLite keeps next to a database; they move with it, since a stale
// log left beside a fresh database would be replayed into it.
inline constexpr std::array<const char*, 3> CompanionSuffixes = {"-wal", "-shm", "-journal"};

enum class Problem {
  None,          // plain file or nothing yet: SQLite may open `openPath`
  NotAFile,      // something other than a plain file is in the database's place
  BadCompanion,  // a companion file is not a plain file; the database is fine
  Refused,       // never handed to SQLite (too long, a link out of the folder)
};

struct Inspection {
  Problem problem = Problem::None;
  std::string reason;              // printable; says what is wrong and where
  std::filesystem::path openPath;  // the database to open (a link in the folder resolved)
};

Inspection Inspect(const std::filesystem::path& file);

std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix);

// Renames the file and its companions to "<file>.<label>-<time>[-n]". A
// companion that cannot be renamed is removed, so it cannot be replayed into
// a fresh store. False (with the error) when the file itself stays.
bool MoveAside(const std::filesystem::path& file, const char* label, std::filesystem::path& aside,
               std::string& error);

// How many pages the database file says it holds, read from its header
// without SQLite: 0 for a file that is missing, empty or not a database.
// SQLite reads a file whose header read fails as an empty database, which
// the store must never take for the player's progress.
unsigned long PagesOnDisk(const std::filesystem::path& file);

// The path quoted for a log line, control characters escaped.
std::string Quoted(const std::filesystem::path& path);

}  // namespace Platform::StorePlace
