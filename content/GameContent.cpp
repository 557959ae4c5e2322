#include "content/GameContent.hpp"

#include "content/settings/GameSettingsFile.hpp"

namespace Content {

GameContent GameContent::Load() {
  GameContent content;
  content.settings = GameSettingsFile::Load(content.report);
  content.levels = LevelLibrary::Load(content.report);
  content.report.Finish();
  return content;
}

}  // namespace Content
