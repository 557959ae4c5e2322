#include "game/camera/CityOverview.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "base/levels/LevelActor.hpp"
#include "base/levels/LevelManager.hpp"
#include "game/city/Building.hpp"
#include "game/economy/MoneyConverter.hpp"
#include "game/economy/SellArea.hpp"
#include "game/tornado/PlayerActor.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/camera/RenderSettings.hpp"
#include "platform/camera/VirtualCamera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshView.hpp"
#include "platform/ui/WorldText.hpp"

namespace {

using Platform::Vector2;
using Platform::Vector3;

constexpr float kDegrees = 3.14159265358979f / 180.0f;
// The strip over each wall: a little above its top, at least this share of
// the city's larger side wide so it shows from high up.
constexpr float kStripLift = 0.05f;
constexpr float kStripShare = 0.008f;
// Labels stand a little above what they name, so a roof never hides them
// (they are drawn over the scene in any case).
constexpr float kLabelLift = 0.3f;
constexpr float kUpgradeTagShare = 0.8f;
constexpr float kWallLabelAlong = 0.2f;
// The far plane while the overview shows, as a share of its height: the
// ground's far corners and the outskirts around it.
constexpr float kFarShare = 2.0f;

// The world box of a box collider on an unrotated object.
void BoxOf(const Platform::BoxCollider& box, Vector3& centre, Vector3& size) {
  const Platform::Transform& t = box.transform();
  const Vector3 scale = t.lossyScale();
  centre = t.position() + box.center() * scale;
  size = box.size() * Vector3(std::abs(scale.x), std::abs(scale.y), std::abs(scale.z));
}

// The top of a building's box (its trigger around the intact model).
float RoofOf(const Game::Actors::Building& building) {
  const auto* box = building.Get<Platform::BoxCollider>();
  if (!box) return building.transform().position().y;
  Vector3 centre, size;
  BoxOf(*box, centre, size);
  return centre.y + size.y / 2;
}

float NarrowSide(const Game::Actors::Building& building) {
  const auto* box = building.Get<Platform::BoxCollider>();
  if (!box) return 1;
  Vector3 centre, size;
  BoxOf(*box, centre, size);
  return std::max(0.5f, std::min(size.x, size.z));
}

}  // namespace

Vector3 CityOverview::PlaceAbove(const Outline& outline, float fieldOfView, float aspect) {
  const float tanHalf = std::tan(std::clamp(fieldOfView, 1.0f, 170.0f) * kDegrees / 2);
  const float halfX = (outline.max.x - outline.min.x) / 2;
  const float halfZ = (outline.max.y - outline.min.y) / 2;
  aspect = aspect > 0 ? aspect : 1;
  // The walls' tops are the nearest part of the outline that must show: at
  // the height that fits them, the ground's edge is inside too.
  const float depth =
      std::max(halfZ / (tanHalf * kFillHeight), halfX / (tanHalf * aspect * kFillWidth));
  return {(outline.min.x + outline.max.x) / 2, outline.top + std::max(depth, 1.0f),
          (outline.min.y + outline.max.y) / 2};
}

Platform::Quaternion CityOverview::LookingDown() {
  return Platform::Math::LookRotation(Vector3(0, -1, 0), Vector3(0, 0, 1));
}

void CityOverview::LateUpdate() {
  FollowLevel();
  if (wanted_ != shown_) Apply();
  if (!shown_) return;
  // The first time for this level (a level built while the view shows too).
  if (!markers_) {
    BuildMarkers();
    Quiet(true);
  }
  Pose();
  HoldFog(true);
}

