#pragma once
// What the menus give back to the player, added to the built menus:
//
//   success screen     what the level earned, between the title and the
//                      button: "+450" in gold, "312 PIECES" and "24 BRICKS"
//                      (LevelEarnings fills them at the game over)
//   upgrade buttons    a dark tag on top of each button the player cannot
//                      afford, with the gold still missing: "NEED 120"
//                      (UpgradeShortfall); the button itself is greyed by
//                      the renderer while it is not interactable
//   paused             a dimmed screen with "PAUSED" over everything while
//                      the window has lost the focus (PausedOverlay)
namespace Platform {
class Transform;
class World;
}  // namespace Platform

class GameUiActor;

namespace Content {

struct RewardBuilder {
  // `menusRoot` is the menus' full-screen root; the paused screen goes last
  // in it, so it is drawn over the other menus.
  static void Build(Platform::World& world, Platform::Transform& menusRoot, GameUiActor& menus);
};

}  // namespace Content
