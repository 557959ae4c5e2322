#pragma once
// GameData: the player's progress, persisted as
//   "__ENTITY(GameData)#default" = {"Level":3,"LastLevels":["Harbor","Suburbs"]}
//
// Level counts the levels completed; it is the zero-based index of the level
// to play next and is shown and reported as Level + 1. LastLevels holds the
// most recently completed level names, oldest first, which the random level
// choice avoids. A new record has Level 0 and no names; "no list yet" and
// "an empty list" mean the same to every reader, so the list is stored as []
// until a name is recorded.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Entity.hpp"
#include "platform/storage/JsonFields.hpp"

namespace Vantorel::Entities {

class GameData : public ManagerFramework::Entity<GameData> {
 public:
  std::int32_t Level = 0;
  std::vector<std::string> LastLevels;

  CYCLONE_JSON_FIELDS(GameData, Level, LastLevels)

  // The highest Level: one below the 32-bit limit, so the level shown and
  // reported (Level + 1) is still a 32-bit number.
  static constexpr std::int32_t MaxLevel = INT32_MAX - 1;

  // Sets Level and saves the record.
  void UpdateLevel(std::int32_t level);
  // Counts one more completed level and saves; at MaxLevel the counter stays
  // where it is, the error is logged, and false comes back.
  bool AdvanceLevel();
  // Appends the name; if the list then holds more than maxCount names,
  // drops the oldest one (once, so a list already over the bound keeps its
  // length); saves the record.
  void UpdateLastLevelName(std::int32_t maxCount, const std::string& name);

 protected:
  bool Init() override { return true; }
};

}  // namespace Vantorel::Entities

// Compiled once, in GameData.cpp.
extern template class Vantorel::ManagerFramework::Entity<Vantorel::Entities::GameData>;
