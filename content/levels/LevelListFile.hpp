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

  // A listed name and its JSON pointer in the file ("/randomLevels/2"), so
  // a problem with the level can be reported where it was listed.
  struct Entry {
    std::string name;
    std::string path;
    bool operator==(const Entry&) const = default;
  };

  std::vector<Entry> tutorialLevels;
  std::vector<Entry> orderedLevels;
  std::vector<Entry> randomLevels;

  // All three lists are required (an empty list is written []); a missing
  // or broken one is reported and taken as empty, an entry that is not a
  // string is reported and left out.
  static LevelListFile Parse(std::string_view text, ContentReader& reader);
  // The shipped file; a missing file is reported and gives empty lists.
  static LevelListFile Load(ContentReport& report);

 private:
  static LevelListFile Read(std::string_view text, ContentReader& reader);
};

}  // namespace Content
