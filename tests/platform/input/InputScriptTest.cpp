// The replay file: text round trip, what bad lines and bad files do, event
// order, and the window-to-screen conversion the SDL source relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/core/Log.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/WindowToScreen.hpp"
#include "support/TempFolder.hpp"

using namespace Platform;

namespace {

// A file name in a folder of the test's own, removed when the test ends.
std::filesystem::path TempFile(const char* name) {
  static TestSupport::TempFolder folder("cyclone-input");
  return folder / name;
}

InputScript Sample(InputClock clock) {
  InputScript s(clock);
  s.SetScreenSize({540, 960});
  s.Add(0, InputEvent::PointerMove({0.1f, 959.9f}));
  s.Add(1.0 / 60, InputEvent::PointerDown({270.25f, 480.0f}));
  s.Add(1.0 / 60, InputEvent::KeyDown(Key::Alpha1));
  s.Add(0.3, InputEvent::PointerMove({-3.0f, 1e-7f}));
  s.Add(0.3, InputEvent::KeyUp(Key::LeftArrow));
  s.Add(12, InputEvent::PointerUp({1.0f / 3.0f, 2.0f / 3.0f}));
  return s;
}

TEST(InputScriptTest, FileRoundTripKeepsEveryEventExactly) {
  CapturingLogSink log;
  for (InputClock clock : {InputClock::Seconds, InputClock::Frames}) {
    const InputScript original = Sample(clock);
    const auto path = TempFile("roundtrip.txt");
    ASSERT_TRUE(original.Save(path));
    const auto loaded = InputScript::Load(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, original) << loaded->ToText() << "\nvs\n" << original.ToText();
  }
  EXPECT_TRUE(log.entries.empty()) << log.entries.front().message;
}

TEST(InputScriptTest, HandWrittenFileReads) {
  const InputScript s = InputScript::Parse(
      "# a tap, then the hand shown\n"
      "cyclone-input 1\n"
      "clock frames\n"
      "\n"
      "  10 down 100 50   # finger on the joystick\n"
      "12\tup 100 50\r\n"
      "13 keydown B\n");
  EXPECT_EQ(s.clock(), InputClock::Frames);
  EXPECT_EQ(s.screenSize(), Vector2(0, 0));
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s.events()[0], (TimedInputEvent{10, InputEvent::PointerDown({100, 50})}));
  EXPECT_EQ(s.events()[1], (TimedInputEvent{12, InputEvent::PointerUp({100, 50})}));
  EXPECT_EQ(s.events()[2], (TimedInputEvent{13, InputEvent::KeyDown(Key::B)}));
}

// Each bad line is named by file and line and skipped; the good ones play.
TEST(InputScriptTest, BadLinesAreReportedAndSkipped) {
  struct Case {
    const char* line;
    const char* says;
  };
  const Case cases[] = {
      {"clock minutes", "expected \"clock frames\" or \"clock seconds\""},
      {"screen 0 960", "expected \"screen <width> <height>\""},
      {"soon down 1 2", "expected a time"},
      {"1 press 1 2", "expected down, move, up, keydown or keyup"},
      {"1 down 1", "expected \"<time> down <x> <y>\""},
      {"1 move 1 two", "expected \"<time> move <x> <y>\""},
      {"1 keydown F13", "expected a key name"},
      {"1 keyup", "expected a key name"},
      {"-2 down 1 2", "is not a time from the start of the run"},
  };
  for (const Case& c : cases) {
    CapturingLogSink log;
    const InputScript s =
        InputScript::Parse(std::string("0 down 5 5\n") + c.line + "\n3 up 5 5\n", "taps.txt");
    EXPECT_EQ(s.size(), 2u) << c.line;
    ASSERT_EQ(log.Count(LogType::Error), 1) << c.line;
    EXPECT_TRUE(log.Contains(c.says)) << c.line << " logged: " << log.entries[0].message;
    EXPECT_TRUE(log.Contains("taps.txt:2")) << log.entries[0].message;
  }
}

