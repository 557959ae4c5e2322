/*
 * Gives each object a slot and a generation at construction and retires the pair at destruction,
 * so that old handles stop matching. Freed slots are reused, the latest first.
 */
#include "platform/core/Object.hpp"

#include "platform/core/TypeName.hpp"

namespace Platform {

Object::Object() {
  auto& gens = Generations();
  auto& freeSlots = FreeSlots();
  uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(gens.size());
    gens.push_back(0);
  }
  // A new slot's first object gets 1; its destruction makes that 2 and reuse makes it 3, so the
  // first handle matches neither.
  uint32_t gen = ++gens[index];
  if (gen == 0) gen = ++gens[index];  // 0 never names a live object
  handle_ = {index, gen};
}

Object::~Object() {
  // The next generation names nothing until the slot is reused.
  Generations()[handle_.index]++;
  FreeSlots().push_back(handle_.index);
}

void ThrowDeadReference(const std::type_info& referenceType) {
  throw DeadReferenceError("The object of type " + SimpleTypeNameOf(referenceType) +
                           " has been destroyed but you are still trying to access it. Check the "
                           "reference before using it (it reads as none once its target is "
                           "destroyed).");
}

}  // namespace Platform
