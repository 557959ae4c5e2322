#pragma once
// The heads-up display and the upgrade panel on the interface canvas,
// wired into the menu actor's fields:
//
//   header (top strip, home and play):   "LEVEL n" centred, large; the gold
//                                         counter in a pill at the top right
//   progress bar (in-game menu):          under the header, with the level
//                                         number in a badge at its left end
//   upgrade panel (in-game menu):         a strip along the bottom edge,
//                                         three buttons: POWER, WIDTH, INCOME
//
// The panel hugs the bottom edge: the city is in the middle of the screen
// and the steering thumb rests low, so reaching a button covers neither.
// Only the buttons take the pointer; a touch between them steers.
//
// The panel belongs to the in-game menu, never to the home screen: the
// prices are computed when play starts (GameUiActor), and the in-game menu
// opens only after that, so no button can be pressed at a price that has not
// been computed.
namespace Platform {
class Transform;
class World;
}  // namespace Platform

class GameUiActor;

namespace Content {

struct HudBuilder {
  // Under `parent`; sets pnl_Header, txt_Level and txtCurrency.
  static void BuildHeader(Platform::World& world, Platform::Transform& parent, GameUiActor& menus);
  // Under the in-game menu; sets progressImage and textLevel.
  static void BuildProgressBar(Platform::World& world, Platform::Transform& inGame,
                               GameUiActor& menus);
  // Under the in-game menu; sets upgradePanel, the three buttons and their
  // labels, and binds the buttons' clicks to the actor's purchase handlers.
  static void BuildUpgradePanel(Platform::World& world, Platform::Transform& inGame,
                                GameUiActor& menus);
};

}  // namespace Content
