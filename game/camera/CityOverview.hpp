#pragma once
// CityOverview: the level designer's view from straight above the whole
// city. While it is shown, its own virtual camera (set in the scene, with a
// priority above the play camera's) is live: it looks down with north (+z)
// at the top of the screen and x to the right, as the play camera sees the
// city, from just high enough that the four boundary walls fit the window at
// any shape (worked out again whenever the window changes). Over the city it
// marks what a designer places: the tornado's start, the sell pad, the
// converter, the upgrade pad where there is one, and the walls (a bright
// strip on each and a label), and it writes every building's power on its
// roof. The level's fog is held off while it shows, so a misty city reads as
// clearly as a clear one.
//
// Hiding it disables its camera: the play camera is live again and places
// itself at once at the tornado, as after any camera switch; nothing of the
// play camera's rig is touched. The markers are its own objects, built from
// the level's objects as they stand (their world positions, so they are
// where the level file put them) the first time the view is shown for a
// level, and thrown away when the level changes. The tornado's start is
// where the level's tornado stands when the level is built.
//
// It runs its late update before the camera director (10000), so a switch
// and a new pose show in the same frame.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/camera/Color.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/TextAlignment.hpp"

namespace Platform {
class GameObject;
class VirtualCamera;
class WorldText;
}  // namespace Platform

namespace Vantorel::Actors {
class LevelActor;
}

namespace Game::Actors {
class Building;
}

class CityOverview final : public Platform::Component {
 public:
  static constexpr Platform::ExecutionOrder executionOrder{9000};

  // The markers' colours, chosen apart from the city's own (the sell pad is
  // yellow, the reach disc cyan, the grass green, the buildings warm).
  static constexpr Platform::Color kStartColour{1.0f, 0.2f, 0.8f, 1.0f};
  static constexpr Platform::Color kSellColour{0.15f, 0.3f, 1.0f, 1.0f};
  static constexpr Platform::Color kConverterColour{0.55f, 1.0f, 0.1f, 1.0f};
  static constexpr Platform::Color kUpgradeColour{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr Platform::Color kWallColour{1.0f, 0.12f, 0.08f, 1.0f};
  // Power numbers: dark on the light colours of the weaker buildings,
  // white on the deeper ones and on grey.
  static constexpr Platform::Color kPowerOnLight{0.05f, 0.05f, 0.08f, 1.0f};
  static constexpr Platform::Color kPowerOnDark{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr std::int32_t kLightUpToPower = 40;
  // Share of the view's height the city's walls may take, and of its width:
  // the rest is room for the header and the labels at the edges.
  static constexpr float kFillHeight = 0.84f;
  static constexpr float kFillWidth = 0.92f;
  // Line heights as shares of the view's height at the ground.
  static constexpr float kMarkerText = 0.022f;
  static constexpr float kPowerText = 0.017f;
  // The boundary walls' layer (the scene's content names it).
  static constexpr const char* kWallLayerName = "MapBoundary";
  static constexpr const char* kMarkersName = "OverviewMarkers";

  // The overview's own virtual camera; scene content. Disabled while hidden.
  Platform::Ref<Platform::VirtualCamera> camera;

  // Shown from this frame's late update on (or hidden).
  void Show(bool shown) { wanted_ = shown; }
  void Toggle() { wanted_ = !wanted_; }
  bool IsShown() const { return wanted_; }

  // The city's outline on the ground, world x and z.
  struct Outline {
    Platform::Vector2 min{0, 0};
    Platform::Vector2 max{0, 0};
    float top = 0;  // the walls' top, world y
  };
  // Where to stand, straight above the outline's middle, to see all of it
  // with a vertical field of view of `fieldOfView` degrees on a view
  // `aspect` wide per unit of height.
  static Platform::Vector3 PlaceAbove(const Outline& outline, float fieldOfView, float aspect);
  // Looking straight down, north at the top.
  static Platform::Quaternion LookingDown();

  // The world positions the markers stand at, for tests: the outline and
  // the start, sell pad and converter (the last level's, once shown).
  const Outline& outline() const { return city_.outline; }
  const Platform::Vector3& tornadoStart() const { return city_.start; }

  void LateUpdate() override;

 private:
  struct City {
    Platform::Ref<Vantorel::Actors::LevelActor> level;
    bool found = false;  // walls found: the outline is known
    Outline outline;
    Platform::Vector3 start{0, 0, 0};
  };
  struct PowerLabel {
    Platform::Ref<Platform::WorldText> text;
    float width;  // the building's narrower side, metres
  };

  void FollowLevel();
  void Apply();
  void Pose();
  void BuildMarkers();
  Platform::WorldText& Label(const std::string& text, const Platform::Vector3& at,
                             const Platform::Color& colour);
  void WallStrip(const Platform::Vector3& centre, const Platform::Vector3& size);
  void SizeLabels(float viewHeight);
  void HoldFog(bool hold);
  void Quiet(bool quiet);

  bool wanted_ = false;
  bool shown_ = false;
  bool fogHeld_ = false;
  City city_;
  Platform::Ref<Platform::GameObject> markers_;
  std::vector<Platform::Ref<Platform::WorldText>> markerLabels_;
  std::vector<PowerLabel> powerLabels_;
  // The buildings' own labels, switched off while the overview shows.
  std::vector<Platform::Ref<Platform::WorldText>> quieted_;
  float sizedFor_ = -1;
  // The main camera's far plane before the overview showed; 0: not held.
  float farWas_ = 0;
};
