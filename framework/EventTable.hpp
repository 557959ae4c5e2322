#pragma once
// EventTable<Value>: the bus's map from event name to that event's handler
// tiers, built for the publish path: one word-at-a-time hash of the name, a
// power-of-two open-addressed probe, and an inline compare. No allocation,
// no division, no library call per lookup.
//
// Entries are never removed (an event's lists stay for the manager's life),
// and each Value lives in its own allocation, so a Value's address is stable
// while the table grows: a publish may hold one while a handler subscribes to
// a new event name. Names are exact, case-sensitive byte strings.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vantorel::ManagerFramework {

template <class Value>
class EventTable {
 public:
  // The entry for `name`, or nullptr.
  Value* Find(std::string_view name) const noexcept {
    if (slots_.empty()) return nullptr;
    const uint64_t hash = Hash(name);
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (!slot.value) return nullptr;
      if (slot.hash == hash && slot.name.size() == name.size() &&
          SameBytes(slot.name.data(), name.data(), name.size()))
        return slot.value.get();
    }
  }

  // The entry for `name`, made (value-initialised) when missing.
  Value& FindOrAdd(std::string_view name) {
    if (Value* found = Find(name)) return *found;
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    Slot& slot = Place(Hash(name));
    slot.name = std::string(name);
    slot.value = std::make_unique<Value>();
    ++count_;
    return *slot.value;
  }

  template <class F>
  void ForEach(F&& visit) {
    for (Slot& slot : slots_)
      if (slot.value) visit(slot.name, *slot.value);
  }

  size_t size() const noexcept { return count_; }

  static uint64_t Hash(std::string_view text) noexcept {
    const char* p = text.data();
    const size_t n = text.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ (n * 0xC2B2AE3D27D4EB4Full);
    if (n > 16) {
      const char* last = p + n - 16;
      for (; p < last; p += 16) h = Mix(h, Load8(p), Load8(p + 8));
      p = last;  // the final 16 bytes overlap the previous block
    } else if (n < 8) {
      return Mix(h, LoadShort(p, n), 0);
    }
    // 8..16 bytes (or the tail of a longer name) as two overlapping words.
    return Mix(h, Load8(p), Load8(p + (n >= 16 ? 8 : n - 8)));
  }

 private:
  struct Slot {
    uint64_t hash = 0;
    std::string name;
    std::unique_ptr<Value> value;  // null: the slot is empty
  };

  static uint64_t Load8(const char* p) noexcept {
    uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
  }
  static uint32_t Load4(const char* p) noexcept {
    uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
  }
  // 0..7 bytes as one word, by two overlapping loads of the widest size.
  static uint64_t LoadShort(const char* p, size_t n) noexcept {
    if (n >= 4) return (uint64_t(Load4(p)) << 32) | Load4(p + n - 4);
    if (n == 0) return 0;
    return (uint64_t(uint8_t(p[0])) << 16) | (uint64_t(uint8_t(p[n / 2])) << 8) | uint8_t(p[n - 1]);
  }
  // Two words per step; the multiplies of a and b do not depend on each other.
  static uint64_t Mix(uint64_t h, uint64_t a, uint64_t b) noexcept {
    const uint64_t x = (a ^ h) * 0xFF51AFD7ED558CCDull;
    const uint64_t y = (b ^ (h >> 17)) * 0xC4CEB9FE1A85EC53ull;
    const uint64_t m = x ^ (y >> 29) ^ (y << 35);
    return m ^ (m >> 32);
  }
  static bool SameBytes(const char* a, const char* b, size_t n) noexcept {
    if (n >= 8) {
      for (size_t i = 0; i + 8 < n; i += 8)
        if (Load8(a + i) != Load8(b + i)) return false;
      return Load8(a + n - 8) == Load8(b + n - 8);
    }
    return LoadShort(a, n) == LoadShort(b, n);
  }

  Slot& Place(uint64_t hash) {
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].value) i = (i + 1) & mask;
    slots_[i].hash = hash;
    return slots_[i];
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_ = std::vector<Slot>(old.empty() ? 16 : old.size() * 2);
    for (Slot& slot : old) {
      if (!slot.value) continue;
      Slot& moved = Place(slot.hash);
      moved.name = std::move(slot.name);
      moved.value = std::move(slot.value);
    }
  }

  std::vector<Slot> slots_;  // size is zero or a power of two, at most half full
  size_t count_ = 0;
};

}  // namespace Vantorel::ManagerFramework
