#pragma once
// The input state of the current frame: which keys and the primary pointer
// (left mouse button or first touch) went down, are down, or came up in this
// frame, and where the pointer is.
//
// At the start of every frame (FrameBegin, before physics) the service forgets
// last frame's transitions, polls its sources in the order they were added,
// then applies the queued events, one by one in order. So a press and release
// inside one frame read as down and up in that frame (and not held).
//
// Bad events are reported and made harmless, never fatal: a pointer position
// that is not a finite number logs a warning and the event keeps the last
// good position; a second down without an up is a move; an up or a key-up
// with nothing held is ignored.
//
// The UI event system replays this frame's pointer events (pointerEvents())
// in its BeforeUpdate, so UI handlers see the same order as the state here.
#include <bitset>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/WorldService.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/InputSource.hpp"

namespace Platform {

class InputService final : public WorldService {
 public:
  // The input of one World (made on first use).
  static InputService& Of(World& world);

  // Input runs first among the FrameBegin hooks.
  int ServiceOrder() const override { return -1000; }
  void FrameBegin(World& world) override;

  // Sources live as long as the service or until removed.
  InputSource& AddSource(std::unique_ptr<InputSource> source);
  template <class T, class... Args>
  T& AddSource(Args&&... args) {
    return static_cast<T&>(AddSource(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  void RemoveSource(const InputSource& source);
  // An event applied at the start of the next frame, after the sources' ones.
  void Queue(const InputEvent& event) { queued_.push_back(event); }

  bool KeyPressed(Key key) const { return Test(keyDown_, key); }
  bool KeyHeld(Key key) const { return Test(keyHeld_, key); }
  bool KeyReleased(Key key) const { return Test(keyUp_, key); }
  // The primary pointer: the left mouse button or the first finger.
  bool PointerPressed() const { return pointerWentDown_; }
  bool PointerHeld() const { return pointerHeld_; }
  bool PointerReleased() const { return pointerWentUp_; }
  // Screen pixels, origin bottom-left, y up: the last position reported.
  Vector2 PointerPosition() const { return pointerPosition_; }

  // This frame's pointer events in the order applied (positions repaired).
  std::span<const InputEvent> pointerEvents() const { return pointerEvents_; }
  // Every event applied this frame, in order.
  std::span<const InputEvent> frameEvents() const { return frameEvents_; }

  // Recording for replays: every event applied from the next frame on is
  // added to a script with this frame's time on the chosen clock.
  void StartRecording(InputClock clock);
  InputScript StopRecording();
  bool isRecording() const { return recording_; }

 private:
  static bool Test(const std::bitset<kKeyCount>& bits, Key key) {
    const int i = static_cast<int>(key);
    return i > 0 && i < kKeyCount && bits.test(static_cast<size_t>(i));
  }
  void Apply(const World& world, InputEvent event);

  std::vector<std::unique_ptr<InputSource>> sources_;
  std::vector<InputEvent> queued_;
  std::vector<InputEvent> polled_;  // scratch, kept for its capacity
  std::vector<InputEvent> frameEvents_;
  std::vector<InputEvent> pointerEvents_;

  std::bitset<kKeyCount> keyHeld_, keyDown_, keyUp_;
  bool pointerHeld_ = false;
  bool pointerWentDown_ = false;
  bool pointerWentUp_ = false;
  Vector2 pointerPosition_{0, 0};

  bool recording_ = false;
  InputScript recorded_;
};

}  // namespace Platform
