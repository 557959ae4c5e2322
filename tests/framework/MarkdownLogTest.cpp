// The framework's Markdown log: entry layout, caller identity, the file, and
// what the build switch does to CoreManager::Log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Actor.hpp"
#include "framework/CallerIdentity.hpp"
#include "framework/CoreManager.hpp"
#include "framework/Manager.hpp"
#include "framework/MarkdownLog.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/DataFolder.hpp"
#include "tests/support/TempFolder.hpp"

using namespace Vantorel::ManagerFramework;
namespace fs = std::filesystem;
using TestSupport::TempFolder;

namespace {

// A trailing newline adds no empty last element: "a\nb\n" gives two lines. The line counts and the
// indexes from the end rely on this.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Binary mode keeps line endings as they were written. A file that can't be opened gives an empty
// string, which then fails the caller's comparison.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Matches the shape only, as in D2024-05-01T14.03.59; the digits aren't checked for being a real
// date. The time uses dots because the same string also names the log file.
const std::regex kDateTime("D\\d{4}-\\d{2}-\\d{2}T\\d{2}\\.\\d{2}\\.\\d{2}");

}  // namespace

namespace Cyclone::LogProbe {
// Functions whose real signatures the caller parser reads.
struct Probe {
  // Captured in the constructor's initialiser list, so the recorded signature is the constructor's
  // and has no return type.
  Probe() : where(Platform::SourceLocation::current()) {}
  Platform::SourceLocation Method() const { return Platform::SourceLocation::current(); }
  static Platform::SourceLocation Static() { return Platform::SourceLocation::current(); }
  // The location is taken inside a lambda, whose signature is nested in this member's; the parser
  // must still name InLambda.
  Platform::SourceLocation InLambda() {
    return [] { return Platform::SourceLocation::current(); }();
  }
  Platform::SourceLocation where;
};
// A class template, so the signature carries a template argument, and the parameter list adds a
// comma and more angle brackets for the parser to get past.
template <class T>
struct Box {
  Platform::SourceLocation Open(int, const std::vector<T>&) {
    return Platform::SourceLocation::current();
  }
};
}  // namespace Cyclone::LogProbe

