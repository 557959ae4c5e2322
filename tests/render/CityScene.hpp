/*
 * Builds one fixed scene into a World and hands back raw pointers to the parts that a caller may
 * want to move or change afterwards. BuildCityScene does the work from top to bottom, using
 * AddMesh for the solid things and AddRect for the interface, and ends with a filled CityScene.
 * From then on there are two ways the scene changes: the caller calls PlaceTornado, or
 * JoystickView reads the pointer in its Update. The World creates the objects, so a CityScene must
 * not be used after the World it was built in is gone.
 */
#pragma once
// A small city for the renderer's tests and benchmarks, built the way level
// content builds its scenes: mesh views sharing materials, a camera tagged
// "MainCamera" looking down on the tornado at the game's 45 degrees, a
// tornado of four funnel bones leaning into its travel, debris particles, a
// brick with a trail, a money label over the tornado and an interface canvas
// (header panel with the level text and gold, a progress bar, a disabled
// button, and a joystick that shows while the pointer is held).
//
// Colours are chosen far apart so that tests can tell the parts by their
// pixels. Real level content replaces this builder; the checks stay.
#include <string>
#include <vector>

#include "platform/camera/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshView.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/TrailRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/WorldText.hpp"

namespace RenderTest {

using namespace Platform;

// Shared with the picture tests, which count pixels close to these colours; a new scene part in a
// similar colour can upset those counts.
inline const Color kSky{0.55f, 0.80f, 0.95f, 1};
inline const Color kGround{0.42f, 0.60f, 0.38f, 1};
inline const Color kHudText{1, 1, 1, 1};
inline const Color kJoystick{0.95f, 0.2f, 0.6f, 1};

// Shows the joystick's base and knob under the pointer while it is held.
class JoystickView final : public Component {
 public:
  Ref<GameObject> base;
  Ref<GameObject> knob;
  void Update() override {
    const bool held = Input::PointerHeld();
    // Switching base also hides or shows the knob, which is its child. The reference is used
    // unchecked, so base must be set before the first Update.
    base->SetActive(held);
    if (!held) return;
    const Vector2 p = Input::PointerPosition();
    // Pointer positions and the canvas's world positions are both screen pixels counted from the
    // bottom left, so no scaling is needed. The knob follows as a child of base.
    base->transform().SetPosition({p.x, p.y, 0});
  }
};

// Non-owning handles, null until BuildCityScene fills them. PlaceTornado dereferences tornado
// unchecked, so it needs a built scene.
struct CityScene {
  Camera* camera = nullptr;
  Transform* tornado = nullptr;
  // Ordered from the ground up: PlaceTornado takes the index as the bone's height step.
  std::vector<Transform*> bones;
  Text* levelText = nullptr;
  Text* goldText = nullptr;
  Image* progress = nullptr;
  Button* button = nullptr;
  Canvas* canvas = nullptr;

