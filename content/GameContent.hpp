#pragma once
// Everything the game reads from the content folder at start-up: the tuning
// record and the levels with their lists, plus the report of every problem
// found on the way. Loading never fails: bad files are reported (on the
// debug log and in `report`) and the game gets defaults or fewer levels.
#include <memory>

#include "content/levels/LevelLibrary.hpp"
#include "content/loading/ContentReport.hpp"
#include "game/audio/SoundTable.hpp"
#include "game/economy/GameSettings.hpp"

namespace Content {

class GameContent {
 public:
  // From Platform::Resources::Root() (the build's content folder unless moved).
  static GameContent Load();

  ContentReport report;
  std::shared_ptr<GameSettings> settings;
  LevelLibrary levels;
  // How loud and how often each sound plays; null: the built-in tuning.
  std::shared_ptr<const Game::Audio::SoundTable> sounds;
};

}  // namespace Content
