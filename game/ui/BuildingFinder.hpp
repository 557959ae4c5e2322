#pragma once
// BuildingFinder: helps the player find what is left to break.
//
//  - Edge indicators: for the buildings nearest to the tornado that it can
//    break now (standing, not yet destroyed, no stronger than its Power), an
//    indicator at the edge of the play area points the way while the
//    building is out of view, with the distance in metres; a building in
//    view needs none, so its indicator hides.
//  - A count: how many more buildings must fall to finish the level, from
//    the level's progress counter and GameSettings.GameFinishPercentage with
//    the counter's own single-precision comparison ("8 TO GO").
//
// A building is in view when the camera sees it on the screen less the
// interface's reserves (the header on top, the upgrade panel below, a margin
// at the sides), in canvas units: one the player sees between the header
// and the buttons needs no indicator. Indicators sit on the edge of that
// area drawn in by their own reach, so no part of one (disc or tip) covers a
// label or a button, and one that would cover a nearer building's indicator
// is left out. It runs after the camera director has placed the camera for
// the frame. The level's buildings are looked up once per level (when its
// progress counter is new), not per frame.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace Platform {
class RectTransform;
class Text;
}  // namespace Platform

namespace Game::Actors {
class Building;
class PlayerActor;
class ProgressActor;
}  // namespace Game::Actors

class BuildingFinder : public Platform::Component {
 public:
  static constexpr Platform::ExecutionOrder executionOrder{10001};

  struct Indicator {
    Platform::Ref<Platform::RectTransform> rect;     // moved along the edge
    Platform::Ref<Platform::RectTransform> pointer;  // turned towards the building
    Platform::Ref<Platform::Text> distance;          // "24m"
  };
  // Set with the scene: nearest building first. Each indicator's rect is
  // anchored at the bottom-left corner of a rectangle that covers the canvas.
  std::vector<Indicator> indicators;
  Platform::Ref<Platform::Text> toGoText;
  // The interface's reserves at the screen's edges, canvas units.
  float topReserve = 372;
  float bottomReserve = 380;
  float sideReserve = 10;
  // From an indicator's centre to the far end of its tip, canvas units.
  float indicatorReach = 100;
  // An indicator's disc's width, canvas units: of two indicators that would
  // overlap only the nearer building's shows.
  float indicatorSize = 112;

  // Buildings still to break before the level is finished, or -1 before a
  // level is there.
  std::int32_t BuildingsToGo() const;
  // The building an indicator points at, or null while it is hidden.
  const Game::Actors::Building* Target(std::size_t indicator) const;

  void LateUpdate() override;

 private:
  bool FindLevel();
  void UpdateCount();
  void UpdateIndicators();
  void Hide(std::size_t from);

  Platform::Ref<Game::Actors::ProgressActor> progress_;
  Platform::Ref<Game::Actors::PlayerActor> tornado_;
  std::vector<Platform::Ref<Game::Actors::Building>> buildings_;
  std::vector<Platform::Ref<Game::Actors::Building>> targets_;
  std::vector<Platform::Vector2> placed_;  // this frame's indicator centres, screen pixels
  int framesToNextSearch_ = 0;
  std::int32_t shownToGo_ = -2;
};
