/*
 * Runs once per frame, testing each watched building's box against sight lines from the main
 * camera to the funnel and swapping materials when the answer changes. Watch has to come before
 * the first LateUpdate, because the search for buildings picks out the drawn parts by comparing
 * their materials with the pairs it stored. Calling it again drops the list, and the next
 * LateUpdate searches anew.
 */
#include "content/templates/BuildingFade.hpp"

#include <algorithm>
#include <cmath>

#include "content/templates/CityMaterials.hpp"
#include "game/city/Building.hpp"
#include "game/tornado/PlayerActor.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/MeshView.hpp"

namespace Content {

namespace {

// Does the segment from a to b pass through the box [min, max]? (Slabs:
// the part of the segment inside each pair of planes, intersected.)
bool SegmentHitsBox(const Platform::Vector3& a, const Platform::Vector3& b,
                    const Platform::Vector3& min, const Platform::Vector3& max) {
  // Both are fractions of the segment, and starting at 0 and 1 keeps hits beyond its ends out. If
  // x runs from 0 to 10 and the box spans 4 to 6, the range becomes 0.4 to 0.6; a y range of 0.7
  // to 0.9 then leaves nothing in common, so it misses.
  float enter = 0, leave = 1;
  for (int k = 0; k < 3; ++k) {
    const float d = b[k] - a[k];
    // Nearly parallel to this pair of planes: dividing by d would be useless, and the start point
    // alone tells whether the segment lies between them.
    if (std::abs(d) < 1e-6f) {
      if (a[k] < min[k] || a[k] > max[k]) return false;
      continue;
    }
    float t0 = (min[k] - a[k]) / d, t1 = (max[k] - a[k]) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// Sight lines end at these shares of the funnel's height.
constexpr float kSightHeights[] = {0.15f, 0.5f, 0.85f};

}  // namespace

void BuildingFade::Watch(const CityMaterials& looks) {
  fades_.clear();
  for (const CityMaterials::Fade& f : looks.fades) fades_.emplace_back(f.solid, f.faded);
  watched_.clear();
  found_ = false;
}

bool BuildingFade::IsFaded(const Game::Actors::Building& building) const {
  for (const Watched& w : watched_) {
    if (w.building.Get() == &building) return w.faded;
  }
  return false;
}

// The level's buildings are all built when its tornado first updates.
void BuildingFade::FindBuildings() {
  // Set even if nothing is found, so the search is not repeated every frame; buildings added later
  // stay unwatched until Watch is called again.
  found_ = true;
  for (Game::Actors::Building* b : world().FindAll<Game::Actors::Building>()) {
    const auto* box = b->Get<Platform::BoxCollider>();
    if (!box) continue;
    Watched w;
    w.building = *b;
    // Only position and offset are used, and only once, so the box is right for buildings that are
    // neither turned nor scaled and do not move.
    const Platform::Vector3 centre = b->transform().position() + box->center();
    w.min = centre - box->size() * 0.5f;
    w.max = centre + box->size() * 0.5f;
    // Inactive children count too: the pieces start hidden and must already match if the building
    // breaks while faded.
    for (Platform::MeshView* view : b->gameObject().FindAllInChildren<Platform::MeshView>(true)) {
      for (const auto& [solid, faded] : fades_) {
        if (view->material() == solid) {
          w.drawn.push_back({*view, solid, faded});
          break;
        }
      }
    }
    watched_.push_back(std::move(w));
  }
}

bool BuildingFade::Hides(const Watched& w, const Platform::Vector3& eye,
                         const Platform::Vector3& foot, float height) const {
  for (float share : kSightHeights) {
    const Platform::Vector3 target = foot + Platform::Vector3(0, height * share, 0);
    const Platform::Vector3 line = target - eye;
    const float length = glm::length(line);
    // Also keeps the division below from meeting a zero length and the factor from turning
    // negative. From 30 units away, the line is cut to 27.5.
    if (length <= kNearTornado) continue;
    const Platform::Vector3 end = eye + line * ((length - kNearTornado) / length);
    if (SegmentHitsBox(eye, end, w.min, w.max)) return true;
  }
  return false;
}

void BuildingFade::Apply(Watched& w, bool faded) {
  w.faded = faded;
  for (const Drawn& d : w.drawn) {
    if (d.view) d.view->SetMaterial(faded ? d.faded : d.solid);
  }
}

void BuildingFade::LateUpdate() {
  if (!found_) FindBuildings();
  const Platform::Camera* camera = Platform::Camera::MainOf(world());
  if (!camera) return;
  const Platform::Vector3 eye = camera->transform().position();
  const Platform::Vector3 foot = transform().position();
  float scale = 1;
  if (const auto* player = Get<Game::Actors::PlayerActor>(); player && player->playerVisual)
    scale = std::abs(player->playerVisual->localScale().y);
  const float height = kFunnelHeight * scale;
  const float dt = Platform::Time::deltaTime();
  for (Watched& w : watched_) {
    if (!w.building) continue;
    // A destroyed building's pieces are falling or lying about: they hide
    // nothing for long, and leave as they are collected.
    const bool hides = !w.building->isReleased && Hides(w, eye, foot, height);
    // Any frame that hides the funnel restarts the count. With frames of 0.1 s, a faded building
    // turns solid on the third clear one, at 0.3 s; fading has no such delay.
    w.clearFor = hides ? 0 : w.clearFor + dt;
    if (hides && !w.faded) Apply(w, true);
    if (!hides && w.faded && w.clearFor >= kHoldSeconds) Apply(w, false);
  }
}

}  // namespace Content