TEST(InputScriptTest, UnknownFormatOrMissingFilePlaysNothing) {
  CapturingLogSink log;
  EXPECT_TRUE(InputScript::Parse("cyclone-input 2\n1 down 1 1\n", "new.txt").empty());
  EXPECT_TRUE(log.Contains("new.txt:1: unknown replay format"));
  EXPECT_FALSE(InputScript::Load(TempFile("does-not-exist.txt")).has_value());
  EXPECT_TRUE(log.Contains("Cannot read the input replay"));
  EXPECT_FALSE(InputScript().Save("/nonexistent-dir/replay.txt"));
  EXPECT_TRUE(log.Contains("Cannot write the input replay"));
}

// An event list out of time order is put in order (stable for equal times)
// with one warning per misplaced event, in a file and through Add alike.
TEST(InputScriptTest, OutOfOrderEventsAreSortedWithAWarning) {
  CapturingLogSink log;
  const InputScript s = InputScript::Parse(
      "clock frames\n5 down 1 1\n9 up 1 1\n2 keydown A\n5 keydown B\n", "late.txt");
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s.events()[0].event, InputEvent::KeyDown(Key::A));
  EXPECT_EQ(s.events()[1].event, InputEvent::PointerDown({1, 1}));
  EXPECT_EQ(s.events()[2].event, InputEvent::KeyDown(Key::B));
  EXPECT_EQ(s.events()[3].event, InputEvent::PointerUp({1, 1}));
  EXPECT_EQ(log.Count(LogType::Warning), 2);
  EXPECT_TRUE(
      log.Contains("late.txt:4: event at 2 frame comes before the previous one at 9 frame"));

  InputScript added(InputClock::Seconds);
  added.Add(1, InputEvent::KeyDown(Key::A));
  added.Add(std::numeric_limits<double>::quiet_NaN(), InputEvent::KeyDown(Key::C));
  added.Add(0.5, InputEvent::KeyDown(Key::B));
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added.events()[0].at, 0.5);
  EXPECT_EQ(log.Count(LogType::Error, "is not a time"), 1);
}

// A long file written backwards (a replay reversed by a script gone wrong)
// loads in one pass: the first few misplaced events are named, the rest
// are counted in one line, and the order is the same as event by event.
TEST(InputScriptTest, AFileWrittenBackwardsIsSortedOnceAndWarnedAboutBriefly) {
  CapturingLogSink log;
  std::string text = "clock frames\n";
  const int n = 100000;
  for (int i = n; i > 0; --i) text += std::to_string(i) + " down " + std::to_string(i) + " 1\n";
  text += "1 up 7 7\n";
  const InputScript s = InputScript::Parse(text, "reversed.txt");
  ASSERT_EQ(s.size(), static_cast<size_t>(n) + 1);
  for (size_t i = 1; i < s.size(); ++i) ASSERT_LE(s.events()[i - 1].at, s.events()[i].at) << i;
  // Equal times keep their file order.
  EXPECT_EQ(s.events()[0].event, InputEvent::PointerDown({1, 1}));
  EXPECT_EQ(s.events()[1].event, InputEvent::PointerUp({7, 7}));
  EXPECT_LE(log.Count(LogType::Warning), 6);
  EXPECT_TRUE(log.Contains("reversed.txt:3: event at 99999 frame comes before the previous one"));
  EXPECT_TRUE(log.Contains("reversed.txt: 99995 more events came before an earlier line's time"))
      << log.entries.back().message;
}

// A file of nothing but bad lines gives a short report: the first lines are
// named, the rest counted in one line (16 MB of garbage once gave close to a
// gigabyte of messages).
TEST(InputScriptTest, AFloodOfBadLinesIsReportedBriefly) {
  CapturingLogSink log;
  std::string text;
  const size_t n = 50000;
  for (size_t i = 0; i < n; ++i) text += "garbage " + std::to_string(i) + "\n";
  text += "3 up 5 5\n";
  const InputScript s = InputScript::Parse(text, "flood.txt");
  EXPECT_EQ(s.size(), 1u);
  EXPECT_EQ(log.Count(LogType::Error), static_cast<int>(InputScript::kNamedProblems) + 1);
  EXPECT_TRUE(log.Contains("flood.txt:20: expected a time")) << log.entries[19].message;
  EXPECT_FALSE(log.Contains("flood.txt:21:"));
  EXPECT_TRUE(log.Contains("flood.txt: " + std::to_string(n - InputScript::kNamedProblems) +
                           " more bad lines were skipped"))
      << log.entries.back().message;
  size_t bytes = 0;
  for (const auto& e : log.entries) bytes += e.message.size();
  EXPECT_LT(bytes, 10000u);
}

