/*
 * Gathers two durations per frame in memory and, at the end of a run, writes them as a table and
 * prints percentiles. Open must succeed first, as it is the way callers obtain an object; Add then
 * fills both vectors in step, so one index means the same frame in each. Finish formats everything
 * at once, and no table text reaches the file before it.
 */
#include "app/FrameTimes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/PrintableText.hpp"

namespace App {

namespace {

std::string Milliseconds(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", ms);
  return text;
}

std::string Line(const char* what, const FrameTimes::Percentiles& p) {
  return std::string(what) + " p50 " + Milliseconds(p.p50) + " ms, p95 " + Milliseconds(p.p95) +
         " ms, p99 " + Milliseconds(p.p99) + " ms, max " + Milliseconds(p.max) + " ms";
}

}  // namespace

std::optional<FrameTimes> FrameTimes::Open(const std::filesystem::path& file, std::string& error) {
  FrameTimes times;
  // The player named this path: a link in it is theirs to follow.
  times.file_ = Platform::OutputFile::Open(file, Platform::OutputFile::Mode::Replace,
                                           Platform::OutputFile::Links::Follow, error);
  if (!times.file_) {
    error = "cannot write the frame times " + Platform::PrintableText(file.string()) + " (" +
            Platform::PrintableText(error, 600) + ")";
    return std::nullopt;
  }
  times.path_ = file;
  return times;
}

void FrameTimes::Add(double cpuSeconds, double swapSeconds) {
  cpu_.push_back(cpuSeconds * 1000.0);
  swap_.push_back(swapSeconds * 1000.0);
}

// Takes a copy because sorting destroys frame order; the caller's vectors stay as recorded.
FrameTimes::Percentiles FrameTimes::Of(std::vector<double> ms) {
  Percentiles p;
  if (ms.empty()) return p;
  std::sort(ms.begin(), ms.end());
  // Nearest rank: the smallest value with at least q of the frames at or
  // below it.
  auto rank = [&](double q) {
    const auto n = static_cast<double>(ms.size());
    // With 10 frames, q 0.95 gives ceil(9.5) = 10, so index 9. The lower bound of 1 keeps the
    // unsigned subtraction from wrapping, and the min below keeps the index inside the vector.
    const auto i = static_cast<size_t>(std::max(1.0, std::ceil(q * n))) - 1;
    return ms[std::min(i, ms.size() - 1)];
  };
  p.p50 = rank(0.50);
  p.p95 = rank(0.95);
  p.p99 = rank(0.99);
  p.max = ms.back();
  return p;
}

bool FrameTimes::Finish(std::ostream& out, std::ostream& err) {
  std::string text = "# frame cpu_ms swap_ms total_ms\n";
  // Totals are summed per frame before ranking, because the p95 of cpu plus the p95 of swap is not
  // in general the p95 of the whole frame.
  std::vector<double> total(cpu_.size());
  for (size_t i = 0; i < cpu_.size(); ++i) {
    total[i] = cpu_[i] + swap_[i];
    text += std::to_string(i + 1) + ' ' + Milliseconds(cpu_[i]) + ' ' + Milliseconds(swap_[i]) +
            ' ' + Milliseconds(total[i]) + '\n';
  }
  // Kept as they stand: bench/replay.sh reads these lines.
  out << "frame times: " << cpu_.size() << " frames\n";
  out << Line("frame times: total", Of(total)) << '\n';
  out << Line("frame times: cpu  ", Of(cpu_)) << '\n';
  out << Line("frame times: swap ", Of(swap_)) << '\n';
  std::string error;
  // Close runs only after a successful Write, and either failure gives false. The summary is
  // already printed by then, so it survives a failed file.
  if (!file_.Write(text, error) || !file_.Close(error)) {
    err << "cyclone: cannot write the frame times " << Platform::PrintableText(path_.string())
        << " (" << Platform::PrintableText(error, 600) << ")\n";
    return false;
  }
  return true;
}

}  // namespace App
