#pragma once
// The GameSettings record as shipped: content/data/settings/GameSettings.json,
// one JSON object with one member per field of GameSettings, named as the
// field. Every member is required; a missing or unusable one is reported and
// takes its value from Fallback(), so a damaged file still gives a playable
// game.
#include <memory>
#include <string_view>

#include "content/loading/ContentReader.hpp"
#include "game/economy/GameSettings.hpp"

namespace Content {

class GameSettingsFile {
 public:
  static constexpr std::string_view ResourcePath = "settings/GameSettings";
  static constexpr std::string_view FileName = "settings/GameSettings.json";

  // The tuning the game was balanced with; the shipped file holds the same
  // numbers. Power 0 breaks the first buildings (power 10), each Power
  // upgrade opens the next tier, and the first price of every upgrade is
  // earned in one or two levels.
  static GameSettings Fallback();

  // Loads the shipped record; never null.
  static std::shared_ptr<GameSettings> Load(ContentReport& report);
  // Reads the text of a settings file. Every problem is reported; fields
  // without a usable member keep Fallback()'s value.
  static GameSettings Parse(std::string_view text, ContentReader& reader);

 private:
  static GameSettings Read(std::string_view text, ContentReader& reader);
};

}  // namespace Content
