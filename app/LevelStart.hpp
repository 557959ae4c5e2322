#pragma once
// Starting a run at a chosen level (--level NAME): the level index at which
// the game's own level choice gives that level, written into the progress
// record of the run's data folder before the game reads it. Play then goes
// on from there as it would for a player who got that far.
//
// A name is looked up in the tutorial list first, then the ordered list,
// then the random list: a tutorial level is its position, an ordered level
// comes after the tutorials, a random level at the first index past both
// lists whose draw (with no level completed yet) falls on it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "content/levels/LevelLibrary.hpp"

namespace App {

class LevelStart {
 public:
  struct Found {
    std::int32_t index = 0;
    // "tutorial", "ordered" or "random".
    std::string list;
  };

  // The index that plays `name`; nothing when no list names it.
  static std::optional<Found> Find(const Content::LevelLibrary& levels, const std::string& name);
  // Every level name the lists hold, each once, in the order a player meets
  // the lists ("Tutorial, Downtown, ...").
  static std::string Names(const Content::LevelLibrary& levels);
  // Stores the progress record {"Level": index, "LastLevels": []} in the
  // store file (made when missing). False, with the reason, when it cannot
  // be written.
  static bool WriteProgress(const std::filesystem::path& storeFile, std::int32_t index,
                            std::string& error);
};

}  // namespace App
