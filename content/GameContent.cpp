#include "content/GameContent.hpp"

#include <set>

#include "content/audio/SoundTableFile.hpp"
#include "content/levels/CityCheck.hpp"
#include "content/settings/GameSettingsFile.hpp"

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

}  // namespace

GameContent GameContent::Load() {
  GameContent content;
  content.settings = GameSettingsFile::Load(content.report);
  content.levels = LevelLibrary::Load(content.report);
  content.sounds = SoundTableFile::Load(content.report);
  CheckCities(content);
  content.report.Finish();
  return content;
}

}  // namespace Content
