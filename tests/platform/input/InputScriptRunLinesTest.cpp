// The lines of a recorded run in an input script: frame steps, pose checks
// and the end frame. They round-trip exactly, bad ones are named and
// skipped, and a reader that knows only events still plays the events.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.hpp"
#include "platform/input/InputScript.hpp"

using namespace Platform;

TEST(InputScriptRunLinesTest, StepsChecksAndTheEndRoundTripExactly) {
  InputScript s(InputClock::Frames);
  s.SetScreenSize({540, 960});
  s.AddStep(1, 1.0f / 60.0f);
  s.AddStep(2, 1.0f / 60.0f);  // the step in force: no new line
  // The two odd values cover both ways a number is written: 0.0173529 as a plain decimal, 1e-7
  // with an exponent.
  s.AddStep(3, 0.0173529f);
  s.AddStep(4, 1e-7f);
  s.Add(3, InputEvent::PointerDown({10.125f, 20}));
  // The leading zero must survive as text, since the reader demands exactly 16 digits. The next
  // value has all 64 bits set, so a signed or narrower type would spoil it.
  s.AddCheck(3, 0x0123456789abcdefull);
  s.AddCheck(9, 0xffffffffffffffffull);
  s.SetEndFrame(9);
  // Four calls leave three entries, because frame 2 repeated the step of frame 1.
  ASSERT_EQ(s.steps().size(), 3u);
  const std::string text = s.ToText();
  // 0.016666668 is 1/60 with just enough digits to read back as the same float; 0.01666667 would
  // give a neighbouring one.
  EXPECT_NE(text.find("step 1 0.016666668\nstep 3 0.0173529\nstep 4 1e-07\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("check 3 0123456789abcdef\ncheck 9 ffffffffffffffff\nend 9\n"),
            std::string::npos)
      << text;
  CapturingLogSink log;
  const InputScript back = InputScript::Parse(text);
  EXPECT_EQ(log.Count(LogType::Error), 0);
  EXPECT_EQ(back, s);
  EXPECT_TRUE(back.isRecordedRun());
  // Each frame's step, bit for bit.
  EXPECT_FALSE(back.StepAt(0).has_value());
  EXPECT_EQ(*back.StepAt(1), 1.0f / 60.0f);
  // Frame 2 has no line of its own and takes the step from frame 1. In the same way frame 1000000
  // still runs on the step set at frame 4.
  EXPECT_EQ(*back.StepAt(2), 1.0f / 60.0f);
  EXPECT_EQ(*back.StepAt(3), 0.0173529f);
  EXPECT_EQ(*back.StepAt(1e6), 1e-7f);
}

TEST(InputScriptRunLinesTest, BadRunLinesAreReportedAndSkipped) {
  struct Case {
    const char* line;
    const char* says;
  };
  // Some rows guard against lenient number parsing: 1e-99999 underflows and must not pass as 0,
  // and "-123456789abcdef" is 16 characters long, so a length check alone would accept its sign.
  const Case cases[] = {
      {"step 0 0.016", "a frame from 1 on"},
      {"step 1.5 0.016", "a frame from 1 on"},
      {"step 2 -0.016", "0 to 3600 seconds"},
      {"step 2 nan", "0 to 3600 seconds"},
      {"step 2 inf", "0 to 3600 seconds"},
      {"step 2 1e9", "0 to 3600 seconds"},
      {"step 2 1e-99999", "0 to 3600 seconds"},
      {"step 2", "expected \"step <frame> <seconds>\""},
      {"step 1 0.02", "comes after the one for frame 1"},
      {"step 99999999999 0.02", "a frame from 1 on"},
      {"check 5 12345", "16 hex digits"},
      {"check 5 0123456789abcdeg", "16 hex digits"},
      {"check 5 -123456789abcdef", "16 hex digits"},
      {"check -1 0123456789abcdef", "16 hex digits"},
      {"end", "expected \"end <frames>\""},
      {"end 3 4", "expected \"end <frames>\""},
      {"end 1e300", "expected \"end <frames>\""},
  };
  for (const Case& c : cases) {
    CapturingLogSink log;
    // The bad line is always the fourth, after one good step and one good event, with another
    // event following to show that reading goes on.
    const InputScript s = InputScript::Parse(
        std::string("clock frames\nstep 1 0.016\n0 down 5 5\n") + c.line + "\n3 up 5 5\n",
        "run.input");
    EXPECT_EQ(s.size(), 2u) << c.line;
    // The one step left is the good line's, so "step 1 0.02" does not add a second entry for frame
    // 1.
    EXPECT_EQ(s.steps().size(), 1u) << c.line;
    EXPECT_TRUE(s.checks().empty()) << c.line;
    EXPECT_EQ(s.endFrame(), 0) << c.line;
    // This has to stop the test on failure, because the messages below read entries[0].
    ASSERT_EQ(log.Count(LogType::Error), 1) << c.line;
    EXPECT_TRUE(log.Contains(c.says)) << c.line << " logged: " << log.entries[0].message;
    EXPECT_TRUE(log.Contains("run.input:4")) << log.entries[0].message;
  }
  // On the seconds clock a frame means nothing: the lines are refused.
  CapturingLogSink log;
  // With no clock line the script runs on seconds. Each of the three run lines costs one error,
  // while the event at 1.5 is kept.
  const InputScript seconds =
      InputScript::Parse("step 1 0.016\ncheck 2 0123456789abcdef\nend 3\n1.5 down 1 1\n");
  EXPECT_FALSE(seconds.isRecordedRun());
  EXPECT_EQ(seconds.endFrame(), 0);
  EXPECT_EQ(log.Count(LogType::Error), 3);
  EXPECT_TRUE(log.Contains("\"step\" needs \"clock frames\" before it"));
  EXPECT_EQ(seconds.size(), 1u);
}
