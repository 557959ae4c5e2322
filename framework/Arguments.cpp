#include "framework/Arguments.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Vantorel::ManagerFramework {

static_assert(std::is_trivially_copyable_v<Argument>, "arguments are copied as plain values");

Arguments::Arguments(std::initializer_list<Argument> values) {
  Reserve(values.size());
  std::copy(values.begin(), values.end(), data());
  size_ = values.size();
}

Arguments::Arguments(const Arguments& other) {
  Reserve(other.size_);
  std::copy(other.begin(), other.end(), data());
  size_ = other.size_;
}

Arguments& Arguments::operator=(const Arguments& other) {
  if (this == &other) return *this;
  size_ = 0;
  Reserve(other.size_);
  std::copy(other.begin(), other.end(), data());
  size_ = other.size_;
  return *this;
}

Arguments::Arguments(Arguments&& other) noexcept
    : heap_(std::move(other.heap_)), size_(other.size_), capacity_(other.capacity_) {
  if (!heap_) std::copy(other.inline_, other.inline_ + size_, inline_);
  other.size_ = 0;
  other.capacity_ = InlineCapacity;
}

Arguments& Arguments::operator=(Arguments&& other) noexcept {
  if (this == &other) return *this;
  heap_ = std::move(other.heap_);
  size_ = other.size_;
  capacity_ = other.capacity_;
  if (!heap_) std::copy(other.inline_, other.inline_ + size_, inline_);
  other.size_ = 0;
  other.capacity_ = InlineCapacity;
  return *this;
}

void Arguments::Add(Argument value) {
  if (size_ == capacity_) Reserve(capacity_ * 2);
  data()[size_++] = value;
}

void Arguments::Reserve(size_t capacity) {
  if (capacity <= capacity_) return;
  auto grown = std::make_unique<Argument[]>(capacity);
  std::copy(begin(), end(), grown.get());
  heap_ = std::move(grown);
  capacity_ = capacity;
}

void Arguments::ThrowOutOfRange(size_t index) const {
  throw std::out_of_range("Event argument " + std::to_string(index) + " read, but the array has " +
                          std::to_string(size_) +
                          (size_ == 1 ? " element" : " elements") +
                          ": test Length() before reading optional arguments.");
}

}  // namespace Vantorel::ManagerFramework
