// The sound table file: the shipped one reads cleanly, and damaged ones are
// reported with the file and the path while the built-in tuning plays.
#include <gtest/gtest.h>

#include <string>

#include "content/audio/SoundTableFile.hpp"
#include "platform/core/Log.hpp"

namespace {

using Content::ContentReader;
using Content::ContentReport;
using Content::SoundTableFile;
using Game::Audio::SoundCue;

// Holds the shipped file and the built-in table together: a volume or maxVoices changed in one has
// to be changed in the other. The other settings of a sound are not compared here.
TEST(SoundTableFileTest, TheShippedTableReadsCleanlyAndMatchesTheBuiltInTuning) {
  ContentReport report;
  const auto table = SoundTableFile::Load(report);
  EXPECT_EQ(report.ErrorCount(), 0);
  EXPECT_EQ(report.WarningCount(), 0);
  const auto fallback = SoundTableFile::Fallback();
  for (std::size_t i = 0; i < Game::Audio::kSoundCueCount; ++i) {
    SCOPED_TRACE(Game::Audio::kSoundCueNames[i]);
    EXPECT_FLOAT_EQ(table->effects[i].volume, fallback.effects[i].volume);
    EXPECT_EQ(table->effects[i].maxVoices, fallback.effects[i].maxVoices);
  }
}

TEST(SoundTableFileTest, BadValuesAreReportedWithTheirPathAndTheDefaultPlays) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // One fault per text: wrong type, out of range, too big for 32 bits, negative, an array for an
  // object, a misspelt name. The last two have no member to point at, a root that is no object and
  // text cut off midway, so the file's name is looked for instead.
  const Case cases[] = {
      {R"({"sounds":{"pieceCollected":{"volume":"loud"}}})", "/sounds/pieceCollected/volume"},
      {R"({"sounds":{"pieceCollected":{"volume":3}}})", "a number from 0 to 1"},
      {R"({"sounds":{"pieceCollected":{"maxVoices":1e12}}})", "/sounds/pieceCollected/maxVoices"},
      {R"({"sounds":{"pieceCollected":{"pitch":-1}}})", "/sounds/pieceCollected/pitch"},
      {R"({"sounds":{"pieceCollected":[]}})", "/sounds/pieceCollected"},
      {R"({"sounds":{"pieceColected":{}}})", "pieceColected"},
      {R"({"sounds":7})", "/sounds"},
      {R"([1,2])", "audio/sounds.json"},
      {R"({"sounds":{"pieceCollected":{"volume":0.1)", "audio/sounds.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Platform::CapturingLogSink log;
    // A new report for each case, so a mention left by an earlier text cannot satisfy this one.
    ContentReport report;
    ContentReader reader(std::string(SoundTableFile::FileName), report);
    const auto table = SoundTableFile::Parse(c.text, reader);
    EXPECT_TRUE(report.Mentions(c.mentions));
    // Both fields are checked in each case, so a fault in one member must leave the other at its
    // default too. In the cut-off text a volume stands ahead of the break, and still the built-in
    // one has to come out.
    EXPECT_FLOAT_EQ(table[SoundCue::PieceCollected].volume,
                    SoundTableFile::Fallback()[SoundCue::PieceCollected].volume);
    EXPECT_EQ(table[SoundCue::PieceCollected].maxVoices,
              SoundTableFile::Fallback()[SoundCue::PieceCollected].maxVoices);
  }
}

TEST(SoundTableFileTest, DeepOrHugeTextIsRefusedWithoutHarm) {
  Platform::CapturingLogSink log;
  // The brackets balance, so depth is the only trouble: a parser that recursed once per bracket
  // could run out of stack at 100,000 levels.
  const std::string deep =
      "{\"sounds\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  const std::string huge0 = R"({"sounds":{"music":{"volume":0.2}},"wind":{"fullSpeed":)";
  // Well-formed JSON again, but 5000 digits are far beyond a double, which ends near 1.8e308. The
  // wind speed must come out as the default, not as infinity.
  const std::string huge = huge0 + std::string(5000, '9') + "}}";
  for (const std::string* text : {&deep, &huge}) {
    ContentReport report;
    ContentReader reader(std::string(SoundTableFile::FileName), report);
    const auto table = SoundTableFile::Parse(*text, reader);
    EXPECT_GT(report.ErrorCount(), 0);
    EXPECT_FLOAT_EQ(table.windFullSpeed, SoundTableFile::Fallback().windFullSpeed);
  }
}

}  // namespace
