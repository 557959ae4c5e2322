#pragma once
// The sound table as shipped: content/data/audio/sounds.json.
//
//   {"sounds": {"pieceCollected": {"volume": 0.1, "pitch": 1, "pitchSpread": 0.25,
//                                  "minInterval": 0.06, "maxVoices": 3}, ...},
//    "wind": {"fullSpeed": 10, "speedPitch": 0.5, "widthPitch": 0.03}}
//
// A content folder without the file plays the built-in tuning, unreported.
// Every sound of SoundCue has its entry; within one, each member is optional
// and a missing one keeps Fallback()'s value. A value of the wrong type or
// out of its range is reported with the file and the path and the fallback
// is used: volume 0 to 1, pitch 0.25 to 4, pitchSpread 0 to 0.5,
// minInterval 0 to 10 s, maxVoices 1 to 8.
#include <memory>
#include <string_view>

#include "content/loading/ContentReader.hpp"
#include "game/audio/SoundTable.hpp"

namespace Content {

class SoundTableFile {
 public:
  static constexpr std::string_view ResourcePath = "audio/sounds";
  static constexpr std::string_view FileName = "audio/sounds.json";

  // The tuning the sounds were made for; the shipped file holds the same.
  static Game::Audio::SoundTable Fallback();
  // Never null.
  static std::shared_ptr<const Game::Audio::SoundTable> Load(ContentReport& report);
  static Game::Audio::SoundTable Parse(std::string_view text, ContentReader& reader);

 private:
  static Game::Audio::SoundTable Read(std::string_view text, ContentReader& reader);
};

}  // namespace Content
