/*
 * Builds the menu tree and the GameUiActor that runs it. The actor is added first and the steps
 * after it fill its fields, so later steps can use what earlier ones stored: the settings panel
 * takes the home screen and play button, the tutorial hints take the in-game menu, load meter and
 * hand. The screens are full-size containers under one root, and their creation order decides
 * which covers which.
 */
#include "content/scene/MenuBuilder.hpp"

#include "content/scene/FinderBuilder.hpp"
#include "content/scene/HandBuilder.hpp"
#include "content/scene/HudBuilder.hpp"
#include "content/scene/InterfaceCanvas.hpp"
#include "content/scene/LoadMeterBuilder.hpp"
#include "content/scene/MenuStyle.hpp"
#include "content/scene/RewardBuilder.hpp"
#include "content/scene/SettingsPanelBuilder.hpp"
#include "content/scene/TutorialHintsBuilder.hpp"
#include "content/scene/UiPieces.hpp"
#include "game/ui/FingerActor.hpp"
#include "game/ui/GameUiActor.hpp"
#include "game/ui/PausedOverlay.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace Content {

namespace {

using Box = UiPieces::Box;
namespace Style = MenuStyle;

// The big menu buttons and the call to play sit at 30% of the screen's
// height: under the thumb, clear of the city in the middle.
const Box kCallToAction{{0.5f, 0.3f}, {0.5f, 0.5f}, {0, 0}, {640, 190}};
// Title and button are anchored at 64% and 30% of the height. On the lowest canvas, 1440 units,
// their centres lie at about 922 and 432, which leaves some 315 units clear between the 160-unit
// title and the 190-unit button.
const Box kResultTitle{{0.5f, 0.64f}, {0.5f, 0.5f}, {0, 0}, {1000, 160}};
// Shares the call to action's anchor but sits 150 units lower: the call reaches 95 units below
// that anchor and the hint starts at 115, a gap of 20. Moving one anchor means moving the other.
const Box kHint{{0.5f, 0.3f}, {0.5f, 0.5f}, {0, -150}, {900, 70}};

Platform::Transform& Screen(Platform::World& world, const char* name, Platform::Transform& parent) {
  return UiPieces::Fill(world, name, parent).transform();
}

// The tap caption and the PLAY button are both built in the same box, and the flag only decides
// which one is active. The actor's btn_Play is therefore set in either mode, and the settings
// panel can be given it without a check.
void BuildHome(Platform::World& world, Platform::Transform& parent, GameUiActor& menus,
               bool showPlayButton) {
  Platform::Transform& home = Screen(world, "Menu_Home", parent);
  menus.menu_Home = home.gameObject();
  Platform::RectTransform& call = UiPieces::Place(world, "TapToPlay", home, kCallToAction);
  UiPieces::AddImage(call, Style::kPill, Style::kRoundedRect);
  UiPieces::AddText(UiPieces::Fill(world, "Caption", call.transform()), "TAP TO PLAY",
                    Style::kHugeFont, Style::kText, Platform::TextAlignment::MiddleCenter);
  UiPieces::MakeLabel(world, "Hint", home, kHint, "HOLD AND DRAG TO STEER", Style::kSmallFont,
                      Style::kTextSoft);

  Platform::Button& play = UiPieces::MakeButton(world, "Btn_Play", home, kCallToAction, Style::kGo,
                                                Style::kRoundedRect, "PLAY", Style::kButtonFont);
  menus.btn_Play = play;
  // With the button hidden the home screen starts play on any press.
  call.gameObject().SetActive(!showPlayButton);
  play.gameObject().SetActive(showPlayButton);
}

// Returns the load meter because Build passes it on to the tutorial hints; the other pieces are
// reached through the actor or need no further wiring here.
LoadMeter& BuildInGame(Platform::World& world, Platform::Transform& parent, GameUiActor& menus) {
  Platform::Transform& inGame = Screen(world, "Menu_InGame", parent);
  menus.menu_InGame = inGame.gameObject();
  HudBuilder::BuildProgressBar(world, inGame, menus);
  HudBuilder::BuildUpgradePanel(world, inGame, menus);
  FinderBuilder::Build(world, inGame);
  return LoadMeterBuilder::Build(world, inGame);
}

// A result screen: a backdrop that swallows stray touches, a title and one
// button.
Platform::Button& BuildResult(Platform::World& world, Platform::Transform& parent, const char* name,
                              const Platform::Color& shade, const char* title,
                              const Platform::Color& titleColor, const char* buttonName,
                              const char* caption, const Platform::Color& buttonColor) {
  // The backdrop image goes on the screen object itself, with title and button as its children, so
  // it lies behind them and the button still gets its press.
  Platform::RectTransform& screen = UiPieces::Fill(world, name, parent);
  UiPieces::AddImage(screen, shade, "").SetRaycastTarget(true);
  UiPieces::MakeLabel(world, "Title", screen.transform(), kResultTitle, title, Style::kHugeFont,
                      titleColor);
  return UiPieces::MakeButton(world, buttonName, screen.transform(), kCallToAction, buttonColor,
                              Style::kRoundedRect, caption, Style::kButtonFont);
}

// Confetti shot up in front of the main camera, so it is seen wherever the
// camera is; it bursts each time it is shown. Without a main camera (a
// bare test scene) it waits at the origin.
Platform::GameObject& BuildLevelCompletedEffect(Platform::World& world) {
  // The camera must exist by now for the confetti to be attached to it; PermanentScene places the
  // cameras before it builds the menus.
  Platform::GameObject* camera = world.FindWithTag(Platform::Camera::kMainCameraTag);
  Platform::GameObject& effect =
      world.CreateGameObject("LevelCompleted", camera ? &camera->transform() : nullptr);
  // Under the camera the effect lives as long as its parent does. As a top-level object it has to
  // be kept across scenes itself, or the actor's reference would outlast it.
  if (!camera) world.KeepAcrossScenes(effect);
  // In the camera's own space: 12 units ahead and 3 below the centre of the view, so the pieces
  // rise into the picture.
  effect.transform().SetLocalPosition({0, -3, 12});
  effect.transform().SetLocalEulerAngles({-90, 0, 0});  // the cone opens upwards
  auto& confetti = effect.AddComponent<Platform::ParticleSystem>();
  auto& main = confetti.main();
  main.duration = 1.5f;
  main.loop = false;
  main.playOnAwake = true;
  main.startLifetime = {1.5f, 2.5f};
  main.startSpeed = {7.0f, 12.0f};
  main.startSize = {0.15f, 0.3f};
  main.startColor = {Platform::Color{1.0f, 0.35f, 0.55f, 1.0f}, Style::kGold};
  main.gravityModifier = 0.6f;
  main.maxParticles = 200;
  // With no steady rate, the whole effect is one burst of 120 pieces at time 0, which fits under
  // the cap of 200. Pieces live at most 2.5 seconds, so some outlast the 1.5 second duration.
  confetti.emission().rateOverTime = 0;
  confetti.emission().bursts = {{0.0f, 120}};
  confetti.shape().shapeType = Platform::ParticleSystem::ShapeType::Cone;
  confetti.shape().radius = 1.5f;
  confetti.shape().angle = 35;
  return effect;
}

}  // namespace