// Terminal escape sequences in a script (or its name) reach the log escaped,
// never raw: they could recolour the terminal or forge lines.
TEST(InputScriptTest, ControlCharactersInQuotedLinesAreEscaped) {
  CapturingLogSink log;
  InputScript::Parse("\x1b[2J\x1b[31mfake down 1 2\n1 \x1b]0;title\x07 1 2\n", "odd\x1b[1m.txt");
  ASSERT_EQ(log.Count(LogType::Error), 2);
  for (const auto& e : log.entries) {
    EXPECT_EQ(e.message.find('\x1b'), std::string::npos) << e.message;
    EXPECT_EQ(e.message.find('\x07'), std::string::npos) << e.message;
  }
  EXPECT_TRUE(log.Contains("odd\\x1b[1m.txt:1"));
  EXPECT_TRUE(log.Contains("\\x1b[2J\\x1b[31mfake down 1 2"));
}

// One stray number must not make a replay run for ever: times past 24 hours
// are dropped and said so, on either clock, from a file and through Add.
TEST(InputScriptTest, EventTimesPastADayAreDroppedAndSaidSo) {
  struct Case {
    const char* text;
    size_t events;
  };
  const Case cases[] = {
      {"1e300 down 1 2\n1 up 1 2\n", 1},
      {"86400 down 1 2\n86400.5 up 1 2\n", 1},  // the last second still plays
      {"clock frames\n5184000 down 1 2\n5184001 up 1 2\n", 1},
      {"clock frames\n1e18 keydown B\n", 0},
  };
  for (const Case& c : cases) {
    CapturingLogSink log;
    const InputScript s = InputScript::Parse(c.text, "far.txt");
    EXPECT_EQ(s.size(), c.events) << c.text;
    EXPECT_EQ(log.Count(LogType::Error, "is later than a script may play"), 1) << c.text;
    for (const auto& e : s.events()) EXPECT_LE(e.at, InputScript::LatestTime(s.clock()));
  }
  CapturingLogSink log;
  InputScript added;
  added.Add(1e300, InputEvent::KeyDown(Key::B));
  EXPECT_TRUE(added.empty());
  EXPECT_EQ(log.Count(LogType::Error, "is later than a script may play"), 1);
}

// Coordinates a float cannot hold are bad lines like any other.
TEST(InputScriptTest, PositionsAndSizesMustBeFiniteFloats) {
  const char* lines[] = {"1 down nan 5", "1 move 5 inf", "1 up 1e39 5", "screen 1e39 960",
                         "screen 540 nan"};
  for (const char* line : lines) {
    CapturingLogSink log;
    const InputScript s = InputScript::Parse(std::string(line) + "\n", "odd.txt");
    EXPECT_TRUE(s.empty()) << line;
    EXPECT_EQ(s.screenSize(), Vector2(0, 0)) << line;
    EXPECT_EQ(log.Count(LogType::Error), 1) << line;
  }
}

// SDL reports points from the top-left; the game wants drawable pixels from
// the bottom-left, also on a high-density display (points != pixels).
TEST(WindowToScreenTest, FlipsAndScalesToScreenPixels) {
  struct Case {
    WindowToScreen map;
    Vector2 point;  // window point, or normalised touch when touch is set
    bool touch;
    Vector2 pixels;
  };
  const WindowToScreen plain{{540, 960}, {540, 960}};
  const WindowToScreen dense{{540, 960}, {1080, 1920}};
  const Case cases[] = {
      {plain, {0, 0}, false, {0, 960}},          {plain, {100, 910}, false, {100, 50}},
      {dense, {100, 910}, false, {200, 100}},    {dense, {540, 960}, false, {1080, 0}},
      {dense, {0.5f, 0.25f}, true, {540, 1440}}, {plain, {0, 1}, true, {0, 0}},
  };
  for (const Case& c : cases) {
    const Vector2 got = c.touch ? c.map.FromNormalized(c.point.x, c.point.y)
                                : c.map.FromWindowPoint(c.point.x, c.point.y);
    EXPECT_EQ(got, c.pixels) << c.point.x << "," << c.point.y;
  }
}

}  // namespace
