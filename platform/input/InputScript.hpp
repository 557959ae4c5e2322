#pragma once
// A timed list of input events: what tests feed the game, what the autopilot
// plans and what a replay file holds. ScriptedInputSource plays one back;
// InputService records one.
//
// Times are absolute, on the World's clocks: with InputClock::Frames an event
// at N is applied in the frame whose frameCount is N (the first frame of a
// World is 1); with InputClock::Seconds an event at t is applied in the first
// frame whose unscaled time (seconds since the World began, unaffected by the
// time scale) has reached t. Events of one frame are applied in list order.
//
// Replay file format (UTF-8 text, one item a line, '#' starts a comment):
//
//   cyclone-input 1          format version; optional, but only 1 is known
//   clock frames             or "clock seconds" (the default)
//   screen 540 960           optional: the screen size in pixels the
//                            positions were taken on
//   12 down 270 480          <time> down|move|up <x> <y>   (screen pixels)
//   13 move 275.5 490
//   20 up 275.5 490
//   30 keydown B             <time> keydown|keyup <Key name>
//   31 keyup B
//
// A recorded run (cyclone --record) also says how long each frame was, so
// that it plays again exactly; these lines need "clock frames" before them:
//
//   step 1 0.016666668       frames from 1 on each step this many seconds
//                            (a new line only where the step changes)
//   check 2400 9f86d081884c7d65   the checksum of every object's pose at
//                            the end of frame 2400 (16 hex digits)
//   end 2400                 the recorded run stopped after frame 2400
//
// Readers before these lines skip them as bad lines; the events still play.
//
// Bad lines are logged with the file name and line number and skipped; the
// rest of the file still plays. The first kNamedProblems are named (their
// text escaped with PrintableText), the rest counted in one line. Event times
// run from 0 to 24 hours (LatestTime: 86400 s, or 86400 * 60 frames); an
// event later than that is dropped and said so, so one stray number cannot
// make a replay run for years. Lines out of time order are put in order
// (the first few are named, the rest counted in one line); loading stays one
// pass over the file plus one sort.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/input/InputEvent.hpp"

namespace Platform {

enum class InputClock { Frames, Seconds };

// The frames from `frame` on step `seconds` each, up to the next step.
struct FrameStep {
  double frame = 1;
  float seconds = 0;
  bool operator==(const FrameStep&) const = default;
};

// The checksum a replay must find at the end of frame `frame`.
struct PoseCheck {
  double frame = 1;
  std::uint64_t checksum = 0;
  bool operator==(const PoseCheck&) const = default;
};

struct TimedInputEvent {
  double at = 0;  // frame number or seconds, by the script's clock
  InputEvent event;
  bool operator==(const TimedInputEvent&) const = default;
};

class InputScript {
 public:
  explicit InputScript(InputClock clock = InputClock::Seconds) : clock_(clock) {}

  InputClock clock() const { return clock_; }
  void SetClock(InputClock clock) { clock_ = clock; }
  // The screen size in pixels the positions refer to; (0, 0) when unknown.
  Vector2 screenSize() const { return screenSize_; }
  void SetScreenSize(Vector2 pixels) { screenSize_ = pixels; }

  // Adds an event. The list stays in time order: an event earlier than the
  // last one is logged as a warning and put in its place (after the events of
  // the same time). A time that is negative, not a number or past
  // LatestTime() is logged as an error and the event is dropped.
  void Add(double at, const InputEvent& event);
  // A press and release at one position, `holdFor` later (same clock).
  void Tap(double at, Vector2 position, double holdFor);

  const std::vector<TimedInputEvent>& events() const { return events_; }
  bool empty() const { return events_.empty(); }
  size_t size() const { return events_.size(); }
  void Clear() { events_.clear(); }

  // Frame steps, on the frames clock only. AddStep appends a step from
  // `frame` on unless it is the step already in force there; frames must
  // come in increasing order (an earlier one is logged and dropped).
  void AddStep(double frame, float seconds);
  const std::vector<FrameStep>& steps() const { return steps_; }
  // The step of frame `frame`; nullopt before the first step line.
  std::optional<float> StepAt(double frame) const;
  // The frames the recorded run played; 0 when not known.
  double endFrame() const { return endFrame_; }
  void SetEndFrame(double frame) { endFrame_ = frame; }
  void AddCheck(double frame, std::uint64_t checksum) { checks_.push_back({frame, checksum}); }
  const std::vector<PoseCheck>& checks() const { return checks_; }
  // A run recorded with its frame steps (what --record writes).
  bool isRecordedRun() const { return !steps_.empty(); }
  // The longest frame step a script may hold (seconds).
  static constexpr float kLongestStep = 3600.0f;

  // The replay text (see the header comment); Parse(ToText()) gives the same script.
  std::string ToText() const;
  // Parses replay text. `sourceName` names the text in log lines.
  static InputScript Parse(std::string_view text, std::string_view sourceName = "input script");
  // Reads a replay file; nullopt (and an error log line) when it cannot be read.
  static std::optional<InputScript> Load(const std::filesystem::path& path);
  // Writes the replay file; false (and an error log line) when it cannot.
  bool Save(const std::filesystem::path& path) const;

  bool operator==(const InputScript&) const = default;

  // The latest event time a script may hold on `clock`: 24 hours of play.
  static constexpr double kLatestEventSeconds = 24.0 * 60.0 * 60.0;
  static double LatestTime(InputClock clock);
  // Bad lines of one file named in an error each; the rest are counted.
  static constexpr size_t kNamedProblems = 20;

 private:
  // Out-of-order events of one file named in a warning each; the rest are
  // counted in one line.
  static constexpr size_t kNamedLateEvents = 5;

  void AddChecked(double at, const InputEvent& event, const std::string& where);
  // Why `at` cannot be an event time on `clock`; empty when it can.
  static std::string TimeProblem(double at, InputClock clock);
  // False (and an error line) for a time TimeProblem refuses.
  bool IsTime(double at, const std::string& where) const;
  void WarnLate(double at, double previous, const std::string& where) const;

  // The recorded-run lines (step, check, end); false when `w` is none.
  bool ParseRunLine(const std::vector<std::string_view>& w, std::string& problem);

  InputClock clock_;
  Vector2 screenSize_{0, 0};
  std::vector<TimedInputEvent> events_;
  std::vector<FrameStep> steps_;
  std::vector<PoseCheck> checks_;
  double endFrame_ = 0;
};

}  // namespace Platform
