#include "content/GameContent.hpp"

#include <map>
#include <set>

#include "content/audio/SoundTableFile.hpp"
#include "content/levels/CityCheck.hpp"
#include "content/settings/GameSettingsFile.hpp"
#include "platform/core/PrintableText.hpp"

namespace Content {

namespace {

// Each city once, whatever lists name it.
void CheckCities(GameContent& content) {
  std::set<std::string> checked;
  const LevelLibrary& levels = content.levels;
  for (const auto* list : {&levels.tutorialLevels, &levels.orderedLevels, &levels.randomLevels}) {
    for (const auto& level : *list) {
      if (!level || !checked.insert(level->name()).second) continue;
      if (const LevelFile* file = levels.File(level->name())) {
        CityCheck::Check(*file, *content.settings, content.report);
      }
    }
  }
}

// Names a level gives: the sky boxes, and its template. Template names: "_Level 1" is the first
// lesson's, and building it resets the bought upgrades, so a level copied from the tutorial that
// keeps it takes the player's upgrades away every time it is played. Two levels of one template
// name are told apart by nothing but their files.
void CheckNames(GameContent& content) {
  const LevelLibrary& levels = content.levels;
  std::set<std::string> tutorials;
  for (const auto& level : levels.tutorialLevels)
    if (level) tutorials.insert(level->name());
  std::map<std::string, std::string> owner;  // template name -> level name
  std::set<std::string> checked;
  for (const auto* list : {&levels.tutorialLevels, &levels.orderedLevels, &levels.randomLevels}) {
    for (const auto& level : *list) {
      if (!level || !checked.insert(level->name()).second) continue;
      const LevelFile* file = levels.File(level->name());
      if (!file) continue;
      const std::string where = LevelFile::FileName(file->name);
      const std::string name = Platform::PrintableText(file->templateName);
      if (file->templateName == "_Level 1" && !tutorials.count(file->name)) {
        content.report.Warning(where, "/template",
                               "\"_Level 1\" is the first lesson's template: building it resets "
                               "the player's bought upgrades, on a level that is not in "
                               "\"tutorialLevels\"; give the level a template name of its own "
                               "(\"_" +
                                   Platform::PrintableText(file->name) + "\")");
      }
      // The game has no sky boxes by name: a sky box material is drawn as
      // a plain gradient of its colour, and one made from a name is white.
      for (const auto& [key, sky] :
           {std::pair{"/skyboxMaterial", &file->skyboxMaterial},
            std::pair{"/lightningSkyboxMaterial", &file->lightningSkyboxMaterial}}) {
        if (sky->empty()) continue;
        content.report.Warning(where, key,
                               "no sky box is named \"" + Platform::PrintableText(*sky) +
                                   "\": the game draws every named sky box as a plain white "
                                   "sky; for a coloured sky use \"changeSolidColor\": true and "
                                   "\"cameraSolidColor\"");
      }
      auto [it, fresh] = owner.emplace(file->templateName, file->name);
      if (!fresh) {
        content.report.Warning(where, "/template",
                               "the template name \"" + name + "\" is also the template of " +
                                   Platform::PrintableText(LevelFile::FileName(it->second)) +
                                   "; keep template names unique");
      }
    }
  }
}

}  // namespace

GameContent GameContent::Load() {
  GameContent content;
  content.settings = GameSettingsFile::Load(content.report);
  content.levels = LevelLibrary::Load(content.report);
  content.sounds = SoundTableFile::Load(content.report);
  CheckCities(content);
  CheckNames(content);
  content.report.Finish();
  return content;
}

}  // namespace Content
