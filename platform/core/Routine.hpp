#pragma once
// Routines: multi-frame functions written as C++20 coroutines.
//
//   Platform::Routine Blink(Light* l) {
//     for (;;) { l->Toggle(); co_await Platform::WaitSeconds{0.5f}; }
//   }
//   StartRoutine(Blink(light));
//
// The first step runs at once inside StartRoutine. Awaiting NextFrame
// resumes in the next frame's routine phase (after the update callbacks);
// WaitSeconds waits scaled game time and resumes no earlier than the next
// frame; WaitRealSeconds waits real time; WaitUntil polls a condition
// once per frame. A routine that throws is logged and ends.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace Platform {

struct RoutineWait {
  enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Until };
  Kind kind = Kind::NextFrame;
  float seconds = 0;
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    // Set while the scheduler runs a step or the wait's condition. A stop
    // asked for meanwhile (the routine ending itself or its owner) only marks
    // the routine abandoned; the scheduler frees the frame once the step or
    // condition has returned, since both still run on it.
    bool inUse = false;
    bool abandoned = false;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine frame to the scheduler, which destroys it.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Names one started routine; 0 is "none".
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {
struct RoutineAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame {
  detail::RoutineAwaiter operator co_await() const {
    return {{RoutineWait::Kind::NextFrame, 0, {}}};
  }
};
struct WaitSeconds {
  float seconds;
  detail::RoutineAwaiter operator co_await() const {
    return {{RoutineWait::Kind::ScaledSeconds, seconds, {}}};
  }
};
struct WaitRealSeconds {
  float seconds;
  detail::RoutineAwaiter operator co_await() const {
    return {{RoutineWait::Kind::RealSeconds, seconds, {}}};
  }
};
struct WaitUntil {
  std::function<bool()> condition;
  detail::RoutineAwaiter operator co_await() const {
    return {{RoutineWait::Kind::Until, 0, condition}};
  }
};

}  // namespace Platform
