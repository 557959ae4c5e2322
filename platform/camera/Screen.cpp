/*
 * Stores a pixel size per World; the static size calls act on the current World's one.
 */
#include "platform/camera/Screen.hpp"

#include <algorithm>

#include "platform/core/World.hpp"

namespace Platform {

Screen& Screen::Of(World& world) {
  return world.Service<Screen>();
}

int Screen::width() {
  return World::HasCurrent() ? Of(World::Current()).Width() : kDefaultWidth;
}

int Screen::height() {
  return World::HasCurrent() ? Of(World::Current()).Height() : kDefaultHeight;
}

void Screen::SetResolution(int width, int height) {
  // Unlike width() and height(), this has no default to fall back on, so a current World must
  // exist.
  Of(World::Current()).Resize(width, height);
}

void Screen::Resize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

}  // namespace Platform
