#pragma once
// What the frame loops (headless, and WindowSession's) do around each step
// for recording and replaying whole runs:
//
//   --record FILE   every input event the World applies (a player's mouse
//                   and keys, the autopilot's taps and thumb, a replay's) is
//                   written with its frame, with each frame's time step, a
//                   pose checksum (PoseChecksum) at the end of each level and
//                   of the run, and the number of frames played. The file
//                   is the input-script format (InputScript.hpp), so
//                   `--input FILE` plays the run again, frame for frame.
//   --input FILE    of a recorded run: each frame steps the recorded time,
//                   and the pose checksums are compared as the replay
//                   reaches them; a difference means the recording does not
//                   match this game or its content, and is reported.
//   --pose-checksum prints the checksum at the end of each level.
//   --frame-times   FrameTimes.
//
// Files are checked before the run plays (a FIFO, a device, a folder or an
// unwritable path stops the program with code 2) and written when it ends;
// a failed write is reported and turns the exit code to 1.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>

#include "app/CommandLine.hpp"
#include "app/FrameTimes.hpp"
#include "platform/input/InputScript.hpp"

namespace Platform {
class GameObject;
class World;
}  // namespace Platform

namespace App {

class LevelWatch;

class RunWatch {
 public:
  // A watch that records, checks and times nothing.
  RunWatch() = default;

  // Null with `error` when a file named by the options cannot be written.
  // `replayed` is the --input script, if any.
  static std::optional<RunWatch> Prepare(const Options& options,
                                         const Platform::InputScript* replayed, std::string& error);

  // After the first scene: the level watch and the program's own objects
  // (left out of the checksums); recording starts here.
  void Attach(Platform::World& world, LevelWatch* levels,
              std::unordered_set<const Platform::GameObject*> ownObjects);

  // The time step of the frame about to be played, when the replayed run
  // fixes it.
  std::optional<float> StepFor(const Platform::World& world) const;
  // After World::Step(seconds). `cpuSeconds` and `swapSeconds` feed the
  // frame times.
  void AfterFrame(Platform::World& world, float seconds, double cpuSeconds, double swapSeconds,
                  std::ostream& out);
  bool wantsFrameTimes() const { return frameTimes_.has_value(); }

  // After the loop, before the World shuts down: writes the recording and
  // the frame times, reports a replay that went apart. False when anything
  // failed (the lines on `err` say what).
  bool Finish(Platform::World& world, std::ostream& out, std::ostream& err);

 private:
  std::uint64_t Checksum(const Platform::World& world) const;
  void CompareCheck(const Platform::World& world, double frame);

  std::filesystem::path recordFile_;
  bool printChecksums_ = false;
  // The recorded run of --input; steps and checks are read from it.
  const Platform::InputScript* replayed_ = nullptr;
  size_t nextCheck_ = 0;
  std::string mismatch_;  // the first check that failed
  size_t checked_ = 0;
  Platform::InputScript recording_;
  // The debug keys act only in replays; a player's L or K did nothing.
  bool debugKeys_ = false;
  std::optional<FrameTimes> frameTimes_;
  LevelWatch* levels_ = nullptr;
  std::unordered_set<const Platform::GameObject*> own_;
};

}  // namespace App