// A new level: its tornado stands at the start now; the markers of the
// last level go.
void CityOverview::FollowLevel() {
  const auto* levels = Vantorel::Managers::LevelManager::Instance();
  Vantorel::Actors::LevelActor* level = levels ? levels->levelActor.Get() : nullptr;
  if (level == city_.level.Get()) return;
  city_ = City{};
  city_.level = level;
  if (markers_) world().Destroy(*markers_);
  markers_ = nullptr;
  markerLabels_.clear();
  powerLabels_.clear();
  quieted_.clear();
  sizedFor_ = -1;
  // A level built while the overview shows sets its own fog again.
  fogHeld_ = false;
  if (!level) return;
  const int wallLayer = Platform::LayerMask::NameToLayer(kWallLayerName);
  Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 max = -min;
  float top = 0;
  for (const Platform::Transform* child : level->transform().children()) {
    const Platform::GameObject& object = child->gameObject();
    if (const auto* player = object.Get<Game::Actors::PlayerActor>())
      city_.start = player->transform().position();
    const auto* box = object.Get<Platform::BoxCollider>();
    if (!box || wallLayer < 0 || object.layer() != wallLayer) continue;
    Vector3 centre, size;
    BoxOf(*box, centre, size);
    min = {std::min(min.x, centre.x - size.x / 2), std::min(min.y, centre.z - size.z / 2)};
    max = {std::max(max.x, centre.x + size.x / 2), std::max(max.y, centre.z + size.z / 2)};
    top = std::max(top, centre.y + size.y / 2);
    city_.found = true;
  }
  if (city_.found) city_.outline = {min, max, top};
}

void CityOverview::Apply() {
  shown_ = wanted_;
  if (camera) camera->SetEnabled(shown_);
  if (markers_) markers_->SetActive(shown_);
  Quiet(shown_);
  if (shown_) return;
  HoldFog(false);
  if (Platform::Camera* main = Platform::Camera::MainOf(world()); main && farWas_ > 0)
    main->SetFarClipPlane(farWas_);
  farWas_ = 0;
}

void CityOverview::Quiet(bool quiet) {
  for (const auto& label : quieted_)
    if (label) label->SetEnabled(!quiet);
}

void CityOverview::Pose() {
  if (!camera || !city_.found) return;
  Platform::Camera* main = Platform::Camera::MainOf(world());
  const float aspect = main ? main->aspect() : 1.0f;
  const Vector3 at = PlaceAbove(city_.outline, camera->fieldOfView(), aspect);
  camera->transform().SetPositionAndRotation(at, LookingDown());
  // A city larger than the play camera's far plane lets it see is still
  // drawn whole from up here; the play camera gets its own plane back.
  if (main) {
    if (farWas_ <= 0) farWas_ = main->farClipPlane();
    main->SetFarClipPlane(std::max(farWas_, at.y * kFarShare));
  }
  const float viewHeight = 2 * (at.y) * std::tan(camera->fieldOfView() * kDegrees / 2);
  if (std::abs(viewHeight - sizedFor_) > 0.01f) SizeLabels(viewHeight);
}

Platform::WorldText& CityOverview::Label(const std::string& text, const Vector3& at,
                                         const Platform::Color& colour) {
  Platform::GameObject& object = world().CreateGameObject("Label " + text, &markers_->transform());
  object.transform().SetPosition(at + Vector3(0, kLabelLift, 0));
  auto& label = object.AddComponent<Platform::WorldText>();
  label.SetText(text);
  label.SetColor(colour);
  return label;
}

void CityOverview::WallStrip(const Vector3& centre, const Vector3& size) {
  static const auto look = std::make_shared<Platform::Material>("OverviewWall", kWallColour);
  Platform::GameObject& strip = world().CreateGameObject("WallStrip", &markers_->transform());
  strip.transform().SetPosition(centre);
  strip.transform().SetLocalScale(size);
  strip.AddComponent<Platform::MeshView>(Platform::MeshShape::Cube, look);
}

