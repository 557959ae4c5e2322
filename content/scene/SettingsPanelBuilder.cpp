/*
 * Builds the gear button on the home screen and the full-screen settings panel beside it, and
 * wires both into one component. The component lives on the gear's object and gets references to
 * the panel, its buttons and the captions it rewrites. The switches and CLOSE share one column of
 * evenly spaced rows.
 */
#include "content/scene/SettingsPanelBuilder.hpp"

#include "content/scene/MenuStyle.hpp"
#include "content/scene/UiPieces.hpp"
#include "game/ui/SettingsPanel.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace Content {

namespace {

using Box = UiPieces::Box;
namespace Style = MenuStyle;

// Pinned by its top left corner to that of the screen: it covers 40 to 190 units from the left
// edge and 230 to 380 below the top.
const Box kGear{{0, 1}, {0, 1}, {40, -230}, {150, 150}};
const Box kTitle{{0.5f, 0.78f}, {0.5f, 0.5f}, {0, 0}, {900, 140}};
// Row centres are fractions of the screen's height, counted down from here: row 0 is at 0.64, row
// 3 at 0.31. A step of 0.11 is about 211 units of a 1920-unit height, so rows 150 high stay about
// 61 apart. Row 6 would fall below the screen's edge.
constexpr float kFirstRowY = 0.64f;
constexpr float kRowStep = 0.11f;
const Platform::Vector2 kRowSize{820, 150};
constexpr Platform::Color kSwitch{0.22f, 0.45f, 0.80f, 1.0f};
constexpr Platform::Color kShade{0.0f, 0.0f, 0.0f, 0.70f};

Box Row(int index) {
  return {
      {0.5f, kFirstRowY - kRowStep * static_cast<float>(index)}, {0.5f, 0.5f}, {0, 0}, kRowSize};
}

// A switch: the button and its caption, which the panel rewrites.
Platform::Button& Switch(Platform::World& world, Platform::Transform& parent, const char* name,
                         int row, Platform::Ref<Platform::Text>& caption) {
  Platform::Button& button = UiPieces::MakeButton(world, name, parent, Row(row), kSwitch,
                                                  Style::kRoundedRect, " ", Style::kSmallFont);
  // The label is a child made along with the button, so it is looked up there and handed back
  // through the reference parameter.
  caption = button.gameObject().FindInChildren<Platform::Text>(true);
  return button;
}

// The gear: a gold disc with a dark hub.
Platform::Button& Gear(Platform::World& world, Platform::Transform& home) {
  Platform::Button& gear = UiPieces::MakeButton(world, "Btn_Settings", home, kGear, Style::kGold,
                                                Style::kCircle, "", Style::kSmallFont);
  // Inset by 45 on each side, the hub is 60 units across in the 150-unit disc.
  Platform::RectTransform& hub = UiPieces::Fill(world, "Hub", gear.transform(), 45);
  UiPieces::AddImage(hub, Style::kPill, Style::kCircle);
  return gear;
}

}  // namespace

Game::Actors::SettingsPanel& SettingsPanelBuilder::Build(Platform::World& world,
                                                         Platform::Transform& home,
                                                         Platform::Ref<Platform::Button> play) {
  Platform::Button& gear = Gear(world, home);
  // On the gear and not on the panel, so that hiding the panel leaves the component running.
  auto& settings = gear.gameObject().AddComponent<Game::Actors::SettingsPanel>();
  settings.btn_Play = play;

  // Created after the gear under the same parent, so the shade is drawn over it and takes its
  // touches while the panel is open.
  Platform::RectTransform& panel = UiPieces::Fill(world, "Panel_Settings", home);
  UiPieces::AddImage(panel, kShade, "").SetRaycastTarget(true);
  Platform::Transform& p = panel.transform();
  UiPieces::MakeLabel(world, "Title", p, kTitle, "SETTINGS", Style::kHugeFont, Style::kText);
  settings.btn_Sound = Switch(world, p, "Btn_Sound", 0, settings.txt_Sound);
  settings.btn_Music = Switch(world, p, "Btn_Music", 1, settings.txt_Music);
  settings.btn_Vibration = Switch(world, p, "Btn_Vibration", 2, settings.txt_Vibration);
  settings.btn_Joystick = Switch(world, p, "Btn_Joystick", 3, settings.txt_Joystick);
  // Row 4 is left empty to set CLOSE apart from the switches; row 5 is centred at 0.09 of the
  // height.
  settings.btn_Close = UiPieces::MakeButton(world, "Btn_Close", p, Row(5), Style::kGo,
                                            Style::kRoundedRect, "CLOSE", Style::kButtonFont);
  settings.panel = panel.gameObject();
  return settings;
}

}  // namespace Content
