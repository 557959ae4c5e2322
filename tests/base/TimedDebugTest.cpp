// Timed debug scopes: the line, its level and an unrounded duration.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "base/utils/DebugExtensions.hpp"
#include "base/utils/TimedDebugOperation.hpp"
#include "platform/core/Log.hpp"

using Platform::LogType;
using Vantorel::Utils::DebugExtensions;
using Vantorel::Utils::TimedDebugOperation;

TEST(TimedDebug, MillisecondsKeepTheirFraction) {
  struct Case {
    float ms;
    const char* text;
  };
  const Case cases[] = {{0.8125f, "Load completed in 0.8125 ms"},
                        {12.5f, "Load completed in 12.5 ms"},
                        {3.0f, "Load completed in 3 ms"},
                        {0.1f, "Load completed in 0.1 ms"}};
  for (const Case& c : cases) EXPECT_EQ(TimedDebugOperation::FormatLine("Load", c.ms), c.text);
}

TEST(TimedDebug, AScopeWritesOneLineAtItsLevelWhenItEnds) {
  Platform::CapturingLogSink log;
  {
    auto timed = DebugExtensions::TimedDebug(LogType::Warning, "Build city");
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_TRUE(log.entries.empty());
  }
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0].type, LogType::Warning);
  std::smatch match;
  ASSERT_TRUE(std::regex_match(log.entries[0].message, match,
                               std::regex("Build city completed in ([0-9.e+-]+) ms")))
      << log.entries[0].message;
  const float ms = std::stof(match[1].str());
  EXPECT_GE(ms, 3.0f);
  EXPECT_LT(ms, 2000.0f);
  // Real time, so the frame-stepped World clock plays no part, and the
  // milliseconds are not whole. This is the check that catches a measurement
  // rounded to whole milliseconds (a cast to std::chrono::milliseconds, or a
  // frame clock), which passes everything above. It is not flaky: the clock
  // counts nanoseconds and this process is young enough for float seconds to
  // keep them, so a real duration lands on a whole millisecond about once in
  // a million runs.
  EXPECT_NE(ms, static_cast<float>(static_cast<int>(ms)));
}

TEST(TimedDebug, EachDisposeMeasuresFromTheStartAndTheDestructorThenStaysQuiet) {
  Platform::CapturingLogSink log;
  {
    TimedDebugOperation timed(LogType::Error, "Step");
    timed.Dispose();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    timed.Dispose();
  }
  ASSERT_EQ(log.entries.size(), 2u);
  EXPECT_EQ(log.entries[1].type, LogType::Error);
  auto msOf = [](const std::string& line) { return std::stof(line.substr(line.find(" in ") + 4)); };
  EXPECT_GE(msOf(log.entries[1].message), msOf(log.entries[0].message) + 2.0f);
}
