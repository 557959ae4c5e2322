#include "app/ContentWatch.hpp"

#include <chrono>
#include <system_error>

#include "app/ContentCheck.hpp"
#include "base/flow/GameManager.hpp"
#include "content/scene/ContentErrorsBuilder.hpp"
#include "game/economy/SettingsManager.hpp"
#include "game/ui/ContentErrorsPanel.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/Resources.hpp"

namespace App {

namespace {

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ContentWatch::Snapshot ContentWatch::Look(const std::filesystem::path& folder) {
  Snapshot snapshot;
  std::error_code ec;
  // Links are not followed: a link to a big tree elsewhere is not the
  // content folder's business, and a loop of links cannot trap the walk.
  std::filesystem::recursive_directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (snapshot.size() >= kMaxFiles) break;
    std::error_code fileError;
    if (!it->is_regular_file(fileError) || fileError) continue;
    const auto time = it->last_write_time(fileError);
    const auto size = fileError ? 0 : it->file_size(fileError);
    if (fileError) continue;
    snapshot[it->path()] = {static_cast<std::int64_t>(time.time_since_epoch().count()), size};
  }
  return snapshot;
}

void ContentWatch::MB_Start() {
  folder_ = Platform::Resources::Root();
  seen_ = Look(folder_);
  nextLook_ = WallSeconds() + pollSeconds;
  if (out)
    *out << "watch: looking for changes in " << folder_.string() << " every " << pollSeconds
         << " s\n";
}

void ContentWatch::MB_Update() {
  const double now = WallSeconds();
  if (now < nextLook_) return;
  nextLook_ = now + pollSeconds;
  Snapshot look = Look(folder_);
  if (look == seen_) return;
  seen_ = std::move(look);
  Reload();
}

bool ContentWatch::Reload() {
  auto fresh = std::make_shared<const Content::GameContent>(Content::GameContent::Load());
  if (out) {
    *out << "watch: the content changed; reloaded\n";
    ContentCheck::Print(*fresh, *out);
  }
  if (showErrors) {
    if (errorsPanel) world().Destroy(errorsPanel->gameObject());
    errorsPanel = Content::ContentErrorsBuilder::Build(world(), *fresh);
  }
  const auto& levels = fresh->levels;
  if (levels.orderedLevels.empty() && levels.randomLevels.empty()) {
    if (out) *out << "watch: nothing to play in the new content; the level in play is kept\n";
    return false;
  }
  using Vantorel::Managers::GameManager;
  using Vantorel::Managers::LevelManager;
  LevelManager* levelManager = LevelManager::Instance();
  GameManager* game = GameManager::Instance();
  if (!levelManager || !game) return false;
  levels.AssignTo(*levelManager);
  // The tuning is copied into the record the game already holds: parts of
  // the game keep references to it.
  auto* settings = Game::Managers::SettingsManager::Instance();
  if (settings && settings->gameSettings && fresh->settings) {
    *settings->gameSettings = *fresh->settings;
  } else if (settings) {
    settings->gameSettings = fresh->settings;
  }
  previous_ = std::move(current_);
  current_ = std::move(fresh);
  // A restart from whatever state the game is in: the level object goes,
  // the level for the saved index is built from the new lists, and the
  // home menu waits for play. In play or after it, the game's own restart
  // does all of it; at the home menu nothing was started, so the level
  // manager removes the level and the game announces a new one.
  if (game->IsGameStarted()) {
    game->GameStatus_Restart(false, !game->IsGameOver());
  } else {
    Vantorel::ManagerFramework::Arguments none;
    levelManager->GameStatus_Restart(none);
    game->GameStatus_Init();
  }
  ++rebuilds_;
  if (out) *out << "watch: level rebuilt (" << rebuilds_ << ")\n";
  return true;
}

}  // namespace App
