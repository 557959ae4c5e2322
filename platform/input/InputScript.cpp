/*
 * Keeps a timed list of input events, along with the frame steps, checksums and end frame of a
 * recorded run, and converts the whole to and from line-based text. Scripts are built in code
 * through Add, Tap and AddStep, or by Parse, which splits lines into words and hands the run's own
 * lines to ParseRunLine. The clock decides the unit and the upper limit of event times, so it has
 * to be set before times are checked. Events end up in time order and steps in rising frame order,
 * which the binary searches here rely on. Bad input is logged and skipped, not thrown.
 */
#include "platform/input/InputScript.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/core/Log.hpp"
#include "platform/core/NumberText.hpp"
#include "platform/core/OutputFile.hpp"
#include "platform/core/PrintableText.hpp"

namespace Platform {

namespace {

// Succeeds only if the whole word is the number: "12x" stops at the x and gives nullopt. Words
// such as "nan" and "inf" do parse, so callers test the range themselves.
std::optional<double> ParseNumber(std::string_view word) {
  double value = 0;
#ifdef __EMSCRIPTEN__
  auto result = ReadFloatText(word.data(), word.data() + word.size(), value);
#else
  auto result = std::from_chars(word.data(), word.data() + word.size(), value);
#endif
  if (result.ec != std::errc() || result.ptr != word.data() + word.size()) return std::nullopt;
  return value;
}

// A screen coordinate or size: a number a float holds (not nan, inf or 1e39).
std::optional<float> ParseCoordinate(std::string_view word) {
  const std::optional<double> value = ParseNumber(word);
  if (!value || !std::isfinite(*value) || std::abs(*value) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  // The range test has to come before this cast, since converting a double too large for a float
  // is undefined.
  return static_cast<float>(*value);
}

// The words are views into the caller's text and are valid only as long as it is. A carriage
// return counts as a blank, so lines ending in CR LF read the same as plain ones. A blank line
// gives an empty list.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// A frame number of a recorded run: a whole number from 0 to the latest.
std::optional<double> ParseFrame(std::string_view word) {
  const std::optional<double> value = ParseNumber(word);
  // Written as !(x >= 0) so that nan fails as well. A fraction such as 2.5 is refused because its
  // floor, 2, differs from it.
  if (!value || !(*value >= 0) || *value > InputScript::LatestTime(InputClock::Frames) ||
      std::floor(*value) != *value)
    return std::nullopt;
  return value;
}

// Wants exactly 16 hex digits, which fill 64 bits and so cannot overflow. A "0x" prefix is
// refused, since reading stops at the x.
std::optional<std::uint64_t> ParseChecksum(std::string_view word) {
  std::uint64_t value = 0;
  auto result = std::from_chars(word.data(), word.data() + word.size(), value, 16);
  if (word.size() != 16 || result.ec != std::errc() || result.ptr != word.data() + word.size())
    return std::nullopt;
  return value;
}

// Pads with zeros to the 16 digits ParseChecksum insists on: 255 becomes "00000000000000ff". The
// 17th byte holds the terminator.
std::string ChecksumText(std::uint64_t value) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
  return buffer;
}

const char* ClockUnit(InputClock clock) {
  return clock == InputClock::Frames ? "frame" : "s";
}

}  // namespace

void InputScript::Add(double at, const InputEvent& event) {
  AddChecked(at, event, "input script");
}

// Both times are in the script's own clock: at 10 with holdFor 3 the press falls at 10 and the
// release at 13. With holdFor 0 the two share a time and the press still comes first.
void InputScript::Tap(double at, Vector2 position, double holdFor) {
  Add(at, InputEvent::PointerDown(position));
  Add(at + holdFor, InputEvent::PointerUp(position));
}

// Frames are counted at 60 a second, so the 24 hours named in TimeProblem's message, 86400
// seconds, are 5184000 frames.
double InputScript::LatestTime(InputClock clock) {
  return clock == InputClock::Frames ? kLatestEventSeconds * 60.0 : kLatestEventSeconds;
}

// An empty result means the time is usable. It only words the problem and logs nothing, so that
// Parse can count the problem against its limit on named lines while IsTime logs it at once.
std::string InputScript::TimeProblem(double at, InputClock clock) {
  if (!std::isfinite(at) || at < 0)
    return "event time " + ShortestText(at) + " is not a time from the start of the run";
  if (at > LatestTime(clock)) {
    return "event time " + ShortestText(at) + " " + ClockUnit(clock) +
           " is later than a script may play (" + ShortestText(LatestTime(clock)) + " " +
           ClockUnit(clock) + ", 24 hours)";
  }
  return {};
}

bool InputScript::IsTime(double at, const std::string& where) const {
  const std::string problem = TimeProblem(at, clock_);
  if (problem.empty()) return true;
  Debug::LogError(where + ": " + problem + "; the event is dropped");
  return false;
}

void InputScript::WarnLate(double at, double previous, const std::string& where) const {
  Debug::LogWarning(where + ": event at " + ShortestText(at) + " " + ClockUnit(clock_) +
                    " comes before the previous one at " + ShortestText(previous) + " " +
                    ClockUnit(clock_) + "; it is put in time order");
}

// Relies on events_ being in time order already and keeps it so. An event at or after the last one
// is simply appended.
void InputScript::AddChecked(double at, const InputEvent& event, const std::string& where) {
  if (!IsTime(at, where)) return;
  if (!events_.empty() && at < events_.back().at) {
    WarnLate(at, events_.back().at, where);
    // upper_bound finds the first later event, so equal times keep the order they were added in: a
    // new 20 among 10, 20, 20, 30 goes just before the 30.
    auto place = std::upper_bound(events_.begin(), events_.end(), at,
                                  [](double t, const TimedInputEvent& e) { return t < e.at; });
    events_.insert(place, {at, event});
    return;
  }
  events_.push_back({at, event});
}

// Stores a step only where the length changes. Frames 1 and 2 at 0.02 and frame 3 at 0.03 leave
// two entries, for 1 and 3, and StepAt(2) still answers 0.02. Frames must rise from entry to
// entry.
void InputScript::AddStep(double frame, float seconds) {
  if (!steps_.empty() && frame <= steps_.back().frame) {
    Debug::LogError("input script: a frame step for frame " + ShortestText(frame) +
                    " comes after one for frame " + ShortestText(steps_.back().frame) +
                    "; it is dropped");
    return;
  }
  if (!steps_.empty() && steps_.back().seconds == seconds) return;
  steps_.push_back({frame, seconds});
}

// An entry holds from its frame until the next one: with entries at 1 and 5, frame 4 gets the
// first and frame 5 the second. Before the first entry, or with none at all, there is no answer.
std::optional<float> InputScript::StepAt(double frame) const {
  auto after = std::upper_bound(steps_.begin(), steps_.end(), frame,
                                [](double f, const FrameStep& s) { return f < s.frame; });
  if (after == steps_.begin()) return std::nullopt;
  return std::prev(after)->seconds;
}

// Returns whether the line was one of its three kinds, not whether it was good: a bad one returns
// true with problem filled in, and a good one leaves problem empty. The caller must pass at least
// one word.
bool InputScript::ParseRunLine(const std::vector<std::string_view>& w, std::string& problem) {
  if (w[0] != "step" && w[0] != "check" && w[0] != "end") return false;
  if (clock_ != InputClock::Frames) {
    problem = "\"" + std::string(w[0]) + "\" needs \"clock frames\" before it";
    return true;
  }
  // -1 for a word that is not a frame number (value_or keeps g++ from
  // doubting the optional's value below).
  const double from = (w.size() >= 2 ? ParseFrame(w[1]) : std::nullopt).value_or(-1);
  if (w[0] == "end") {
    if (w.size() != 2 || from < 0) {
      problem = "expected \"end <frames>\", a whole number of frames";
    } else {
      // A later end line replaces an earlier one.
      endFrame_ = from;
    }
    return true;
  }
  if (w[0] == "check") {
    const std::optional<std::uint64_t> sum = w.size() == 3 ? ParseChecksum(w[2]) : std::nullopt;
    if (from < 0 || !sum) {
      problem = "expected \"check <frame> <16 hex digits>\"";
    } else {
      checks_.push_back({from, *sum});
    }
    return true;
  }
  // Read as a float, as it was written: the same bits as the recorded step.
  float seconds = 0;
  bool read = false;
  if (w.size() == 3) {
#ifdef __EMSCRIPTEN__
    const auto [ptr, ec] = ReadFloatText(w[2].data(), w[2].data() + w[2].size(), seconds);
#else
    const auto [ptr, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), seconds);
#endif
    // The whole word must be used up, and isfinite turns away nan and inf.
    read = ec == std::errc() && ptr == w[2].data() + w[2].size() && std::isfinite(seconds) &&
           seconds >= 0 && seconds <= kLongestStep;
  }
  // Steps start at frame 1, whereas check and end also accept 0. The -1 that stands for an
  // unreadable frame fails this test too.
  if (from < 1 || !read) {
    problem = "expected \"step <frame> <seconds>\", a frame from 1 on and 0 to " +
              ShortestText(kLongestStep) + " seconds";
  } else if (!steps_.empty() && from <= steps_.back().frame) {
    problem = "the step for frame " + ShortestText(from) + " comes after the one for frame " +
              ShortestText(steps_.back().frame);
  } else {
    // A length equal to the previous one is kept here, unlike in AddStep; StepAt answers the same
    // either way.
    steps_.push_back({from, seconds});
  }
  return true;
}

