#include "platform/core/ComponentArena.hpp"

#include <mutex>
#include <new>
#include <vector>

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
};

struct Arena {
  std::mutex mutex;  // objects are made on the main thread; this only keeps it safe
  SizeClass classes[kClasses];
  std::vector<char*> blocks;
};

Arena& TheArena() {
  static Arena* arena = new Arena;  // never destroyed: objects may outlive statics
  return *arena;
}

std::size_t ClassOf(std::size_t bytes) { return (bytes + kGranule - 1) / kGranule - 1; }

}  // namespace

void* Allocate(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (bytes > kLargest) return ::operator new(bytes);
  Arena& a = TheArena();
  std::lock_guard lock(a.mutex);
  SizeClass& c = a.classes[ClassOf(bytes)];
  if (c.free) {
    FreeSlot* slot = c.free;
    c.free = slot->next;
    return slot;
  }
  std::size_t slotBytes = (ClassOf(bytes) + 1) * kGranule;
  if (c.cursor == nullptr || c.cursor + slotBytes > c.end) {
    // Cache-line aligned, so a 64-byte component takes exactly one line.
    char* block = static_cast<char*>(::operator new(kBlockBytes, std::align_val_t(64)));
    a.blocks.push_back(block);
    c.cursor = block;
    c.end = block + kBlockBytes;
  }
  void* p = c.cursor;
  c.cursor += slotBytes;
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
  auto* slot = static_cast<FreeSlot*>(p);
  slot->next = c.free;
  c.free = slot;
}

}  // namespace Platform::ComponentArena
