#pragma once
// Size-class storage for components and game objects.
//
// Per-frame dispatch walks components of a kind one after another. With
// plain operator new, each component sits between its game object, its
// transform and their strings, so consecutive components are hundreds of bytes
// apart and every call misses the cache. Allocating by size class keeps
// components of one class (which share a size) next to each other in memory.
// Blocks are never returned to the system; freed slots are reused.
#include <cstddef>

namespace Platform::ComponentArena {

void* Allocate(std::size_t bytes);
void Free(void* p, std::size_t bytes) noexcept;

}  // namespace Platform::ComponentArena
