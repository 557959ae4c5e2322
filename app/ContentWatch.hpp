#pragma once
// --watch: a designer saves a level file and sees it in the running game.
// Once a second (of wall time) it looks at the modification times and sizes
// of the files in the content folder; when one changed, appeared or went,
// it loads the whole content again, prints the new report, gives the level
// lists and the tuning to the game and rebuilds the level in play in place:
// the level object is removed and built again from the new files, the
// tornado back at its start and the home menu up, exactly as after a
// restart. The saved progress (level index, gold, upgrades) is not touched.
//
// Content that leaves nothing to play after the tutorial is reported and
// not taken: the level in play stays as it was until the next change.
//
// In a window the home screen's panel of content errors follows the new
// report: the old panel goes, and one with the new errors comes (none when
// they are fixed), also when a dismissed panel listed them before.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>

#include "base/levels/LevelManager.hpp"
#include "content/GameContent.hpp"
#include "framework/Actor.hpp"
#include "platform/core/Object.hpp"

namespace Game::Actors {
class ContentErrorsPanel;
}

namespace App {

class ContentWatch : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::LevelManager> {
 public:
  // What a folder looked like: each file's modification time and size.
  using Snapshot = std::map<std::filesystem::path, std::pair<std::int64_t, std::uintmax_t>>;
  // The most files looked at; a content folder holds a few dozen.
  static constexpr std::size_t kMaxFiles = 10000;

  // Where the report goes; null: not printed.
  std::ostream* out = nullptr;
  // The home screen's panel of content errors, kept up to date on reload;
  // set by a windowed run (null when the first content had no errors).
  bool showErrors = false;
  Platform::Ref<Game::Actors::ContentErrorsPanel> errorsPanel;
  // Wall seconds between two looks at the folder.
  double pollSeconds = 1.0;
  // Rebuilds done so far.
  int rebuilds() const { return rebuilds_; }

  static Snapshot Look(const std::filesystem::path& folder);
  // Loads the content again now and, when it has something to play, hands
  // it to the game and rebuilds the level in play. False when not taken.
  bool Reload();

 protected:
  void MB_Start() override;
  void MB_Update() override;

 private:
  std::filesystem::path folder_;
  Snapshot seen_;
  double nextLook_ = 0;
  int rebuilds_ = 0;
  // The content the game now plays, and the one before it (the level
  // objects removed at the end of this frame may still refer to it).
  std::shared_ptr<const Content::GameContent> current_;
  std::shared_ptr<const Content::GameContent> previous_;
};

}  // namespace App
