#include "platform/core/ComponentArena.hpp"

#include <deque>
#include <mutex>
#include <new>
#include <vector>

// Under AddressSanitizer the arena tells the sanitizer which bytes are in use:
// a freed slot is poisoned until it is handed out again, and freed slots wait
// in a first-in first-out line before reuse, so a component used after its
// destruction is reported instead of reading whatever took its place.
#if defined(__SANITIZE_ADDRESS__)
#define CYCLONE_ARENA_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CYCLONE_ARENA_POISON 1
#endif
#endif

#ifdef CYCLONE_ARENA_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace Platform::ComponentArena {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 2048;  // bigger objects use the heap
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::size_t kBlockBytes = 64 * 1024;

struct FreeSlot {
  FreeSlot* next;
};

struct SizeClass {
  FreeSlot* free = nullptr;
  char* cursor = nullptr;
  char* end = nullptr;
#ifdef CYCLONE_ARENA_POISON
  // Freed slots, oldest first; reused only once enough newer ones wait.
  std::deque<void*> quarantine;
#endif
};

#ifdef CYCLONE_ARENA_POISON
constexpr std::size_t kQuarantineSlots = 256;
void Poison(void* p, std::size_t bytes) {
  ASAN_POISON_MEMORY_REGION(p, bytes);
}
void Unpoison(void* p, std::size_t bytes) {
  ASAN_UNPOISON_MEMORY_REGION(p, bytes);
}
#else
void Poison(void*, std::size_t) {}
void Unpoison(void*, std::size_t) {}
#endif

struct Arena {
  std::mutex mutex;  // objects are made on the main thread; this only keeps it safe
  SizeClass classes[kClasses];
  std::vector<char*> blocks;
};

Arena& TheArena() {
  static Arena* arena = new Arena;  // never destroyed: objects may outlive statics
  return *arena;
}

std::size_t ClassOf(std::size_t bytes) {
  return (bytes + kGranule - 1) / kGranule - 1;
}

// A freed slot of the class, or nullptr when a new one must be cut.
void* TakeFreed(SizeClass& c) {
#ifdef CYCLONE_ARENA_POISON
  if (c.quarantine.size() <= kQuarantineSlots) return nullptr;
  void* p = c.quarantine.front();
  c.quarantine.pop_front();
  return p;
#else
  if (!c.free) return nullptr;
  FreeSlot* slot = c.free;
  c.free = slot->next;
  return slot;
#endif
}

void GiveBack(SizeClass& c, void* p) {
#ifdef CYCLONE_ARENA_POISON
  c.quarantine.push_back(p);
#else
  auto* slot = static_cast<FreeSlot*>(p);
  slot->next = c.free;
  c.free = slot;
#endif
}

}  // namespace

void* Allocate(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (bytes > kLargest) return ::operator new(bytes);
  Arena& a = TheArena();
  std::lock_guard lock(a.mutex);
  SizeClass& c = a.classes[ClassOf(bytes)];
  if (void* p = TakeFreed(c)) {
    Unpoison(p, bytes);
    return p;
  }
  std::size_t slotBytes = (ClassOf(bytes) + 1) * kGranule;
  if (c.cursor == nullptr || c.cursor + slotBytes > c.end) {
    // Cache-line aligned, so a 64-byte component takes exactly one line.
    char* block = static_cast<char*>(::operator new(kBlockBytes, std::align_val_t(64)));
    Poison(block, kBlockBytes);
    a.blocks.push_back(block);
    c.cursor = block;
    c.end = block + kBlockBytes;
  }
  void* p = c.cursor;
  c.cursor += slotBytes;
  Unpoison(p, bytes);
  return p;
}

void Free(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  if (bytes == 0) bytes = 1;
  if (bytes > kLargest) {
    ::operator delete(p);
    return;
  }
  Arena& a = TheArena();
  std::lock_guard lock(a.mutex);
  SizeClass& c = a.classes[ClassOf(bytes)];
  Poison(p, (ClassOf(bytes) + 1) * kGranule);
  GiveBack(c, p);
}

}  // namespace Platform::ComponentArena
