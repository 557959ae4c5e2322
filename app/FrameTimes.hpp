#pragma once
// --frame-times FILE: how long each frame took, written one frame a line and
// summed up as percentiles when the run ends.
//
// A frame is split where the two sides can be told apart without reading
// the driver: "cpu" runs from the frame's start (events, the World's step,
// which builds and submits the draw calls) to the buffer swap; "swap" is the
// time spent in the swap, where the GL driver finishes the frame (on Mesa's
// llvmpipe: the rasteriser threads draw the binned triangles and the picture
// is copied to the window). Headless runs have no swap. The wait that paces
// frames to the target rate is in neither.
//
// The file is opened (OutputFile: never a FIFO or a device) before the run
// plays, so a bad path stops the program at once; a write that fails at the
// end is reported.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/OutputFile.hpp"

namespace App {

class FrameTimes {
 public:
  struct Percentiles {
    double p50 = 0, p95 = 0, p99 = 0, max = 0;  // milliseconds
  };

  // Null with `error` set when the file cannot be written.
  static std::optional<FrameTimes> Open(const std::filesystem::path& file, std::string& error);

  // One frame's two sides, in seconds.
  void Add(double cpuSeconds, double swapSeconds);
  size_t size() const { return cpu_.size(); }

  // The nearest-rank percentiles of `milliseconds` (all 0 when empty).
  static Percentiles Of(std::vector<double> milliseconds);

  // Writes the file and prints the summary lines; false (and a line on
  // `err`) when the file could not be written.
  bool Finish(std::ostream& out, std::ostream& err);

 private:
  FrameTimes() = default;

  Platform::OutputFile file_;
  std::filesystem::path path_;
  std::vector<double> cpu_, swap_;  // milliseconds
};

}  // namespace App
