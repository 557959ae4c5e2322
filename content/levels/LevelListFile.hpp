#pragma once
// The three level lists (content/data/levels/levelLists.json), by asset name:
//   {"tutorialLevels": ["Tutorial"], "orderedLevels": [...], "randomLevels": [...]}
// A name may appear in several lists (the same asset is then shared).
#include <string>
#include <string_view>
#include <vector>

#include "content/loading/ContentReader.hpp"

namespace Content {

class LevelListFile {
 public:
  static constexpr std::string_view ResourcePath = "levels/levelLists";
  static constexpr std::string_view FileName = "levels/levelLists.json";

  std::vector<std::string> tutorialLevels;
  std::vector<std::string> orderedLevels;
  std::vector<std::string> randomLevels;

  // All three lists are required (an empty list is written []); a missing
  // or broken one is reported and taken as empty.
  static LevelListFile Parse(std::string_view text, ContentReader& reader);
  // The shipped file; a missing file is reported and gives empty lists.
  static LevelListFile Load(ContentReport& report);
};

}  // namespace Content
