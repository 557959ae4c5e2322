/*
 * Folds the fields of each object that is not skipped into one running 64-bit value, so the result
 * depends on the order of objects and fields as well as on their contents. Text gives that value
 * its printed form.
 */
#include "app/PoseChecksum.hpp"

#include <cstdio>
#include <cstring>

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace App {

namespace {

constexpr std::uint64_t kOffset = 14695981039346656037ull;
constexpr std::uint64_t kPrime = 1099511628211ull;

// The hash carries over between calls, so bytes split over several calls give the same result as
// in one.
void Mix(std::uint64_t& hash, const void* bytes, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * kPrime;
}

// Works on the bits, so 0.0 and -0.0 differ here although they compare equal.
void MixFloat(std::uint64_t& hash, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  Mix(hash, &bits, sizeof bits);
}

}  // namespace

std::uint64_t PoseChecksum::Of(const Platform::World& world,
                               const std::unordered_set<const Platform::GameObject*>& skip) {
  std::uint64_t hash = kOffset;
  for (const Platform::GameObject* object : world.AllGameObjects()) {
    if (skip.count(object)) continue;
    Mix(hash, object->name().data(), object->name().size());
    const unsigned char active = object->IsActiveSelf() ? 1 : 0;
    Mix(hash, &active, 1);
    const Platform::Transform& t = object->transform();
    const Platform::Vector3 p = t.position();
    const Platform::Quaternion q = t.rotation();
    const Platform::Vector3 s = t.lossyScale();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) MixFloat(hash, v);
  }
  return hash;
}

std::string PoseChecksum::Text(std::uint64_t checksum) {
  // Sixteen digits and the closing zero; the sum 255 becomes 00000000000000ff.
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(checksum));
  return buffer;
}

}  // namespace App
