/*
 * Reads the three level lists into entries that pair a name with its place in the file. Load
 * fetches the text and gives it to Parse, which runs Read inside the reader's Guarded with empty
 * lists as the fallback. Entries that are repeated, not strings or not valid names are reported
 * and dropped one by one, so the others keep their order and their original index in the path.
 */
#include "content/levels/LevelListFile.hpp"

#include <functional>
#include <map>
#include <string>

#include "content/levels/LevelFile.hpp"
#include "content/loading/ContentFile.hpp"
#include "platform/core/PrintableText.hpp"

namespace Content {

LevelListFile LevelListFile::Parse(std::string_view text, ContentReader& reader) {
  return reader.Guarded<LevelListFile>([&] { return Read(text, reader); }, {},
                                       "the game has no levels to play");
}

LevelListFile LevelListFile::Read(std::string_view text, ContentReader& reader) {
  LevelListFile lists;
  const ContentReader::Node root = reader.Parse(text);
  if (!root) return lists;
  reader.ExpectOnly(root, {"tutorialLevels", "orderedLevels", "randomLevels"});
  // The map of seen names is made anew for each list, so a name may stand in several lists but
  // only once in each.
  auto read = [&](const char* key, std::vector<Entry>& out) {
    // Where each name was first listed: a name listed again in the same
    // list is played once (a tutorial listed twice would reset the bought
    // upgrades twice, or for ever).
    std::map<std::string, std::string, std::less<>> first;
    for (const ContentReader::Node& e :
         reader.Elements(reader.Array(root, key, ContentReader::Required))) {
      if (e.value->is_string()) {
        const std::string& name = e.value->get_ref<const std::string&>();
        if (auto seen = first.find(name); seen != first.end()) {
          reader.Warning(e.path,
                         "names level \"" + Platform::PrintableText(name) + "\" again (first at " +
                             seen->second + "); left out: a list plays each level once",
                         "level listed again");
          continue;
        }
        // Recorded before the name rule is checked, so a bad name listed twice gives one report on
        // the rule and then one on the repeat.
        first.emplace(name, e.path);
      }
      if (!e.value->is_string()) {
        reader.Invalid(e.path, "a level name (a string)", ContentReader::Describe(e.value),
                       "left out");
      } else if (auto rule = LevelFile::NameProblem(e.value->get_ref<const std::string&>())) {
        reader.Invalid(e.path, *rule, ContentReader::Describe(e.value), "left out");
      } else {
        // The path is kept because the level file is loaded later, and a failure there is reported
        // at this entry.
        out.push_back({e.value->get<std::string>(), e.path});
      }
    }
  };
  read("tutorialLevels", lists.tutorialLevels);
  read("orderedLevels", lists.orderedLevels);
  read("randomLevels", lists.randomLevels);
  return lists;
}

LevelListFile LevelListFile::Load(ContentReport& report) {
  ContentReader reader(std::string(FileName), report);
  std::optional<std::string> text = reader.LoadOrReport(
      ResourcePath, ContentFile::kMaxLevelListBytes, "the game has no levels to play");
  if (!text) return {};
  return Parse(*text, reader);
}

}  // namespace Content