MenuBuilder::Built MenuBuilder::Build(Platform::World& world, const InterfaceCanvas& canvas,
                                      const Options& options) {
  Platform::Transform& root = Screen(world, "Menus", *canvas.menuLayer);
  auto& menus = root.gameObject().AddComponent<GameUiActor>();

  BuildHome(world, root, menus, options.showPlayButton);
  // Must follow BuildHome, which sets both fields read here.
  SettingsPanelBuilder::Build(world, menus.menu_Home->transform(), menus.btn_Play);
  LoadMeter& meter = BuildInGame(world, root, menus);
  // The header is a sibling of the screens and not part of one, so it can stay up on home and in
  // play. Built after those two and before the result screens, it is drawn over the former and
  // dimmed by the latter's backdrops.
  HudBuilder::BuildHeader(world, root, menus);
  menus.btn_Continue =
      BuildResult(world, root, "Menu_Success", Style::kWinShade, "LEVEL COMPLETED!",
                  Style::kWinTitle, "Btn_Continue", "CONTINUE", Style::kGo);
  // BuildResult returns only the button, so the screen is found as the button's parent. Wrapping
  // the button in another container would make this field point at the wrapper, and the backdrop
  // and title would no longer be switched with it.
  menus.menu_Success = menus.btn_Continue->transform().parent()->gameObject();
  menus.btn_Retry = BuildResult(world, root, "Menu_Fail", Style::kLoseShade, "LEVEL FAILED",
                                Style::kLoseTitle, "Btn_Retry", "RETRY", Style::kAgain);
  menus.menu_Fail = menus.btn_Retry->transform().parent()->gameObject();
  menus.obj_LevelCompleted = BuildLevelCompletedEffect(world);
  RewardBuilder::Build(world, root, menus);

  Built built;
  built.menus = menus;
  built.hand = HandBuilder::Build(world, *canvas.handLayer);
  // The paused screen covers the hand too.
  world.FindFirst<PausedOverlay>()->above = canvas.handLayer->gameObject();
  // Comes last because it dereferences the in-game menu and the hand, both set by the steps above.
  TutorialHintsBuilder::Build(world, menus.menu_InGame->transform(), meter, menus, *built.hand);
  return built;
}

}  // namespace Content
