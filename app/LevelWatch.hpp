#pragma once
// Watches the levels of a run that the autopilot does not play (a replay, or
// a player in the window): it keeps the same score of each level as the
// autopilot does (LevelScorekeeper) and prints the same line per finished
// level, under its own name ("replay: level 1 ..."), so a replayed run can be
// set beside the run it was recorded from. In every run it also notes the
// frame in which a level ended, for the pose checksums (RunWatch).
//
// It only listens; it never changes the game.
#include <ostream>
#include <string>
#include <utility>

#include "app/LevelScorekeeper.hpp"
#include "base/levels/LevelManager.hpp"
#include "framework/Actor.hpp"

namespace App {

class LevelWatch : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::LevelManager> {
 public:
  using Arguments = Vantorel::ManagerFramework::Arguments;

  // Where the level lines go; null: no scores are kept (the autopilot's
  // PlayPilot keeps them in its runs).
  std::ostream* out = nullptr;
  // The name the level lines are printed under.
  std::string speaker = "replay";

  // Levels that have ended so far.
  int levelsEnded() const { return levelsEnded_; }
  // True once after a frame in which a level ended.
  bool TakeLevelEnd() { return std::exchange(levelEnded_, false); }
  const LevelScorekeeper& scores() const { return scorekeeper_; }

 protected:
  void MB_Listen(bool status) override;
  void MB_Start() override;
  void MB_Update() override;

 private:
  void InitLevel(Arguments& args);
  void GameStart(Arguments& args);
  void GameOver(Arguments& args);
  void BrickLanded(Arguments& args);

  LevelScorekeeper scorekeeper_;
  int levelsEnded_ = 0;
  bool levelEnded_ = false;
};

}  // namespace App
