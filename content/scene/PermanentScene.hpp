#pragma once
// The permanent scene: the objects that live for the whole run, wired as an
// editor would wire them. Every manager the game calls is here from the first
// frame, each on its own object named after it:
//   GameManager, LevelManager (with the content's level lists), DataManager,
//   SettingsManager (with the content's GameSettings), AnalyticsManager,
//   VibrationManager, CameraManager (with the "MainCamera"-tagged rendering
//   camera and its director, and one virtual camera per CameraTypes value, each
//   with a noise channel and an offset extension, all under the manager's
//   object), ObjectPoolManager (with the brick and money text templates and
//   the pools' parent nodes "BrickPool" and "MoneyTextPool" under it), the
//   interface canvas (InterfaceCanvas.hpp) with the steering joystick
//   (JoystickBuilder.hpp), the menus, HUD and hand (MenuBuilder.hpp) and, if
//   asked for, CurrencyManager.
// The core manager is not placed: the first manager creates "[CoreManager]".
//
// Start-up then runs by execution order: managers register at creation
// (core manager first), actors register and subscribe at creation, managers
// subscribe in their first frame (LevelManager after the others, GameManager
// last), DataManager loads the player and gold records, and GameManager
// publishes "GameStatus_Init": the actors hear it first, then DataManager
// (which answers "ShowCurrency"), then LevelManager, which builds the level
// and publishes "InitLevel". The game then waits for play.
#include <cstdint>

#include "base/flow/OnOffSwitch.hpp"
#include "content/GameContent.hpp"

namespace Platform {
class World;
}

namespace Content {

class PermanentScene {
 public:
  struct Settings {
    // Off: continue and retry start the next attempt at once.
    Vantorel::Helpers::OnOffSwitch showStartButton = Vantorel::Helpers::OnOffSwitch::Off;
    // The gold floor applied at start.
    std::int32_t defaultCurrencyAmount = 0;
    // The optional currency-only manager (nothing in the game calls it).
    bool withCurrencyManager = false;
  };

  // Builds the scene's objects; call it from World::LoadFirstScene so that
  // all of them come up in one activation batch. `content` must outlive the
  // call only (the managers share what they need).
  static void Build(Platform::World& world, const GameContent& content, const Settings& settings);
  static void Build(Platform::World& world, const GameContent& content) {
    Build(world, content, Settings{});
  }
};

}  // namespace Content
