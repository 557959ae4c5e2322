#pragma once
// One graphic found under a screen point by the event system.
namespace Platform {

class Camera;
class Canvas;
class GameObject;
class Graphic;

struct PointerHit {
  Graphic* graphic = nullptr;
  GameObject* gameObject = nullptr;  // the graphic's object
  Canvas* canvas = nullptr;          // its root canvas
  Camera* eventCamera = nullptr;     // what the point was seen through; null for an overlay
  int drawIndex = -1;                // place in the drawing order; higher is on top

  bool isValid() const { return gameObject != nullptr; }
};

}  // namespace Platform
