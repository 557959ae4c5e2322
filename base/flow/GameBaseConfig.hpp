#pragma once
// The base game's small configuration record, shipped as the text resource
// "GameBase/gameBaseConfig": {"TargetFrameRate":60}.
#include <cstdint>

#include "platform/storage/JsonSerializer.hpp"

namespace Config {

class GameBaseConfig {
 public:
  // Frames per second to ask the platform for; -1 is the platform's default
  // (vsync in a window, unlimited headless), 0 leaves the rate untouched.
  std::int32_t TargetFrameRate = -1;

  GameBaseConfig() = default;
  GameBaseConfig(const GameBaseConfig& other) : TargetFrameRate(other.TargetFrameRate) {}
  GameBaseConfig& operator=(const GameBaseConfig&) = default;

  CYCLONE_JSON_FIELDS(GameBaseConfig, TargetFrameRate)
};

}  // namespace Config
