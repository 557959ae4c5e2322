#include "content/levels/LevelListFile.hpp"

#include "content/levels/LevelFile.hpp"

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
  auto read = [&](const char* key, std::vector<Entry>& out) {
    for (const ContentReader::Node& e :
         reader.Elements(reader.Array(root, key, ContentReader::Required))) {
      if (!e.value->is_string()) {
        reader.Invalid(e.path, "a level name (a string)", ContentReader::Describe(e.value),
                       "left out");
      } else if (auto rule = LevelFile::NameProblem(e.value->get_ref<const std::string&>())) {
        reader.Invalid(e.path, *rule, ContentReader::Describe(e.value), "left out");
      } else {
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
  std::optional<std::string> text =
      reader.LoadOrReport(ResourcePath, "the game has no levels to play");
  if (!text) return {};
  return Parse(*text, reader);
}

}  // namespace Content
