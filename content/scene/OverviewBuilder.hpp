#pragma once
// The designer's view from above the whole city (game/camera/CityOverview):
// a virtual camera of its own under the camera manager's object, above the
// play camera's priority and off until asked for. It is no CameraTypes slot,
// so the game's own camera switching never sees it. The program adds it to
// the permanent scene (after PermanentScene::Build, in the same batch); a
// scene without a camera manager gets it at the top of the hierarchy.
class CityOverview;

namespace Platform {
class World;
}

namespace Content {

struct OverviewBuilder {
  static constexpr int kPriority = 100;
  static constexpr const char* kObjectName = "OverviewCamera";

  static CityOverview& Build(Platform::World& world);
};

}  // namespace Content
