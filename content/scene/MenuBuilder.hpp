#pragma once
// The menus of the interface canvas and the menu actor that runs them
// (GameUiActor), under the canvas's menu layer, drawn in this order:
//
//   Menu_Home     "TAP TO PLAY" over the city: the first press anywhere
//                 starts the level (and already steers). With
//                 showPlayButton, a PLAY button there instead.
//   Menu_InGame   the progress bar and the upgrade panel (HudBuilder)
//   Header        "LEVEL n" and the gold counter, on home and in play
//   Menu_Success  a dimmed screen, "LEVEL COMPLETED!", CONTINUE, and the
//                 confetti burst in front of the main camera
//   Menu_Fail     a dimmed red screen, "LEVEL FAILED", RETRY
//
// Containers and labels let the pointer through, so during play a touch
// that misses every button reaches the joystick on the layer below. The
// result screens' dimmed backdrops do take the pointer: a stray touch there
// does nothing. The hand (HandBuilder) goes on the hand layer.
#include "platform/core/Object.hpp"

class GameUiActor;

namespace Game::Actors {
class FingerActor;
}

namespace Platform {
class World;
}

namespace Content {

struct InterfaceCanvas;

struct MenuBuilder {
  struct Options {
    // Off: a "tap to play" home screen; on: a PLAY button waits there.
    bool showPlayButton = false;
  };
  struct Built {
    Platform::Ref<GameUiActor> menus;
    Platform::Ref<Game::Actors::FingerActor> hand;
  };

  // Inside the scene's activation batch, after the managers are placed (the
  // actors register with GameManager and LevelManager when it ends).
  static Built Build(Platform::World& world, const InterfaceCanvas& canvas, const Options& options);
  static Built Build(Platform::World& world, const InterfaceCanvas& canvas) {
    return Build(world, canvas, Options{});
  }
};

}  // namespace Content
