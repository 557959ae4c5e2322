#pragma once
// Holder for shared text constants of the game (tags, labels). Empty for
// now: the scene tags are compared where they are used.
namespace Game::GlobalVariables {

class GlobalStrings {};

}  // namespace Game::GlobalVariables