// From the level's objects as they stand: each is a child of the level's
// root, the buildings under their own node. The markers stand on their own
// (under the camera they would move with it).
void CityOverview::BuildMarkers() {
  Platform::GameObject& root = world().CreateGameObject(kMarkersName);
  markers_ = root;
  Vantorel::Actors::LevelActor* level = city_.level.Get();
  if (!level || !city_.found) return;
  const Outline& o = city_.outline;
  const float span = std::max(o.max.x - o.min.x, o.max.y - o.min.y);
  const float strip = std::max(1.0f, span * kStripShare);
  const float y = o.top + kStripLift;
  const Vector2 mid = (o.min + o.max) * 0.5f;
  // The strips lie over the walls' outer ring, inside the outline.
  WallStrip({mid.x, y, o.max.y - strip / 2}, {o.max.x - o.min.x, 0.1f, strip});
  WallStrip({mid.x, y, o.min.y + strip / 2}, {o.max.x - o.min.x, 0.1f, strip});
  WallStrip({o.max.x - strip / 2, y, mid.y}, {strip, 0.1f, o.max.y - o.min.y});
  WallStrip({o.min.x + strip / 2, y, mid.y}, {strip, 0.1f, o.max.y - o.min.y});
  // Each wall's label inside the city, against its wall (the window's edge
  // and the header would cut it outside); the north and south ones off the
  // middle, where the tornado's start and the sell pad usually are.
  const float side = o.min.x + (o.max.x - o.min.x) * kWallLabelAlong;
  using Align = Platform::TextAlignment;
  const struct {
    Vector3 at;
    Align align;
  } walls[] = {{{side, y, o.max.y - strip}, Align::UpperCenter},
               {{side, y, o.min.y + strip}, Align::LowerCenter},
               {{o.max.x - strip, y, mid.y}, Align::MiddleRight},
               {{o.min.x + strip, y, mid.y}, Align::MiddleLeft}};
  for (const auto& wall : walls) {
    Platform::WorldText& label = Label("WALL", wall.at, kWallColour);
    label.SetAlignment(wall.align);
    markerLabels_.push_back(label);
  }
  markerLabels_.push_back(Label("START", city_.start, kStartColour));
  for (const Platform::Transform* child : level->transform().children()) {
    const Platform::GameObject& object = child->gameObject();
    if (object.Get<SellArea>()) {
      markerLabels_.push_back(Label("SELL", object.transform().position(), kSellColour));
    } else if (object.Get<MoneyConverter>()) {
      markerLabels_.push_back(Label("CONVERTER", object.transform().position(), kConverterColour));
    } else if (object.tag() == "UpgradeArea") {
      markerLabels_.push_back(Label("UPGRADE", object.transform().position(), kUpgradeColour));
    }
  }
  for (Game::Actors::Building* b :
       level->gameObject().FindAllInChildren<Game::Actors::Building>()) {
    // The building's own labels ("POWER n" over the too strong ones) would
    // cross out its number from up here: quiet while the overview shows.
    for (Platform::WorldText* own : b->gameObject().FindAllInChildren<Platform::WorldText>(true))
      if (own->enabled()) quieted_.push_back(*own);
    const std::int32_t power = b->BuildingPower();
    const Vector3 at = b->transform().position();
    Platform::WorldText& text = Label(std::to_string(power), {at.x, RoofOf(*b), at.z},
                                      power <= kLightUpToPower ? kPowerOnLight : kPowerOnDark);
    powerLabels_.push_back({text, NarrowSide(*b)});
  }
}

// Text keeps its size on screen whatever the city's size: a share of the
// view's height at the ground. A power number is held within its roof's
// narrower side where that is smaller.
void CityOverview::SizeLabels(float viewHeight) {
  sizedFor_ = viewHeight;
  for (const auto& label : markerLabels_) {
    if (!label) continue;
    const bool upgrade = label->text() == "UPGRADE";
    label->SetFontSize(viewHeight * kMarkerText * (upgrade ? kUpgradeTagShare : 1.0f));
  }
  for (const PowerLabel& label : powerLabels_) {
    if (!label.text) continue;
    // A digit is about 0.6 of the line height wide in the interface's face.
    const float fits = label.width / (0.62f * static_cast<float>(label.text->text().size()));
    label.text->SetFontSize(
        std::max(viewHeight * kPowerText * 0.6f, std::min(viewHeight * kPowerText, fits)));
  }
}

// Fog drawn from 250 m up would hide a misty city: off while the overview
// shows, back as the level had it after.
void CityOverview::HoldFog(bool hold) {
  Platform::RenderSettings& settings = Platform::RenderSettings::Of(world());
  if (hold && settings.fog()) {
    fogHeld_ = true;
    settings.SetFog(false);
  } else if (!hold && fogHeld_) {
    fogHeld_ = false;
    settings.SetFog(true);
  }
}
