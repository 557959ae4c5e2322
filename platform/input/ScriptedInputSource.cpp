#include "platform/input/ScriptedInputSource.hpp"

#include "platform/core/World.hpp"

namespace Platform {

namespace {
// Seconds of slack when comparing an event's time with the frame's clock: the
// clock is a sum of frame times, so an event written as 0.5 s must not slip a
// frame because 30 steps of 1/60 s add up to 0.49999999.
constexpr double kTimeSlack = 1e-4;
}  // namespace

void ScriptedInputSource::Poll(const World& world, std::vector<InputEvent>& out) {
  const auto& events = script_.events();
  const double now = script_.clock() == InputClock::Frames
                         ? static_cast<double>(world.time().frameCount)
                         : world.time().unscaledTime + kTimeSlack;
  const Vector2 from = script_.screenSize();
  const bool scale = from.x > 0 && from.y > 0 && target_.x > 0 && target_.y > 0 && from != target_;
  while (next_ < events.size() && events[next_].at <= now) {
    InputEvent e = events[next_++].event;
    if (scale && e.isPointer()) e.position = e.position / from * target_;
    out.push_back(e);
  }
}

}  // namespace Platform
