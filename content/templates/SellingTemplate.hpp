#pragma once
// The selling corner of a city: the sell area, the converter and, where the
// level has one, the upgrade area.
//
//   "SellArea"     tag "SellArea": a static trigger box over the area (the
//                  tornado standing in it sells its load), a flat yellow pad,
//                  and "SellEndPos", the converter's intake where sold bricks
//                  land (the SellArea's sellEndPos).
//   "Converter"    the MoneyConverter: a blue machine body, two spinning
//                  cylinders with a fin each (so the spin shows), "SpawnPos"
//                  on top where bills appear, and "MoneyArea" in front of it
//                  (along its forward axis), on the floor, where bills land.
//   "UpgradeArea"  tag "UpgradeArea": a static trigger box and a blue pad.
#include "content/levels/CityLayout.hpp"
#include "content/templates/CityMaterials.hpp"
#include "platform/core/Template.hpp"

class MoneyConverter;
class SellArea;

namespace Platform {
class GameObject;
class Transform;
class World;
}  // namespace Platform

namespace Content {

class SellingTemplate {
 public:
  static constexpr const char* kSellAreaTag = "SellArea";
  static constexpr const char* kUpgradeAreaTag = "UpgradeArea";
  // Where bills land: this far in front of the converter's centre.
  static constexpr float kMoneyAreaDistance = 3.5f;
  // The intake's height above the converter's base.
  static constexpr float kIntakeHeight = 2.6f;

  static MoneyConverter& BuildConverter(Platform::World& world, Platform::Transform& parent,
                                        const CityLayout& city, const Platform::Template& bill,
                                        const CityMaterials& looks);
  // The landing point is the converter's intake.
  static SellArea& BuildSellArea(Platform::World& world, Platform::Transform& parent,
                                 const CityLayout& city, const MoneyConverter& converter,
                                 const CityMaterials& looks);
  static Platform::GameObject& BuildUpgradeArea(Platform::World& world, Platform::Transform& parent,
                                                const CityLayout::Area& area,
                                                const CityMaterials& looks);
};

}  // namespace Content
