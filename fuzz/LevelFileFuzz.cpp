// A level file (content/data/levels/<Name>.json) from any bytes: reading
// must report problems and never crash, hang or overflow.
#include "content/levels/LevelFile.hpp"
#include "fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Content::ContentReport report;
  Content::ContentReader reader("levels/Fuzz.json", report);
  const std::optional<Content::LevelFile> level =
      Content::LevelFile::Parse("Fuzz", Fuzz::Text(data, size), reader);
  report.Finish();
  Fuzz::ExpectNoEscapedException(reader);
  // What the game does next with a level: count its pieces.
  if (level) {
    long pieces = 0;
    for (const auto& building : level->city.buildings) pieces += building.PieceCount();
    if (pieces < 0) __builtin_trap();
  }
  return 0;
}