TEST(CallerIdentity, ReadsKindClassAndMemberFromRealSignatures) {
  // Where the compiler gives only bare function names there is no class to read; the next test
  // covers that form.
  if (!Platform::kSourceLocationHasSignature) GTEST_SKIP() << "this compiler gives bare names";
  using namespace Cyclone::LogProbe;
  struct Case {
    Platform::SourceLocation where;
    CallerIdentity expected;
  };
  Probe probe;
  // The expected class names use dots where the signatures have "::", also inside the template
  // argument of Box.
  const Case cases[] = {
      {probe.where, {"Constructor", "Cyclone.LogProbe.Probe", "Probe"}},
      {probe.Method(), {"Method", "Cyclone.LogProbe.Probe", "Method"}},
      {Probe::Static(), {"Method", "Cyclone.LogProbe.Probe", "Static"}},
      {probe.InLambda(), {"Method", "Cyclone.LogProbe.Probe", "InLambda"}},
      {Box<Probe>().Open(1, {}),
       {"Method", "Cyclone.LogProbe.Box<Cyclone.LogProbe.Probe>", "Open"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CallerIdentity::FromSignature(c.where.function_name()), c.expected)
        << c.where.function_name();
  }
}

TEST(CallerIdentity, ToleratesBareNames) {
  // With no class in the text, the kind falls back to Method and the class stays empty.
  EXPECT_EQ(CallerIdentity::FromSignature("Push"), (CallerIdentity{"Method", "", "Push"}));
}

TEST(MarkdownLogFormat, AnEntryHasThreeLinesOrSixWithAOneLineArgument) {
  // Caller and time are passed in as fixed values, so the whole entry can be compared character by
  // character.
  const CallerIdentity caller{"Method", "Vantorel.ManagerFramework.Manager<Game.Bus>", "_Publish"};
  std::string plain = MarkdownLog::FormatEntry(LogLevel::Warning, "Manager destroying...", {},
                                               caller, "D2024-05-01T14.03.59");
  EXPECT_EQ(plain,
            "### Warning: Manager destroying...\n"
            "From `(Method) Vantorel.ManagerFramework.Manager<Game.Bus>._Publish` at "
            "_D2024-05-01T14.03.59_\n"
            "***\n");
  Arguments arguments{1, true};
  std::string withArgument = MarkdownLog::FormatEntry(
      LogLevel::Info, "Published! ManagerEvent: \"E\"", arguments, caller, "D2024-05-01T14.03.59");
  // The block shows the type name of the arguments, not the values 1 and true, and adds three
  // lines to the usual three.
  EXPECT_EQ(Lines(withArgument),
            (std::vector<std::string>{
                "### Info: Published! ManagerEvent: \"E\"",
                "From `(Method) Vantorel.ManagerFramework.Manager<Game.Bus>._Publish` at "
                "_D2024-05-01T14.03.59_",
                "```", "Vantorel.ManagerFramework.Arguments", "```", "***"}));
}

TEST(MarkdownLogFormat, LevelsAndTheDateTimeString) {
  EXPECT_EQ(LogLevelName(LogLevel::Info), "Info");
  EXPECT_EQ(LogLevelName(LogLevel::Exception), "Exception");
  // 9 is not one of the named levels, so the name falls back to the number itself.
  EXPECT_EQ(LogLevelName(static_cast<LogLevel>(9)), "9");
  EXPECT_TRUE(std::regex_match(MarkdownLog::DateTimeString(), kDateTime));
}

TEST(MarkdownLogFile, OpensWithAHeaderAndFlushesEveryEntry) {
  TempFolder temp;
  Platform::CapturingLogSink sink;
  MarkdownLog log;
  // Nothing here creates "deep" or "Logs" beforehand, so Open has to make the whole chain of
  // folders.
  ASSERT_TRUE(log.Open(temp.path() / "deep" / "Logs"));
  const std::string name = log.Path().filename().string();
  // Cutting the last three characters removes ".md" and leaves the timestamp.
  EXPECT_TRUE(std::regex_match(name.substr(0, name.size() - 3), kDateTime)) << name;
  EXPECT_EQ(log.Path().extension(), ".md");
  std::string text = ReadFile(log.Path());
  // The header repeats the timestamp from the file name, and nothing else is in the file before
  // the first entry.
  EXPECT_EQ(text, "# " + name.substr(0, name.size() - 3) + "\n");

  log.Write(LogLevel::Info, "one", {}, Platform::SourceLocation::current());
  log.Write(LogLevel::Warning, "two", {}, Platform::SourceLocation::current());
  log.Write(LogLevel::Error, "three", {}, Platform::SourceLocation::current());
  log.Write(LogLevel::Exception, "four", {}, Platform::SourceLocation::current());
  // Readable before Close: each entry was flushed.
  std::vector<std::string> lines = Lines(ReadFile(log.Path()));
  ASSERT_EQ(lines.size(), 1u + 4 * 3);
  EXPECT_EQ(lines[1], "### Info: one");
  EXPECT_EQ(lines[10], "### Exception: four");
  EXPECT_EQ(lines[12], "***");

  using Platform::LogType;
  // Each Write reaches the platform log once, and opening the file adds no message of its own.
  ASSERT_EQ(sink.entries.size(), 4u);
  EXPECT_EQ(sink.entries[0].type, LogType::Info);
  EXPECT_EQ(sink.entries[1].type, LogType::Warning);
  EXPECT_EQ(sink.entries[2].type, LogType::Error);
  // Exception arrives as the platform's Error type, so only the heading in the text tells the two
  // apart.
  EXPECT_EQ(sink.entries[3].type, LogType::Error);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(sink.entries[0].message.rfind("### Info: one\n", 0), 0u);
  log.Close();
  EXPECT_FALSE(log.IsOpen());
}

TEST(MarkdownLogFile, AFolderThatCannotBeMadeIsReportedAndLoggingGoesOn) {
  TempFolder temp;
  // The file stream on the next line doesn't create folders, so the parent has to exist first.
  fs::create_directories(temp.path());
  // The temporary stream closes at the end of the statement, so a finished file is blocking the
  // path when Open runs.
  std::ofstream(temp.path() / "Logs") << "a file where the folder should be";
  Platform::CapturingLogSink sink;
  MarkdownLog log;
  EXPECT_FALSE(log.Open(temp.path() / "Logs"));
  EXPECT_EQ(sink.Count(Platform::LogType::Error, "Framework log"), 1);
  // The log has no file at this point, yet the entry must still reach the platform log.
  log.Write(LogLevel::Info, "still here", {}, Platform::SourceLocation::current());
  EXPECT_TRUE(sink.Contains("### Info: still here"));
}

namespace LogRunTypes {
// The using-declaration makes Publish public here, so the test can call it from outside the class.
class Bus : public Manager<Bus> {
 public:
  using Manager::Publish;
};
class Pusher : public Actor<Bus> {
 public:
  using Actor::Push;
  // Serves as the target for subscriptions, and its name matches the event that the test pushes.
  void Ping(Arguments&) {}
};
}  // namespace LogRunTypes

// With the switch off (shipped builds) Log does nothing at all.
TEST(CoreManagerLog, SwitchedOffWritesNothingAnywhere) {
  if (CoreManager::_showLogs) GTEST_SKIP() << "built with CYCLONE_SHOW_LOGS";
  TempFolder temp;
  // The override outlives this test unless it is undone, so the earlier folder is kept here and
  // put back afterwards.
  const fs::path previous = Platform::DataFolder::Resolve().path;
  Platform::DataFolder::SetOverride(temp.path());
  Platform::CapturingLogSink sink;
  {
    // Lives in an inner scope so that shutdown, which would also log, happens while the temporary
    // folder is still in force.
    Platform::World world;
    auto& bus = world.CreateGameObject("bus").AddComponent<LogRunTypes::Bus>();
    auto& pusher = world.CreateGameObject("p").AddComponent<LogRunTypes::Pusher>();
    world.Step();
    pusher.Push("E", 1);
    bus.Publish("E");
    for (auto level : {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Exception})
      CoreManager::Log(level, "ignored");
  }
  Platform::DataFolder::SetOverride(previous);
  // Not even the folder may appear, so with the switch off the log must never be opened.
  EXPECT_FALSE(fs::exists(temp.path() / "Logs"));
  EXPECT_TRUE(sink.entries.empty());
}

// With the switch on (preset "logs") a run writes one file from
// "Initialized." to "Shutdown.", every framework step in between.
TEST(CoreManagerLog, SwitchedOnARunWritesOneFile) {
  // The switch is fixed at build time, so a given build runs either this test or the previous one
  // and skips the other.
  if (!CoreManager::_showLogs) GTEST_SKIP() << "built without CYCLONE_SHOW_LOGS";
  TempFolder temp;
  const fs::path previous = Platform::DataFolder::Resolve().path;
  Platform::DataFolder::SetOverride(temp.path());
  Platform::CapturingLogSink sink;
  {
    // The scope's end shuts the world down, which writes the final entry and closes the file
    // before it is read below.
    Platform::World world;
    world.CreateGameObject("bus").AddComponent<LogRunTypes::Bus>();
    auto& pusher = world.CreateGameObject("p").AddComponent<LogRunTypes::Pusher>();
    world.Step();
    pusher.Push("Ping", 1);
    LogRunTypes::Bus& bus = *LogRunTypes::Bus::Instance();
    // 7 is outside the named priorities; it is used to check how such a value is written in the
    // log.
    bus.Subscribe("Odd", {&pusher, &LogRunTypes::Pusher::Ping}, static_cast<Priority>(7));
    bus.Unsubscribe("Never", {&pusher, &LogRunTypes::Pusher::Ping}, Priority::Low);
    bus.Publish("Nobody");
    ASSERT_TRUE(CoreManager::_LogFile().IsOpen());
  }
  Platform::DataFolder::SetOverride(previous);
  EXPECT_FALSE(CoreManager::_LogFile().IsOpen());
  std::vector<fs::path> files;
  for (auto& entry : fs::directory_iterator(temp.path() / "Logs")) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  std::vector<std::string> lines = Lines(ReadFile(files[0]));
  // Header, "Initialized." and "Shutdown." need 1 + 3 + 3 = 7 lines, so the indexes below are in
  // range.
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0], "# " + files[0].stem().string());
  EXPECT_EQ(lines[1], "### Info: Initialized.");
  // The last entry has no argument block and so takes three lines, which puts its heading third
  // from the end.
  EXPECT_EQ(lines[lines.size() - 3], "### Info: Shutdown.");
  // The push: its message, its caller, the argument array named by type.
  auto push =
      std::find(lines.begin(), lines.end(), "### Info: Push status: True , ManagerEvent: \"Ping\"");
  // Must stop the test on failure, because the lines after the match are read through this
  // iterator.
  ASSERT_NE(push, lines.end());
  // Compares only up to the "_D" that opens the timestamp, since the time differs from run to run.
  EXPECT_EQ(push[1].rfind(
                "From `(Method) Vantorel.ManagerFramework.Actor<LogRunTypes.Bus>.Push` at _D", 0),
            0u)
      << push[1];
  EXPECT_EQ(push[2], "```");
  EXPECT_EQ(push[3], "Vantorel.ManagerFramework.Arguments");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "### Info: LogRunTypes.Pusher Registered!"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "### Info: Published! ManagerEvent: \"Ping\""),
            lines.end());
  EXPECT_EQ(sink.Count(Platform::LogType::Info, "### Info: Shutdown."), 1);
  // Bus lines: an unknown priority shows its number, an unsubscribe that
  // removes nothing and a publish without subscribers are still logged.
  auto has = [&](const std::string& line) {
    // Matches whole lines exactly, so differing text before or after the expected words counts as
    // missing.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(
      has("### Info: p (LogRunTypes.Pusher) Subscribed! ManagerEvent: \"Odd\" Priority: 7"));
  EXPECT_TRUE(
      has("### Info: p (LogRunTypes.Pusher) Unsubscribed! ManagerEvent: \"Never\" Priority: Low"));
  EXPECT_TRUE(has("### Info: Published! ManagerEvent: \"Nobody\""));
  EXPECT_TRUE(has("### Info: Listen status: True"));
}
