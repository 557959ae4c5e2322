#pragma once
// ConverterPop: the converter machine swells for a moment each time a sold
// brick lands in it and a bill comes out ("MoneySpawn"), so the sale is seen
// at the machine as well as in the gold label.
//
// It scales the machine's body (not the machine's root: the bills' spawn
// point and money area hang from the root and must not move) from its rest
// scale to popScale times it and back, popSeconds in all. A pop that comes
// while one runs starts again from the rest scale, so the body never grows.
#include "base/levels/LevelManager.hpp"
#include "framework/Actor.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace Platform {
class Transform;
}  // namespace Platform

class ConverterPop : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::LevelManager> {
 public:
  using Arguments = Vantorel::ManagerFramework::Arguments;

  Platform::Ref<Platform::Transform> body;
  float popScale = 1.18f;
  float popSeconds = 0.2f;

  int pops() const { return pops_; }
  const Platform::Vector3& restScale() const { return rest_; }

 protected:
  void MB_Start() override;
  void MB_Listen(bool status) override;

 private:
  void Pop(Arguments& arguments);

  Platform::Vector3 rest_{1, 1, 1};
  int pops_ = 0;
};
