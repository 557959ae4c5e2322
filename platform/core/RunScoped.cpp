/*
 * Keeps one process-wide list of callbacks, built on first use, and runs it in registration order
 * at each EndRun without emptying it.
 */
#include "platform/core/RunScoped.hpp"

#include <vector>

namespace Platform::RunLifetime {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void AddReset(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
}

void EndRun() {
  for (auto& reset : Resets()) reset();
}
}  // namespace Platform::RunLifetime
