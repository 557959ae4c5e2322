#pragma once
// Running the whole program in a test, as `cyclone` would run from the
// command line, and reading what it printed.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/CycloneProgram.hpp"
#include "platform/core/Log.hpp"
#include "support/TempFolder.hpp"

namespace TestSupport {

struct ProgramRun {
  int code;
  std::string out;
  std::string err;
  int destroyedLines;  // "building destroed" on the debug log
};

// A content folder of the test's own, as a level designer would make one:
// the shipped settings, Harbor copied as MyHarbor, and the lists given.
inline void FillDesignerFolder(const std::filesystem::path& dir, const std::string& lists) {
  const std::filesystem::path shipped(CYCLONE_CONTENT_DIR);
  std::filesystem::create_directories(dir / "levels");
  std::filesystem::create_directories(dir / "settings");
  std::filesystem::copy_file(shipped / "settings/GameSettings.json",
                             dir / "settings/GameSettings.json");
  std::filesystem::copy_file(shipped / "levels/Harbor.json", dir / "levels/MyHarbor.json");
  std::ofstream(dir / "levels/levelLists.json") << lists;
}

// One program run; the debug log is captured (and kept off the test output).
inline ProgramRun RunCyclone(const std::vector<std::string>& arguments) {
  Platform::CapturingLogSink log;
  std::ostringstream out, err;
  const int code = App::CycloneProgram::Main(arguments, out, err);
  return {code, out.str(), err.str(), log.Count(Platform::LogType::Info, "building destroed")};
}

// A folder of the test's own (a TempFolder, removed with the object); the
// folder itself when `create`, otherwise a path inside it that does not exist
// yet (the program makes it, or is to refuse it).
class FreshFolder {
 public:
  explicit FreshFolder(const std::string& name, bool create = true)
      : temp_("cyclone-" + name), path_(create ? temp_.path() : temp_ / "data") {}
  const std::filesystem::path& path() const { return path_; }
  operator const std::filesystem::path&() const { return path_; }
  std::string string() const { return path_.string(); }
  std::filesystem::path operator/(const std::filesystem::path& relative) const {
    return path_ / relative;
  }

 private:
  TempFolder temp_;
  std::filesystem::path path_;
};

// The line for each finished level: the autopilot's, a replay's or a player's.
struct LevelLine {
  std::string name;
  float seconds;
  int pieces, bricks, bills, gold, upgrades;
};

inline std::vector<LevelLine> LevelLines(const std::string& out) {
  const std::regex line(
      R"re((?:autopilot|replay|player): level \d+ "([^"]+)": ([0-9.]+) game s, (\d+) pieces collected, (\d+) bricks sold, (\d+) bills, ([+-]\d+) gold, (\d+) upgrades bought)re");
  std::vector<LevelLine> lines;
  for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it) {
    const auto& m = *it;
    lines.push_back({m[1], std::stof(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]),
                     std::stoi(m[6]), std::stoi(m[7])});
  }
  return lines;
}

}  // namespace TestSupport