  // Moves the tornado and leans its bones into the move, as the game does.
  void PlaceTornado(const Vector3& position, const Vector3& travel, float spinDegrees) {
    // Only the root gets a world position; the bones are placed relative to it, and the debris and
    // money label come along as children.
    tornado->SetPosition(position);
    for (size_t i = 0; i < bones.size(); ++i) {
      const float k = static_cast<float>(i);
      // The sideways offset grows with the square of the index, so the column bends instead of
      // tilting, and travel.y is ignored. With travel {-1, 0, 0.5} the factors are 0, 0.35, 1.4
      // and 3.15, which puts the top bone at {-3.15, 4.2, 1.575}.
      bones[i]->SetLocalPosition(Vector3(travel.x, 0, travel.z) * (0.35f * k * k) +
                                 Vector3(0, 1.4f * k, 0));
      // Higher bones are turned further: 40 degrees gives 40, 52, 64 and 76. The angle is set, not
      // added, so callers pass the total spin.
      bones[i]->SetLocalEulerAngles({0, spinDegrees * (1 + 0.3f * k), 0});
    }
  }
};

// With a parent, position is local to it; without one it is a world position. Scale is local in
// both cases.
inline MeshView& AddMesh(World& world, const std::string& name, MeshShape shape,
                         const std::shared_ptr<Material>& material, const Vector3& position,
                         const Vector3& scale, Transform* parent = nullptr) {
  GameObject& o = world.CreateGameObject(name, parent);
  if (parent) {
    o.transform().SetLocalPosition(position);
  } else {
    o.transform().SetPosition(position);
  }
  o.transform().SetLocalScale(scale);
  return o.AddComponent<MeshView>(shape, material);
}

inline RectTransform& AddRect(World& world, const std::string& name, Transform& parent,
                              Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject& o = world.CreateGameObject(name, &parent);
  RectTransform& rt = o.AddComponent<RectTransform>();
  // Both anchors are the same point, so the rectangle does not stretch with its parent: size is
  // its full size in canvas units, and position is the offset from that point. Anchor {0.5, 1}
  // with position {0, -110} means 110 units below the middle of the parent's top edge.
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return rt;
}

// `pieces` loose cubes lie on the ground in rows around the street.
inline CityScene BuildCityScene(World& world, int pieces = 400) {
  // Each call creates a complete new set of objects; nothing already in the world is looked up or
  // reused.
  CityScene scene;
  GameObject& cam = world.CreateGameObject("Main Camera");
  cam.SetTag(Camera::kMainCameraTag);
  // From 17 up and 17 back, a 45 degree downward view meets the ground at the origin.
  cam.transform().SetPosition({0, 17, -17});
  cam.transform().SetEulerAngles({45, 0, 0});
  scene.camera = &cam.AddComponent<Camera>();
  scene.camera->SetClearMode(ClearMode::SolidColor);
  scene.camera->SetBackgroundColor(kSky);

  AddMesh(world, "Ground", MeshShape::Plane, Material::Create("Ground", kGround), {0, 0, 5},
          {40, 1, 50});
  // Materials are made once, outside the loops, because draw batches form per material; a new one
  // for each object would multiply the draw calls.
  const std::shared_ptr<Material> walls[] = {Material::Create("Brick", {0.85f, 0.45f, 0.3f, 1}),
                                             Material::Create("Stone", {0.75f, 0.75f, 0.7f, 1}),
                                             Material::Create("Glass", {0.35f, 0.5f, 0.8f, 1})};
  const std::shared_ptr<Material> roof = Material::Create("Roof", {0.5f, 0.2f, 0.2f, 1});
  int n = 0;
  for (int row = 0; row < 3; ++row) {
    for (float side : {-1.0f, 1.0f}) {
      // Heights vary without randomness, so every run gives the same picture. The remainder is 0
      // to 4, giving 3 to 9 units; the first row is 3 on the left and 7.5 on the right.
      const float h = 3.0f + static_cast<float>((row * 7 + (side > 0 ? 3 : 0)) % 5) * 1.5f;
      const Vector3 at(side * 9, h * 0.5f, static_cast<float>(row) * 9 - 4);
      AddMesh(world, "Building", MeshShape::Cube, walls[n++ % 3], at, {6, h, 6});
      // The building's centre is at half its height, so this offset puts the roof's centre 1 unit
      // above the top of the walls.
      AddMesh(world, "Roof", MeshShape::Cone, roof, at + Vector3(0, h * 0.5f + 1, 0), {6, 2, 6});
    }
  }
  const std::shared_ptr<Material> piece = Material::Create("Piece", {0.9f, 0.75f, 0.3f, 1});
  for (int i = 0; i < pieces; ++i) {
    const float x = static_cast<float>(i % 20) * 0.8f - 8;
    // Integer division starts a new row every 20 pieces. The default 400 fill x from -8 to 7.2 and
    // z from 12 to 27.2; a larger count only adds rows farther away.
    const float z = static_cast<float>(i / 20) * 0.8f + 12;
    AddMesh(world, "Piece", MeshShape::Cube, piece, {x, 0.25f, z}, {0.5f, 0.5f, 0.5f});
  }
  const std::shared_ptr<Material> trunk = Material::Create("Trunk", {0.45f, 0.3f, 0.2f, 1});
  const std::shared_ptr<Material> leaves = Material::Create("Leaves", {0.25f, 0.55f, 0.25f, 1});
  for (int i = 0; i < 6; ++i) {
    // Even indices stand on the left and odd ones on the right, 6 units apart in z, from -2 to 28.
    const Vector3 at(i % 2 ? 4.5f : -4.5f, 0, static_cast<float>(i) * 6 - 2);
    AddMesh(world, "Trunk", MeshShape::Cylinder, trunk, at + Vector3(0, 0.6f, 0),
            {0.3f, 0.6f, 0.3f});
    AddMesh(world, "Crown", MeshShape::Sphere, leaves, at + Vector3(0, 1.7f, 0),
            {1.4f, 1.4f, 1.4f});
  }

  // The tornado: four funnel bones, each wider than the one below.
  GameObject& t = world.CreateGameObject("Tornado");
  scene.tornado = &t.transform();
  const std::shared_ptr<Material> funnel = Material::Create("Funnel", {0.78f, 0.8f, 0.85f, 1});
  for (int i = 0; i < 4; ++i) {
    const float w = 1.6f + static_cast<float>(i) * 1.1f;
    MeshView& bone = AddMesh(world, "Bone", MeshShape::Funnel, funnel,
                             {0, 1.4f * static_cast<float>(i), 0}, {w, 1.6f, w}, scene.tornado);
    // Must happen before the PlaceTornado call below, which moves only the bones listed by then.
    scene.bones.push_back(&bone.transform());
  }
  GameObject& debris = world.CreateGameObject("Debris", scene.tornado);
  // Positive X angles look down, as the camera's 45 does, so -90 turns the emitter's forward axis
  // straight up.
  debris.transform().SetLocalEulerAngles({-90, 0, 0});
  ParticleSystem& ps = debris.AddComponent<ParticleSystem>();
  ps.main().startColor = ParticleSystem::MinMaxColor({0.5f, 0.45f, 0.4f, 1});
  ps.main().startSize = 0.4f;
  ps.main().startSpeed = 4;
  ps.main().startLifetime = 1.2f;
  // At 40 a second with a lifetime of 1.2 seconds, about 48 particles are alive once the flow is
  // steady.
  ps.emission().rateOverTime = 40;
  ps.shape().radius = 1.5f;
  GameObject& label = world.CreateGameObject("MoneyText", scene.tornado);
  label.transform().SetLocalPosition({0, 7, 0});
  WorldText& money = label.AddComponent<WorldText>();
  money.SetText("+50$");
  money.SetFontSize(1.5f);
  money.SetColor({1, 0.85f, 0.1f, 1});
  GameObject& brick = world.CreateGameObject("FlyingBrick");
  brick.transform().SetPosition({3, 2, 3});
  brick.AddComponent<MeshView>(MeshShape::Cube, walls[0]);
  TrailRenderer& trail = brick.AddComponent<TrailRenderer>();
  trail.SetWidth(0.4f, 0);
  trail.SetTime(1);
  trail.SetColors({1, 1, 1, 0.9f}, {1, 1, 1, 0});
  // Zero travel and spin leave the bones in a straight, unturned column; the root goes to z = 4
  // with its children.
  scene.PlaceTornado({0, 0, 4}, {0, 0, 0}, 0);

  // The interface.
  GameObject& ui = world.CreateGameObject("Canvas");
  scene.canvas = &ui.AddComponent<Canvas>();
  scene.canvas->SetReferenceSize({1080, 1920});
  Transform& root = ui.transform();
  RectTransform& header = AddRect(world, "Header", root, {0.5f, 1}, {0, -110}, {1000, 160});
  Image& headerImage = header.gameObject().AddComponent<Image>();
  headerImage.SetColor({0.1f, 0.1f, 0.2f, 0.55f});
  headerImage.SetSprite("RoundedRect");
  // Measured from the header's centre, this label spans -450 to 50 and the gold label 80 to 480,
  // so they do not overlap and both fit the 1000 unit panel.
  RectTransform& level =
      AddRect(world, "LevelText", header.transform(), {0.5f, 0.5f}, {-200, 0}, {500, 120});
  scene.levelText = &level.gameObject().AddComponent<Text>();
  scene.levelText->SetText("LEVEL 3");
  scene.levelText->SetFontSize(80);
  scene.levelText->SetColor(kHudText);
  RectTransform& gold =
      AddRect(world, "GoldText", header.transform(), {0.5f, 0.5f}, {280, 0}, {400, 120});
  scene.goldText = &gold.gameObject().AddComponent<Text>();
  scene.goldText->SetText("1250 $");
  scene.goldText->SetFontSize(72);
  scene.goldText->SetColor({1, 0.85f, 0.1f, 1});
  scene.goldText->SetAlignment(TextAlignment::MiddleRight);
  RectTransform& bar = AddRect(world, "Progress", root, {0.5f, 1}, {0, -250}, {800, 40});
  bar.gameObject().AddComponent<Image>().SetColor({0, 0, 0, 0.4f});
  RectTransform& fill = AddRect(world, "Fill", bar.transform(), {0.5f, 0.5f}, {0, 0}, {800, 40});
  scene.progress = &fill.gameObject().AddComponent<Image>();
  scene.progress->SetColor({0.2f, 0.9f, 0.3f, 1});
  scene.progress->SetType(Image::Type::Filled);
  // The fill is as large as the bar behind it and is cut by the amount, not by its size: 0.6 of
  // 800 shows the left 480 units.
  scene.progress->SetFillAmount(0.6f);
  RectTransform& buy = AddRect(world, "BuyButton", root, {0.5f, 0}, {300, 300}, {300, 140});
  Image& buyImage = buy.gameObject().AddComponent<Image>();
  buyImage.SetColor({0.2f, 0.6f, 1, 1});
  buyImage.SetSprite("RoundedRect");
  scene.button = &buy.gameObject().AddComponent<Button>();
  // Starts disabled so that a picture can show the tint; the picture test enables it later and
  // expects the plain blue.
  scene.button->SetInteractable(false);
  RectTransform& buyText =
      AddRect(world, "Label", buy.transform(), {0.5f, 0.5f}, {0, 0}, {300, 140});
  Text& buyLabel = buyText.gameObject().AddComponent<Text>();
  buyLabel.SetText("POWER\n250");
  buyLabel.SetFontSize(48);

  // The joystick: a base ring and a knob, under an overlay-wide parent.
  GameObject& pad = world.CreateGameObject("Joystick", &root);
  // The view sits on its own object, not on base, because its Update switches base off and must
  // keep running to switch it on again.
  JoystickView& view = pad.AddComponent<JoystickView>();
  RectTransform& base = AddRect(world, "Base", root, {0, 0}, {0, 0}, {300, 300});
  Image& baseImage = base.gameObject().AddComponent<Image>();
  baseImage.SetSprite("Circle");
  // Half transparent, so the ring mixes with what is behind it and tests can tell it from the
  // opaque knob of the same colour.
  baseImage.SetColor({kJoystick.r, kJoystick.g, kJoystick.b, 0.5f});
  RectTransform& knob = AddRect(world, "Knob", base.transform(), {0.5f, 0.5f}, {0, 0}, {130, 130});
  Image& knobImage = knob.gameObject().AddComponent<Image>();
  knobImage.SetSprite("Circle");
  knobImage.SetColor(kJoystick);
  view.base = &base.gameObject();
  view.knob = &knob.gameObject();
  // Hidden from the start, so the joystick does not depend on a first Update to disappear from the
  // canvas corner.
  base.gameObject().SetActive(false);
  return scene;
}

}  // namespace RenderTest
