/*
 * Keeps an event's arguments in the inline buffer until more than InlineCapacity are needed, then
 * in one heap block. heap_ decides which storage data() returns, so copying, moving and growing
 * must keep heap_, size_ and capacity_ in agreement.
 */
#include "framework/Arguments.hpp"

#include <cstring>
#include <stdexcept>
#include <string>

namespace Vantorel::ManagerFramework {

static_assert(std::is_trivially_copyable_v<Argument> && std::is_trivially_destructible_v<Argument>,
              "arguments are copied as bytes and never destroyed one by one");

Arguments::Arguments(std::initializer_list<Argument> values) {
  Reserve(values.size());
  std::memcpy(static_cast<void*>(data()), values.begin(), values.size() * sizeof(Argument));
  size_ = values.size();
}

void Arguments::CopyFrom(const Arguments& other) {
  // With the size at zero, Reserve has no old elements to carry into a new block; they are about
  // to be overwritten.
  size_ = 0;
  Reserve(other.size_);
  std::memcpy(static_cast<void*>(data()), other.data(), other.size_ * sizeof(Argument));
  size_ = other.size_;
}

Arguments::Arguments(const Arguments& other) {
  CopyFrom(other);
}

Arguments& Arguments::operator=(const Arguments& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

Arguments::Arguments(Arguments&& other) noexcept
    : heap_(std::move(other.heap_)), size_(other.size_), capacity_(other.capacity_) {
  if (!heap_) std::memcpy(inline_, other.inline_, size_ * sizeof(Argument));
  // The source has lost its block and is back on its inline buffer, so its capacity must say so,
  // or a later Add would write past that buffer.
  other.size_ = 0;
  other.capacity_ = InlineCapacity;
}

Arguments& Arguments::operator=(Arguments&& other) noexcept {
  if (this == &other) return *this;
  // Frees the old block even when the source is inline; heap_ is then null and data() points at
  // inline_ again.
  heap_ = std::move(other.heap_);
  size_ = other.size_;
  capacity_ = other.capacity_;
  if (!heap_) std::memcpy(inline_, other.inline_, size_ * sizeof(Argument));
  other.size_ = 0;
  other.capacity_ = InlineCapacity;
  return *this;
}

// Taken by value, so an element of this same array survives the Reserve that replaces its storage.
void Arguments::Add(Argument value) {
  if (size_ == capacity_) Reserve(capacity_ * 2);
  new (data() + size_) Argument(value);
  ++size_;
}

void Arguments::Reserve(size_t capacity) {
  if (capacity <= capacity_) return;
  auto grown = std::make_unique<Argument[]>(capacity);
  std::memcpy(static_cast<void*>(grown.get()), data(), size_ * sizeof(Argument));
  heap_ = std::move(grown);
  capacity_ = capacity;
}

void Arguments::ThrowOutOfRange(size_t index) const {
  throw std::out_of_range("Event argument " + std::to_string(index) + " read, but the array has " +
                          std::to_string(size_) + (size_ == 1 ? " element" : " elements") +
                          ": test Length() before reading optional arguments.");
}

}  // namespace Vantorel::ManagerFramework
