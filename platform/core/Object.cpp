#include "platform/core/Object.hpp"

#include <vector>

namespace Platform {
namespace {

// Process-wide slot table. Slots are reused through a free list; a reused
// slot gets a new generation, so an old handle never matches a new object.
struct SlotTable {
  std::vector<uint32_t> generations{0};  // slot 0 is never used
  std::vector<uint32_t> freeSlots;
  std::vector<bool> live{false};
};

SlotTable& Slots() {
  static SlotTable table;
  return table;
}

}  // namespace

Object::Object() {
  auto& t = Slots();
  uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(t.generations.size());
    t.generations.push_back(0);
    t.live.push_back(false);
  }
  uint32_t gen = ++t.generations[index];
  if (gen == 0) gen = ++t.generations[index];  // skip 0 on wrap-around
  t.live[index] = true;
  handle_ = {index, gen};
}

Object::~Object() {
  auto& t = Slots();
  t.live[handle_.index] = false;
  t.generations[handle_.index]++;
  t.freeSlots.push_back(handle_.index);
}

bool Object::IsAlive(ObjectHandle h) {
  const auto& t = Slots();
  return h.generation != 0 && h.index < t.generations.size() && t.live[h.index] &&
         t.generations[h.index] == h.generation;
}

}  // namespace Platform
