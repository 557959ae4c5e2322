#pragma once
// FingerActor: the pointer hand of trailers and tutorials. Every frame the
// hand follows the primary pointer (mouse or first touch), tilts to its
// pressed pose when the pointer goes down and back to its rest pose when it
// comes up (0.1 s each); key B shows it, key N hides it. All of this runs
// whether the hand is shown or not and in every game state, so a hand
// shown with B appears at the pointer at once.
//
// The actor sits on the hand's root rectangle, anchored at the bottom-left
// corner of a layer that fills the canvas; the image (finger) is a child
// whose pivot is the fingertip.
#include <cstdint>

#include "base/levels/LevelManager.hpp"
#include "framework/Actor.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace Platform {
class Canvas;
class GameObject;
class RectTransform;
}  // namespace Platform

namespace Game::Actors {

class FingerActor : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::LevelManager> {
 public:
  using Arguments = Vantorel::ManagerFramework::Arguments;

  std::int32_t testInt1 = 0;  // unused
  std::int32_t testInt2 = 0;  // unused
  // Set with the scene content: the hand image and its rectangle.
  Platform::Ref<Platform::GameObject> finger;
  Platform::Ref<Platform::RectTransform> fingerRectTransform;
  // This object's rectangle, found before the first frame.
  Platform::Ref<Platform::RectTransform> rectTransform;
  // Euler angles in degrees.
  Platform::Vector3 initialRotation{0.0f, 14.0f, 18.8f};
  Platform::Vector3 clickedRotation{22.0f, -14.5f, 24.7f};

 protected:
  void MB_Start() override;
  void MB_Update() override;
  void MB_Listen(bool status) override;

 private:
  void InitVariables();
  // The hand keeps its visibility when play starts.
  void GameStarted(Arguments& payload);
  // Canvas units per screen pixel for the hand's canvas.
  float UnitsPerPixel() const;

  Platform::Ref<Platform::Canvas> canvas_;
};

}  // namespace Game::Actors
