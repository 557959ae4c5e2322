#pragma once
// Screen: the size of the game's drawing surface in pixels, per World.
//
// The app sets it from the window (or the headless command line) and on every
// resize; until then it is the game's reference portrait resolution,
// 1080 x 1920. Cameras derive their pixel rectangle and aspect from it and the
// interface its scale factor. Screen pixels have their origin at the bottom
// left, y up.
#include "platform/core/WorldService.hpp"

namespace Platform {

class World;

class Screen final : public WorldService {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  // The current World's screen; the defaults when no World exists.
  static int width();
  static int height();
  static void SetResolution(int width, int height);
  // The screen of one World (made with the defaults on first use).
  static Screen& Of(World& world);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Sizes below one pixel are raised to one, so aspects stay finite.
  void Resize(int width, int height);
  // Whether the player is looking: false while the window has lost the
  // focus or is minimised (the app sets it; headless runs stay focused).
  bool focused() const { return focused_; }
  void SetFocused(bool focused) { focused_ = focused; }

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  bool focused_ = true;
};

}  // namespace Platform
