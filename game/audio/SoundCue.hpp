#pragma once
// The game's sounds, one per moment a player should hear, and the names they
// are made and tuned under (content/data/audio/sounds.json).
#include <array>
#include <cstddef>
#include <string_view>

namespace Game::Audio {

enum class SoundCue : int {
  BuildingBreaks,  // a building gives way to the tornado
  PieceCollected,  // a piece of it flies into the funnel
  BrickSold,       // a brick lands in the converter
  BillCollected,   // the tornado picks up a money bill
  GoldArrives,     // the gold counter rises (a payout of pieces)
  UpgradeBought,   // gold paid for Power, Width or Income
  ButtonPress,     // a press on a button that takes it
  ButtonDenied,    // a press on a button that cannot be used now
  LevelCompleted,
  LevelFailed,
  Wind,   // the tornado's roar, looping while it plays
  Music,  // the calm loop under everything
};

constexpr std::size_t kSoundCueCount = static_cast<std::size_t>(SoundCue::Music) + 1;

constexpr std::array<std::string_view, kSoundCueCount> kSoundCueNames = {
    "buildingBreaks", "pieceCollected", "brickSold",   "billCollected",
    "goldArrives",    "upgradeBought",  "buttonPress", "buttonDenied",
    "levelCompleted", "levelFailed",    "wind",        "music"};

constexpr std::string_view NameOf(SoundCue cue) {
  return kSoundCueNames[static_cast<std::size_t>(cue)];
}

}  // namespace Game::Audio
