#pragma once
// What helps the player find the last buildings, on the in-game menu:
//
//   "8 TO GO"            under the progress bar's right end: buildings still
//                        to break before the level is finished
//   edge indicators      three orange discs with a white tip, at the edge of
//                        the play area (clear of the header and the upgrade
//                        panel), pointing to the nearest breakable buildings
//                        out of view, each with the distance in metres
//
// The BuildingFinder component on the layer does the work (game/ui).
namespace Platform {
class Transform;
class World;
}  // namespace Platform

class BuildingFinder;

namespace Content {

struct FinderBuilder {
  // Under the in-game menu (a rectangle covering the canvas).
  static BuildingFinder& Build(Platform::World& world, Platform::Transform& inGame);
};

}  // namespace Content
