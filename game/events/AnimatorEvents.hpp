#pragma once
// Holder for the names of animation events, kept beside CustomManagerEvents
// so every event-name constant of the game has one home. None are used yet.
namespace Game::GlobalVariables {

class AnimatorEvents {};

}  // namespace Game::GlobalVariables
