/*
 * Turns the events of all sources into one consistent input state per frame. FrameBegin gathers
 * polled and queued events into one list and passes each through Apply, which repairs, rewrites or
 * drops it before it reaches the frame lists and the recording. The held flags outlive the frame
 * and decide whether a down or up counts as a transition. A recording therefore holds the events
 * as applied, not as the sources sent them.
 */
#include "platform/input/InputService.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

namespace Platform {

InputService& InputService::Of(World& world) {
  return world.Service<InputService>();
}

InputSource& InputService::AddSource(std::unique_ptr<InputSource> source) {
  sources_.push_back(std::move(source));
  return *sources_.back();
}

void InputService::RemoveSource(const InputSource& source) {
  // Matches by address and destroys the source, so the reference AddSource gave out ends here; an
  // unknown source removes nothing.
  std::erase_if(sources_, [&](const auto& s) { return s.get() == &source; });
}

void InputService::StartRecording(InputClock clock) {
  // Discards any script still being recorded.
  recorded_ = InputScript(clock);
  recording_ = true;
}

InputScript InputService::StopRecording() {
  recording_ = false;
  return std::exchange(recorded_, InputScript());
}

void InputService::FrameBegin(World& world) {
  // Only transitions are reset; keyHeld_, pointerHeld_ and pointerPosition_ carry over between
  // frames.
  keyDown_.reset();
  keyUp_.reset();
  pointerWentDown_ = false;
  pointerWentUp_ = false;
  frameEvents_.clear();
  pointerEvents_.clear();

  polled_.clear();
  for (auto& source : sources_) source->Poll(world, polled_);
  // Handlers of this frame may queue more; they wait for the next frame.
  polled_.insert(polled_.end(), queued_.begin(), queued_.end());
  queued_.clear();
  for (const InputEvent& e : polled_) Apply(world, e);
}

void InputService::Apply(const World& world, InputEvent e) {
  if (e.isPointer()) {
    // Checked before the switch so that pointerPosition_, the fallback here, never takes a
    // non-finite value itself.
    if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) {
      Debug::LogWarning("Input: pointer " + std::string(InputEventTypeName(e.type)) + " at (" +
                        std::to_string(e.position.x) + ", " + std::to_string(e.position.y) +
                        ") is not a screen position; the last position (" +
                        std::to_string(pointerPosition_.x) + ", " +
                        std::to_string(pointerPosition_.y) + ") is used instead");
      e.position = pointerPosition_;
    }
    switch (e.type) {
      case InputEventType::PointerDown:
        if (pointerHeld_) {
          // `e` is a copy, so the rewritten type is what the lists and the recording receive.
          e.type = InputEventType::PointerMove;  // a second down without an up
        } else {
          pointerHeld_ = true;
          pointerWentDown_ = true;
        }
        break;
      case InputEventType::PointerUp:
        if (!pointerHeld_) {
          pointerPosition_ = e.position;  // no release, but the pointer is there
          return;
        }
        pointerHeld_ = false;
        pointerWentUp_ = true;
        break;
      default:
        break;
    }
    pointerPosition_ = e.position;
    pointerEvents_.push_back(e);
  } else {
    const int k = static_cast<int>(e.key);
    // Refuses Key::None (0) and Key::Count, and keeps the bitset index in range.
    if (k <= 0 || k >= kKeyCount) return;
    const auto i = static_cast<size_t>(k);
    if (e.type == InputEventType::KeyDown) {
      if (keyHeld_.test(i)) return;  // key repeat
      keyHeld_.set(i);
      keyDown_.set(i);
    } else {
      if (!keyHeld_.test(i)) return;
      keyHeld_.reset(i);
      keyUp_.set(i);
    }
  }
  frameEvents_.push_back(e);
  if (recording_) {
    // An event applied in frame 12 is recorded at 12, the frame in which a ScriptedInputSource
    // hands it over again.
    const auto& t = world.time();
    recorded_.Add(recorded_.clock() == InputClock::Frames ? static_cast<double>(t.frameCount)
                                                          : t.unscaledTime,
                  e);
  }
}

}  // namespace Platform
