#pragma once
// The lesson's hints on the in-game menu: four cards, one at a time, shown
// by the TutorialHints component (game/ui) on a tutorial level only. The
// steering, selling and upgrade cards sit above the upgrade panel, in the
// space the pad's own hint leaves; the load card hangs under the load meter
// it explains.
namespace Platform {
class Transform;
class World;
}  // namespace Platform

namespace Game::Actors {
class FingerActor;
}  // namespace Game::Actors

class GameUiActor;
class LoadMeter;
class TutorialHints;

namespace Content {

struct TutorialHintsBuilder {
  static TutorialHints& Build(Platform::World& world, Platform::Transform& inGame, LoadMeter& meter,
                              GameUiActor& menus, Game::Actors::FingerActor& hand);
};

}  // namespace Content
