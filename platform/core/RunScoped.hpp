#pragma once
// Run-wide static state.
//
// The game keeps some state in statics "for the whole run" (a manager's
// Instance, an entity registry, a singleton's shutting-down flag). A run is the
// life of one World: when a World ends, every RunScoped value goes back to its
// initial value, so a second World in the same process (a test's "second
// run", or a restarted game) starts clean, exactly as a new process would.
#include <functional>
#include <utility>

namespace Platform {

namespace RunLifetime {
// Registers a reset to run when the current run ends. Used by RunScoped; the
// registration itself lives for the process.
void AddReset(std::function<void()> reset);
// Runs every reset. Called by World when it is destroyed.
void EndRun();
}  // namespace RunLifetime

template <class T>
class RunScoped {
 public:
  template <class... Args>
  explicit RunScoped(Args&&... args) : initial_(args...), value_(std::forward<Args>(args)...) {
    RunLifetime::AddReset([this] { value_ = initial_; });
  }
  RunScoped(const RunScoped&) = delete;
  RunScoped& operator=(const RunScoped&) = delete;

  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }
  RunScoped& operator=(T v) {
    value_ = std::move(v);
    return *this;
  }

 private:
  T initial_;
  T value_;
};

}  // namespace Platform
