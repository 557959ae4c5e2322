#pragma once
// The money bill template, made by the converter for every landed brick:
//
//   "MoneyBill"  tag "Money": the Money component and its trigger box (how
//                the tornado picks the bill up), and a flat green note drawn
//                on a child, so the bill's own scale is the size Money sets.
#include "platform/core/Template.hpp"

namespace Content {

class MoneyTemplate {
 public:
  static constexpr const char* kName = "MoneyBill";
  static constexpr const char* kTag = "Money";

  // Every bill shares one material.
  static Platform::Template Make();
};

}  // namespace Content
