#pragma once
// Writes a level file (content/data/levels/<Name>.json) from a LevelFile, in
// the layout of the hand-written files: the level's look first, then the
// level actor, then the city with one building per line. Tools that make
// levels (the level generator) write through this, so what they write is
// exactly what LevelFile reads.
//
// The text is a pure function of the record: the same level always gives
// the same bytes. Numbers are written in their shortest form that reads back
// as the same float. Members the reader treats as optional are left out
// when they hold nothing (no sky box names without their switch, no fog
// record when fog is off and the record is the default one, no upgrade
// area when the city has none, no building type when it is empty).
#include <string>

#include "content/levels/LevelFile.hpp"

namespace Content {

class LevelFileWriter {
 public:
  static std::string Write(const LevelFile& level);

  // Writes `level`, reads the text back through LevelFile::Parse and checks
  // that the reader reports nothing and that the level it read writes the
  // same text again (so every member survived the trip). Returns the text,
  // or an empty string with `problem` set to the first thing that went wrong.
  static std::string WriteChecked(const LevelFile& level, std::string& problem);
};

}  // namespace Content