// The clock line must stay ahead of the rest: ParseRunLine refuses step, check and end lines until
// it has seen "clock frames", and Parse checks an event's time against the clock read so far.
std::string InputScript::ToText() const {
  std::string out = "cyclone-input 1\n";
  out += clock_ == InputClock::Frames ? "clock frames\n" : "clock seconds\n";
  if (screenSize_.x > 0 && screenSize_.y > 0)
    out += "screen " + ShortestText(screenSize_.x) + " " + ShortestText(screenSize_.y) + "\n";
  for (const FrameStep& s : steps_)
    out += "step " + ShortestText(s.frame) + " " + ShortestText(s.seconds) + "\n";
  for (const auto& e : events_) {
    out += ShortestText(e.at);
    out += ' ';
    out += InputEventTypeName(e.event.type);
    if (e.event.isPointer()) {
      out += " " + ShortestText(e.event.position.x) + " " + ShortestText(e.event.position.y);
    } else {
      out += ' ';
      out += KeyName(e.event.key);
    }
    out += '\n';
  }
  for (const PoseCheck& c : checks_)
    out += "check " + ShortestText(c.frame) + " " + ChecksumText(c.checksum) + "\n";
  // An end frame of 0 writes no line.
  if (endFrame_ > 0) out += "end " + ShortestText(endFrame_) + "\n";
  return out;
}

