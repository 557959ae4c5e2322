#pragma once
// SellArea: on the sell area object (tagged "SellArea"). While the tornado
// stands in it the load leaves as bricks, which fly to sellEndPos.
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Transform.hpp"

class SellArea : public Platform::Component {
 public:
  Platform::Ref<Platform::Transform> sellEndPos;

  const Platform::Ref<Platform::Transform>& SellEndPos() const { return sellEndPos; }
};
