#pragma once
// One element of an event's argument array: a bool, a 32-bit int, a 32-bit
// float or a non-owning reference to a record (an entity, a level asset).
//
// Reading is strict, like unboxing: As<float>() of an int throws
// InvalidCastError. A record reads as its own class or any public base class
// (As<Level*>() of a GameLevel); a record passed as const reads only as a
// pointer or reference to const. A default-made element is a null record
// reference: it reads as nullptr for any record type and throws for scalars.
//
// Trivially copyable and 24 bytes, so an argument array keeps a few inline.
// The referenced record must outlive every publish that carries it.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "framework/InvalidCastError.hpp"

namespace Vantorel::ManagerFramework {

class Arguments;

template <class T>
inline constexpr bool IsSharedPointer = false;
template <class T>
inline constexpr bool IsSharedPointer<std::shared_ptr<T>> = true;

class Argument {
 public:
  enum class Kind : uint8_t { Bool, Int, Float, Record };

  constexpr Argument() noexcept : kind_(Kind::Record) { value_.record = nullptr; }
  constexpr Argument(bool value) noexcept : kind_(Kind::Bool) { value_.boolean = value; }
  constexpr Argument(int32_t value) noexcept : kind_(Kind::Int) { value_.integer = value; }
  constexpr Argument(float value) noexcept : kind_(Kind::Float) { value_.real = value; }
  // Double literals (0.5) become floats; the game's payloads are floats.
  constexpr Argument(double value) noexcept : Argument(static_cast<float>(value)) {}
  constexpr Argument(std::nullptr_t) noexcept : Argument() {}
  // Text is not an argument kind: without this, a string literal would
  // silently become a bool.
  Argument(const char*) = delete;

  template <class R>
  requires(std::is_class_v<R> && !std::is_same_v<std::remove_cv_t<R>, Arguments>)
      Argument(R* record)
  noexcept : kind_(Kind::Record), readOnly_(std::is_const_v<R>) {
    value_.record = const_cast<std::remove_cv_t<R>*>(record);
    type_ = &RecordTypeOf<std::remove_cv_t<R>>;
  }
  template <class R>
  requires(std::is_class_v<R> && !std::is_same_v<std::remove_cv_t<R>, Argument> &&
           !std::is_same_v<std::remove_cv_t<R>, Arguments> && !IsSharedPointer<std::remove_cv_t<R>>)
      Argument(R& record)
  noexcept : Argument(&record) {}
  template <class R>
  Argument(const std::shared_ptr<R>& record) noexcept : Argument(record.get()) {}

  Kind kind() const noexcept { return kind_; }
  bool IsNull() const noexcept { return kind_ == Kind::Record && value_.record == nullptr; }

  // bool, int32_t, float, R* / const R* or R& / const R&.
  template <class T>
  T As() const;

  // "bool", "int", "float", "null" or the record's dotted class name.
  std::string TypeText() const;

 private:
  struct RecordType {
    const std::type_info* type;
    // Throws the pointer as its own class, so that a catch clause of a base
    // pointer type performs the upcast (the language's own conversion rules,
    // ambiguous and private bases included).
    void (*throwAs)(void* record);
  };
  template <class R>
  static void ThrowAs(void* record) {
    throw static_cast<R*>(record);
  }
  template <class R>
  static inline const RecordType RecordTypeOf{&typeid(R), &ThrowAs<R>};

  [[noreturn]] void ThrowWrongType(const char* wanted) const;
  [[noreturn]] void ThrowWrongRecord(const std::type_info& wanted, bool wantedMutable) const;
  [[noreturn]] static void ThrowNullRecord(const std::type_info& wanted);

  template <class R>
  R* AsRecord() const;

  union {
    bool boolean;
    int32_t integer;
    float real;
    void* record;
  } value_;
  const RecordType* type_ = nullptr;  // records only; null for a null reference
  Kind kind_;
  bool readOnly_ = false;
};

template <class R>
R* Argument::AsRecord() const {
  using Plain = std::remove_cv_t<R>;
  if (kind_ != Kind::Record) ThrowWrongRecord(typeid(Plain), !std::is_const_v<R>);
  if (value_.record == nullptr) return nullptr;
  if (readOnly_ && !std::is_const_v<R>) ThrowWrongRecord(typeid(Plain), true);
  if (*type_->type == typeid(Plain)) return static_cast<R*>(value_.record);
  try {
    type_->throwAs(value_.record);
  } catch (R* upcast) {
    return upcast;
  } catch (...) {
  }
  ThrowWrongRecord(typeid(Plain), !std::is_const_v<R>);
}

template <class T>
T Argument::As() const {
  if constexpr (std::is_same_v<T, bool>) {
    if (kind_ != Kind::Bool) ThrowWrongType("bool");
    return value_.boolean;
  } else if constexpr (std::is_same_v<T, int32_t>) {
    if (kind_ != Kind::Int) ThrowWrongType("int");
    return value_.integer;
  } else if constexpr (std::is_same_v<T, float>) {
    if (kind_ != Kind::Float) ThrowWrongType("float");
    return value_.real;
  } else if constexpr (std::is_pointer_v<T>) {
    static_assert(std::is_class_v<std::remove_pointer_t<T>>, "records are class types");
    return AsRecord<std::remove_pointer_t<T>>();
  } else if constexpr (std::is_reference_v<T>) {
    using R = std::remove_reference_t<T>;
    static_assert(std::is_class_v<R>, "records are class types");
    R* record = AsRecord<R>();
    if (!record) ThrowNullRecord(typeid(std::remove_cv_t<R>));
    return *record;
  } else {
    static_assert(std::is_same_v<T, bool>,
                  "As<T>: T is bool, int32_t, float or a record pointer/reference");
  }
}

}  // namespace Vantorel::ManagerFramework