InputScript InputScript::Parse(std::string_view text, std::string_view sourceName) {
  InputScript script;
  // Events are appended in file order and sorted once at the end, so a file
  // written backwards loads in one pass rather than one insertion per line.
  // `latest` is the largest time so far: what an event must not precede.
  double latest = 0;
  size_t lateEvents = 0;
  // Bad lines: the first few are named, the rest counted, so a file of
  // garbage gives a short report rather than one line per line of input.
  size_t problems = 0;
  const std::string source = PrintableText(sourceName);
  int lineNumber = 0;
  size_t pos = 0;
  // The test is <= because pos moves one past the newline or the end of the text. "ab\n" gives
  // "ab" and then an empty line at 3, which is skipped; pos becomes 4 and the loop ends.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Blank and comment lines are counted too, so that the reported number matches the line in the
    // file.
    ++lineNumber;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto w = Words(line);
    if (w.empty()) continue;

    const std::string where = source + ":" + std::to_string(lineNumber);
    auto bad = [&](const std::string& what) {
      // Counts past the limit as well, since the summary at the end needs the full number.
      if (++problems > kNamedProblems) return;
      Debug::LogError(where + ": " + what + " in \"" + PrintableText(line) +
                      "\"; the line is skipped");
    };

    if (w[0] == "cyclone-input") {
      if (w.size() != 2 || w[1] != "1") {
        Debug::LogError(where + ": unknown replay format \"" + PrintableText(line) +
                        "\" (this game reads \"cyclone-input 1\"); nothing is played");
        // Discards whatever was read from earlier lines as well. The header is checked only where
        // it occurs; text without one is still read.
        return InputScript();
      }
      continue;
    }
    if (w[0] == "clock") {
      if (w.size() == 2 && w[1] == "frames") {
        script.clock_ = InputClock::Frames;
      } else if (w.size() == 2 && w[1] == "seconds") {
        script.clock_ = InputClock::Seconds;
      } else {
        bad("expected \"clock frames\" or \"clock seconds\"");
      }
      continue;
    }
    if (w[0] == "screen") {
      auto sx = w.size() == 3 ? ParseCoordinate(w[1]) : std::nullopt;
      auto sy = w.size() == 3 ? ParseCoordinate(w[2]) : std::nullopt;
      if (!sx || !sy || !(*sx > 0) || !(*sy > 0)) {
        bad("expected \"screen <width> <height>\" in pixels");
      } else {
        script.screenSize_ = Vector2(*sx, *sy);
      }
      continue;
    }

    if (std::string problem; script.ParseRunLine(w, problem)) {
      if (!problem.empty()) bad(problem);
      continue;
    }

    auto at = ParseNumber(w[0]);
    if (!at) {
      bad("expected a time, \"clock\", \"screen\", \"step\", \"check\", \"end\" or "
          "\"cyclone-input\"");
      continue;
    }
    auto type = w.size() >= 2 ? ParseInputEventType(w[1]) : std::nullopt;
    if (!type) {
      bad("expected down, move, up, keydown or keyup after the time");
      continue;
    }
    InputEvent event;
    event.type = *type;
    if (event.isPointer()) {
      // The word count must match exactly, so a line with something extra after the coordinates is
      // refused rather than read in part.
      auto x = w.size() == 4 ? ParseCoordinate(w[2]) : std::nullopt;
      auto y = w.size() == 4 ? ParseCoordinate(w[3]) : std::nullopt;
      if (!x || !y) {
        bad("expected \"<time> " + PrintableText(w[1]) + " <x> <y>\" in screen pixels");
        continue;
      }
      event.position = Vector2(*x, *y);
    } else {
      auto key = w.size() == 3 ? ParseKey(w[2]) : std::nullopt;
      if (!key) {
        bad("expected a key name such as B, Alpha1, Space or LeftArrow");
        continue;
      }
      event.key = *key;
    }
    // ParseNumber lets nan and inf through, so they have to be stopped here: a nan would break the
    // ordering that the sort below needs. This shares the counter with bad() but words its message
    // differently.
    if (const std::string problem = TimeProblem(*at, script.clock_); !problem.empty()) {
      if (++problems <= kNamedProblems)
        Debug::LogError(where + ": " + problem + "; the event is dropped");
      continue;
    }
    // Compared with the largest time so far, not the last event's: in 5, 3, 4 both the 3 and the 4
    // are late, although 4 follows 3.
    if (!script.events_.empty() && *at < latest) {
      if (++lateEvents <= kNamedLateEvents) script.WarnLate(*at, latest, where);
    }
    latest = std::max(latest, *at);
    script.events_.push_back({*at, event});
  }
  if (lateEvents > 0) {
    // A stable sort keeps events of the same time in file order, so a press and release at one
    // time are not swapped. AddChecked keeps ties the same way.
    std::stable_sort(
        script.events_.begin(), script.events_.end(),
        [](const TimedInputEvent& a, const TimedInputEvent& b) { return a.at < b.at; });
  }
  if (problems > kNamedProblems) {
    Debug::LogError(source + ": " + std::to_string(problems - kNamedProblems) +
                    " more bad lines were skipped (the first " + std::to_string(kNamedProblems) +
                    " are named above)");
  }
  if (lateEvents > kNamedLateEvents) {
    Debug::LogWarning(source + ": " + std::to_string(lateEvents - kNamedLateEvents) +
                      " more events came before an earlier line's time; all are put in time order");
  }
  return script;
}

// Gives nullopt only when the file cannot be opened. One with an unknown format still returns a
// script, an empty one.
std::optional<InputScript> InputScript::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Kept as it stands: the start of this line is what tools look for.
    Debug::LogError("Cannot read the input replay " + PrintableText(path.string()) +
                    "; no input is played from it");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The temporary string lives until Parse returns, which covers the word views cut from it.
  return Parse(text.str(), path.string());
}

bool InputScript::Save(const std::filesystem::path& path) const {
  std::string error;
  OutputFile out =
      OutputFile::Open(path, OutputFile::Mode::Replace, OutputFile::Links::Follow, error);
  // Stops at the first step that fails. Close is tested as well, so true is returned only after it
  // has succeeded.
  if (!out || !out.Write(ToText(), error) || !out.Close(error)) {
    // Kept as it stands: the start of this line is what tools look for.
    Debug::LogError("Cannot write the input replay " + PrintableText(path.string()) + " (" +
                    PrintableText(error, 600) + ")");
    return false;
  }
  return true;
}

}  // namespace Platform
