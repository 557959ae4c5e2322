#pragma once
// The argument array of an event: an ordered, owned list of Argument values
// that every handler of one publish receives by reference (a handler that
// changes an element is seen by the handlers after it). An event without
// payload carries an empty array; a handler never receives "no array".
//
// Up to InlineCapacity elements live inside the object, so building the
// payload of a publish (the game sends at most two) never allocates and
// writes only the elements it has. Reading past the end throws
// std::out_of_range, as an array index would.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>

#include "framework/Argument.hpp"

namespace Vantorel::ManagerFramework {

class Arguments {
 public:
  static constexpr size_t InlineCapacity = 4;

  Arguments() noexcept {}
  Arguments(std::initializer_list<Argument> values);
  // Arguments(std::in_place, 1, 0.5f): each value becomes one element.
  template <class... Values>
  explicit Arguments(std::in_place_t, Values&&... values) {
    if constexpr (sizeof...(Values) > InlineCapacity) Reserve(sizeof...(Values));
    [[maybe_unused]] Argument* out = data();
    ((new (out + size_++) Argument(std::forward<Values>(values))), ...);
  }
  Arguments(const Arguments& other);
  Arguments& operator=(const Arguments& other);
  Arguments(Arguments&& other) noexcept;
  Arguments& operator=(Arguments&& other) noexcept;
  ~Arguments() = default;

  size_t size() const noexcept { return size_; }
  // The array's length, as handlers test it ("FinishLevel" with one element).
  int32_t Length() const noexcept { return static_cast<int32_t>(size_); }
  bool empty() const noexcept { return size_ == 0; }

  Argument& operator[](size_t index) { return data()[Checked(index)]; }
  const Argument& operator[](size_t index) const { return data()[Checked(index)]; }
  // args.Get<float>(1): element 1 read as a float.
  template <class T>
  T Get(size_t index) const {
    return (*this)[index].template As<T>();
  }

  void Add(Argument value);

  Argument* begin() noexcept { return data(); }
  Argument* end() noexcept { return data() + size_; }
  const Argument* begin() const noexcept { return data(); }
  const Argument* end() const noexcept { return data() + size_; }

 private:
  // Argument is trivially copyable and destructible: elements are placed in
  // raw storage and copied as bytes, and nothing needs destroying.
  Argument* data() noexcept {
    return heap_ ? heap_.get() : std::launder(reinterpret_cast<Argument*>(inline_));
  }
  const Argument* data() const noexcept {
    return heap_ ? heap_.get() : std::launder(reinterpret_cast<const Argument*>(inline_));
  }
  size_t Checked(size_t index) const {
    if (index >= size_) ThrowOutOfRange(index);
    return index;
  }
  [[noreturn]] void ThrowOutOfRange(size_t index) const;
  void Reserve(size_t capacity);
  void CopyFrom(const Arguments& other);

  alignas(Argument) unsigned char inline_[InlineCapacity * sizeof(Argument)];
  std::unique_ptr<Argument[]> heap_;  // set once the inline space is outgrown
  size_t size_ = 0;
  size_t capacity_ = InlineCapacity;
};

}  // namespace Vantorel::ManagerFramework
