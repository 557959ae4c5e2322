#pragma once
// The tornado's load on the in-game menu: a pill under the progress bar's
// left end with "23 PIECES" over a gold fill that grows towards the next
// brick, and a hint above the upgrade panel, "NOTHING TO SELL YET: BREAK
// BUILDINGS", while the tornado stands on the sell pad with less than a
// brick on hand. The LoadMeter component (game/ui) drives both.
namespace Platform {
class Transform;
class World;
}  // namespace Platform

class LoadMeter;

namespace Content {

struct LoadMeterBuilder {
  static LoadMeter& Build(Platform::World& world, Platform::Transform& inGame);
};

}  // namespace Content
