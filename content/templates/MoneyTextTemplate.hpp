#pragma once
// The floating money text template: the "+50$" that rises over the tornado
// when a batch of collected pieces pays out, taken from and returned to
// ObjectPoolManager's money text pool.
//
//   "MoneyText"  a WorldText reading "+0$" until the payout sets its amount.
//
// It carries no PooledObjects: that returns objects into the brick pool at
// every "InitLevel", and the player actor returns each text to its own pool
// 2 s after showing it, so a text would end up held by both pools and come
// out of the brick pool as a "brick". The MoneyText component on the root
// (SetText) writes "+{0}$" into the label.
#include "platform/core/Template.hpp"

namespace Content {

class MoneyTextTemplate {
 public:
  static constexpr const char* kName = "MoneyText";
  static constexpr const char* kInitialText = "+0$";

  static Platform::Template Make();
};

}  // namespace Content
