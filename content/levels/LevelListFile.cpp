#include "content/levels/LevelListFile.hpp"

#include "platform/storage/Resources.hpp"

namespace Content {

LevelListFile LevelListFile::Parse(std::string_view text, ContentReader& reader) {
  LevelListFile lists;
  const ContentReader::Node root = reader.Parse(text);
  if (!root) return lists;
  reader.ExpectOnly(root, {"tutorialLevels", "orderedLevels", "randomLevels"});
  reader.Read(root, "tutorialLevels", lists.tutorialLevels, ContentReader::Required);
  reader.Read(root, "orderedLevels", lists.orderedLevels, ContentReader::Required);
  reader.Read(root, "randomLevels", lists.randomLevels, ContentReader::Required);
  return lists;
}

LevelListFile LevelListFile::Load(ContentReport& report) {
  ContentReader reader(std::string(FileName), report);
  std::optional<std::string> text = Platform::Resources::LoadText(ResourcePath);
  if (!text) {
    reader.Error("", "file not found in " + Platform::Resources::Root().string() +
                         "; the game has no levels to play");
    return {};
  }
  return Parse(*text, reader);
}

}  // namespace Content
