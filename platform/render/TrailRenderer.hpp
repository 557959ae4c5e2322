#pragma once
// TrailRenderer: a ribbon left behind by a moving object (a sold brick in
// flight).
//
// Each late update (after game movement) the trail drops its points older
// than `time` seconds and, while emitting, adds the object's position once it
// has moved at least minVertexDistance from the newest point. The renderer
// draws the points from newest to oldest, closing the ribbon at the object's
// position while emitting; width and colour run from start (newest) to end
// (oldest). Ages are scaled game time. Switching emitting off keeps the
// points, which fade away as they age. Disabling or deactivating clears the
// trail, so a pooled object that comes back elsewhere draws no streak across
// the city.
#include <deque>
#include <memory>

#include "platform/camera/Color.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace Platform {

class Material;

class TrailRenderer final : public Component {
 public:
  static constexpr ExecutionOrder executionOrder{20000};

  struct Point {
    Vector3 position;
    double time;  // scaled game seconds when it was laid
  };

  bool emitting() const { return emitting_; }
  void SetEmitting(bool on) { emitting_ = on; }
  // Seconds a point lives.
  float time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  // World units the object moves before a new point is laid.
  float minVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float distance) { minVertexDistance_ = distance; }

  float startWidth() const { return startWidth_; }
  float endWidth() const { return endWidth_; }
  void SetWidth(float start, float end) {
    startWidth_ = start;
    endWidth_ = end;
  }
  float widthMultiplier() const { return widthMultiplier_; }
  void SetWidthMultiplier(float k) { widthMultiplier_ = k; }
  const Color& startColor() const { return startColor_; }
  const Color& endColor() const { return endColor_; }
  void SetColors(const Color& start, const Color& end) {
    startColor_ = start;
    endColor_ = end;
  }
  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

  // Oldest first.
  const std::deque<Point>& points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int index) const { return points_.at(static_cast<size_t>(index)).position; }
  // Along the trail, 0 = newest, 1 = oldest.
  float WidthAt(float fraction) const;
  Color ColorAt(float fraction) const;
  void Clear() { points_.clear(); }

  // Ages and extends the trail to the given game time (what LateUpdate does).
  void Sample(double now);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  friend class RenderRegistry;
  bool emitting_ = true;
  float time_ = 5.0f;
  float minVertexDistance_ = 0.1f;
  float startWidth_ = 1.0f;
  float endWidth_ = 1.0f;
  float widthMultiplier_ = 1.0f;
  Color startColor_ = Color::white();
  Color endColor_ = Color::white();
  std::shared_ptr<Material> material_;
  std::deque<Point> points_;
  int registryIndex_ = -1;
};

}  // namespace Platform
