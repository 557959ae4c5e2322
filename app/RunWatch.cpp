/*
 * Goes along with a run from start to end: Prepare checks the files, Attach starts the recording,
 * StepFor gives a replay's time step before a frame, AfterFrame notes and compares what came of
 * it, and Finish writes and reports. Input events gather in the InputService, steps and checks in
 * recording_, and Finish joins them into one script. A run can be replayed and recorded at the
 * same time.
 */
#include "app/RunWatch.hpp"

#include <algorithm>

#include "app/LevelWatch.hpp"
#include "app/PoseChecksum.hpp"
#include "app/WritableCheck.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/NumberText.hpp"
#include "platform/core/OutputFile.hpp"
#include "platform/core/PrintableText.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"

namespace App {

namespace {

using Platform::PrintableText;

// The pointer test comes first, so a pointer event is kept whatever its key field holds.
bool IsDebugKey(const Platform::InputEvent& e) {
  return !e.isPointer() && (e.key == Platform::Key::L || e.key == Platform::Key::K);
}

}  // namespace

std::optional<RunWatch> RunWatch::Prepare(const Options& options,
                                          const Platform::InputScript* replayed,
                                          std::string& error) {
  RunWatch watch;
  watch.printChecksums_ = options.poseChecksum;
  // Only the pointer is kept, so the script must outlive the watch. An input script that is not a
  // recorded run leaves it null, and StepFor then fixes no step.
  if (replayed && replayed->isRecordedRun()) watch.replayed_ = replayed;
  // Set for every input script, recorded run or not.
  watch.debugKeys_ = replayed != nullptr;
  if (!options.recordFile.empty()) {
    // An empty text means the file passed; any other text is the error handed to the caller.
    if ((error = CheckWritable(options.recordFile, "recording")).empty()) {
      watch.recordFile_ = options.recordFile;
    } else {
      return std::nullopt;
    }
  }
  if (!options.frameTimesFile.empty()) {
    watch.frameTimes_ = FrameTimes::Open(options.frameTimesFile, error);
    if (!watch.frameTimes_) return std::nullopt;
  }
  return watch;
}

void RunWatch::Attach(Platform::World& world, LevelWatch* levels,
                      std::unordered_set<const Platform::GameObject*> ownObjects) {
  levels_ = levels;
  own_ = std::move(ownObjects);
  if (recordFile_.empty()) return;
  Platform::InputService::Of(world).StartRecording(Platform::InputClock::Frames);
}

std::optional<float> RunWatch::StepFor(const Platform::World& world) const {
  if (!replayed_) return std::nullopt;
  // AfterFrame stores a step under the frameCount reached after it, hence the + 1: with frameCount
  // at 41, this reads the step saved for frame 42.
  return replayed_->StepAt(static_cast<double>(world.time().frameCount + 1));
}

std::uint64_t RunWatch::Checksum(const Platform::World& world) const {
  return PoseChecksum::Of(world, own_);
}

void RunWatch::CompareCheck(const Platform::World& world, double frame) {
  // The position only moves forward. With checks at frames 100 and 250, the first is compared at
  // 100 and the second then waits until 250; a check whose frame was passed over is not counted in
  // checked_.
  const auto& checks = replayed_->checks();
  while (nextCheck_ < checks.size() && checks[nextCheck_].frame < frame) ++nextCheck_;
  if (nextCheck_ >= checks.size() || checks[nextCheck_].frame != frame) return;
  const std::uint64_t expected = checks[nextCheck_++].checksum;
  // Counted before comparing, so a check that differs still counts as reached.
  ++checked_;
  // The first difference is the one reported; after it no more sums are computed for comparing.
  if (!mismatch_.empty()) return;
  const std::uint64_t found = Checksum(world);
  if (found != expected) {
    mismatch_ = "at the end of frame " + Platform::ShortestText(frame) +
                " the poses' checksum is " + PoseChecksum::Text(found) + ", the recording's " +
                PoseChecksum::Text(expected);
  }
}

void RunWatch::AfterFrame(Platform::World& world, float seconds, double cpuSeconds,
                          double swapSeconds, std::ostream& out) {
  const auto frame = static_cast<double>(world.time().frameCount);
  if (!recordFile_.empty()) recording_.AddStep(frame, seconds);
  const bool levelEnded = levels_ && levels_->TakeLevelEnd();
  if (levelEnded && (printChecksums_ || !recordFile_.empty())) {
    // One sum serves both the printed line and the recording.
    const std::uint64_t sum = Checksum(world);
    if (printChecksums_) {
      // Kept as it stands: tests read this line.
      out << "pose checksum: level " << levels_->levelsEnded() << " ended in frame " << frame
          << ": " << PoseChecksum::Text(sum) << '\n';
    }
    if (!recordFile_.empty()) recording_.AddCheck(frame, sum);
  }
  if (replayed_) CompareCheck(world, frame);
  if (frameTimes_) frameTimes_->Add(cpuSeconds, swapSeconds);
}

bool RunWatch::Finish(Platform::World& world, std::ostream& out, std::ostream& err) {
  bool ok = true;
  if (replayed_) {
    const auto frames = static_cast<double>(world.time().frameCount);
    if (!mismatch_.empty()) {
      err << "cyclone: the replay does not match its recording: " << mismatch_
          << "; the game or its content has changed since it was recorded\n";
      ok = false;
    } else if (replayed_->endFrame() > 0 && frames == replayed_->endFrame() &&
               checked_ < replayed_->checks().size()) {
      // Checks left over count as a failure only if the run stopped exactly at the recorded end. A
      // replay stopped at frame 300 of 900 has just not come to the later ones.
      err << "cyclone: the replay does not match its recording: it has "
          << replayed_->checks().size() - checked_ << " pose checks the run never reached\n";
      ok = false;
    } else if (checked_ > 0) {
      out << "replay: " << checked_ << " pose checks match the recording\n";
    }
  }
  if (!recordFile_.empty()) {
    const auto frames = static_cast<double>(world.time().frameCount);
    Platform::InputScript script = Platform::InputService::Of(world).StopRecording();
    // In a run without a script L and K did nothing, but they would act when the recording is
    // replayed, so they are dropped. The script is built anew from the events that remain, before
    // the steps and checks are added.
    if (!debugKeys_) {
      auto events = script.events();
      std::erase_if(events, [](const Platform::TimedInputEvent& e) { return IsDebugKey(e.event); });
      Platform::InputScript kept(Platform::InputClock::Frames);
      for (const auto& e : events) kept.Add(e.at, e.event);
      script = std::move(kept);
    }
    const Platform::Screen& screen = Platform::Screen::Of(world);
    script.SetScreenSize({static_cast<float>(screen.Width()), static_cast<float>(screen.Height())});
    for (const Platform::FrameStep& s : recording_.steps()) script.AddStep(s.frame, s.seconds);
    for (const Platform::PoseCheck& c : recording_.checks()) script.AddCheck(c.frame, c.checksum);
    // A level that ended in the last frame has already left a check there, so the closing one is
    // added only when it is missing, and not for a run of zero frames.
    const bool lastChecked =
        !recording_.checks().empty() && recording_.checks().back().frame == frames;
    if (!lastChecked && frames > 0) script.AddCheck(frames, Checksum(world));
    script.SetEndFrame(frames);
    std::string error;
    Platform::OutputFile file =
        Platform::OutputFile::Open(recordFile_, Platform::OutputFile::Mode::Replace,
                                   Platform::OutputFile::Links::Follow, error);
    // Closing is part of the test, since a write error may show only then.
    if (file && file.Write(script.ToText(), error) && file.Close(error)) {
      out << "recording: " << PrintableText(recordFile_.string()) << ", " << frames << " frames, "
          << script.size() << " input events\n";
    } else {
      err << "cyclone: cannot write the recording " << PrintableText(recordFile_.string()) << " ("
          << PrintableText(error, 600) << "); this run is not recorded\n";
      ok = false;
    }
  }
  // Runs even when something above has failed; ok is never set back to true.
  if (frameTimes_ && !frameTimes_->Finish(out, err)) ok = false;
  return ok;
}

}  // namespace App
