#pragma once
// ObjectPool<T>: keeps released objects for reuse, so objects that come and
// go all the time (bricks, floating money texts) are not made and destroyed
// each time.
//
// T is a cheap handle to the pooled thing (GameObject*, Ref<GameObject>, an
// index...). The pool owns the objects it holds (the inactive ones); an
// object handed out by Get belongs to the caller until it is released.
//
// - Get: takes a held object if there is one (the last released), otherwise
//   calls create; then calls onGet and returns it. The object keeps whatever
//   state it had when it was released; callers set what they need.
// - Release: calls onRelease; then, if fewer than maxSize objects are held,
//   holds it, otherwise calls onDestroy (the pool forgets it).
// - With collectionCheck, releasing an object the pool already holds is
//   reported at error level and ignored (no callback runs), so the object
//   can never be handed out twice. The check looks through the held
//   objects, so it costs O(held) per release. Without it a double release is
//   not detected: callers must release each object once per get.
// - defaultCapacity only reserves room; no object is made before the first Get.
// - When T is a Ref, a held object destroyed by someone else is dropped at
//   the next Get instead of being handed out.
// - Clear destroys every held object through onDestroy; handed-out objects
//   stay counted as active.
//
// The callbacks may throw (create failing on a missing template, say): the
// exception reaches the caller and the counts stay right. A callback must not
// use the pool it is called from.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"

namespace Platform {

template <class T>
class ObjectPool {
 public:
  using Create = std::function<T()>;
  using Action = std::function<void(const T&)>;

  // create is required; the actions may be empty. maxSize must be > 0.
  explicit ObjectPool(Create create, Action onGet = nullptr, Action onRelease = nullptr,
                      Action onDestroy = nullptr, bool collectionCheck = true,
                      int defaultCapacity = 10, int maxSize = 10000)
      : create_(std::move(create)),
        onGet_(std::move(onGet)),
        onRelease_(std::move(onRelease)),
        onDestroy_(std::move(onDestroy)),
        collectionCheck_(collectionCheck),
        maxSize_(maxSize) {
    if (!create_)
      throw std::invalid_argument(
          "ObjectPool: the create function is empty; pass one that makes a new object.");
    if (maxSize <= 0)
      throw std::invalid_argument("ObjectPool: maxSize must be greater than 0, got " +
                                  std::to_string(maxSize) + ".");
    held_.reserve(static_cast<size_t>(std::clamp(defaultCapacity, 0, maxSize)));
  }

  // The pool owns what it holds: copies would hold the same objects twice.
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;
  ObjectPool(ObjectPool&&) noexcept = default;
  ObjectPool& operator=(ObjectPool&&) noexcept = default;

  T Get() {
    DropDeadHeld();
    T item = held_.empty() ? create_() : std::move(held_.back());
    if (held_.empty()) {
      ++countAll_;  // counted only once create has succeeded
    } else {
      held_.pop_back();
    }
    if (onGet_) onGet_(item);
    return item;
  }

  void Release(const T& item) {
    if (collectionCheck_ && std::find(held_.begin(), held_.end(), item) != held_.end()) {
      Debug::LogError(
          "ObjectPool: an object was released that the pool already holds; the release "
          "was ignored. Release each object once per Get.");
      return;
    }
    if (onRelease_) onRelease_(item);
    if (static_cast<int>(held_.size()) < maxSize_) {
      held_.push_back(item);
    } else {
      --countAll_;
      if (onDestroy_) onDestroy_(item);
    }
  }

  // Destroys every held object (onDestroy), leaving the pool empty.
  void Clear() {
    std::vector<T> held;
    held.swap(held_);
    countAll_ -= static_cast<int>(held.size());
    if (onDestroy_) {
      for (const T& item : held) onDestroy_(item);
    }
  }

  // Objects made by this pool and not destroyed by it: active plus held.
  int TotalCount() const { return countAll_; }
  // Handed out by Get and not released yet.
  int ActiveCount() const { return countAll_ - HeldCount(); }
  // Released and waiting in the pool for the next Get.
  int HeldCount() const { return static_cast<int>(held_.size()); }
  int maxSize() const { return maxSize_; }

 private:
  template <class U>
  struct IsRef : std::false_type {};
  template <class U>
  struct IsRef<Ref<U>> : std::true_type {};

  void DropDeadHeld() {
    if constexpr (IsRef<T>::value) {
      auto dead =
          std::remove_if(held_.begin(), held_.end(), [](const T& r) { return !r.IsAlive(); });
      countAll_ -= static_cast<int>(held_.end() - dead);
      held_.erase(dead, held_.end());
    }
  }

  Create create_;
  Action onGet_;
  Action onRelease_;
  Action onDestroy_;
  bool collectionCheck_;
  int maxSize_;
  int countAll_ = 0;
  std::vector<T> held_;  // the inactive objects; Get takes from the back
};

}  // namespace Platform
