#include "platform/physics/ContactTracker.hpp"

#include <algorithm>

#include "platform/physics/Collider.hpp"
#include "platform/physics/ColliderProxy.hpp"

namespace Platform {

void ContactTracker::Touch(ColliderProxy& a, ColliderProxy& b, bool trigger, bool begins,
                           const ContactSample& sample, const Vector3& relativeVelocity) {
  const bool swap = b.id < a.id;
  ColliderProxy& low = swap ? b : a;
  ColliderProxy& high = swap ? a : b;
  const uint64_t key = (uint64_t(low.id) << 32) | high.id;
  // The points of one manifold come one after the other: fold them here.
  if (touches_.empty() || touches_.back().pair.key != key) {
    touches_.emplace_back();
    Touched& t = touches_.back();
    t.pair = {key, &low, &high, trigger};
    t.relativeVelocity = swap ? -relativeVelocity : relativeVelocity;
  }
  Touched& t = touches_.back();
  t.begins = t.begins || begins;
  if (trigger) return;  // trigger messages carry no contact points
  ContactSample s = sample;
  if (swap) s.normal = -s.normal;
  AddSample(t, s);
}

void ContactTracker::AddSample(Touched& into, const ContactSample& s) {
  if (into.sampleCount < Collision::kMaxContacts) {
    into.samples[static_cast<size_t>(into.sampleCount++)] = s;
    return;
  }
  // Keep the deepest points.
  auto shallowest = std::max_element(
      into.samples.begin(), into.samples.end(),
      [](const ContactSample& x, const ContactSample& y) { return x.separation < y.separation; });
  if (s.separation < shallowest->separation) *shallowest = s;
}

void ContactTracker::EndStep(std::vector<ContactEvent>& events) {
  std::sort(touches_.begin(), touches_.end(),
            [](const Touched& x, const Touched& y) { return x.pair.key < y.pair.key; });
  // Fold the entries of one pair (a compound body's pair has one manifold
  // per child) into its first.
  size_t unique = 0;
  for (size_t i = 0; i < touches_.size(); ++i) {
    if (unique > 0 && touches_[unique - 1].pair.key == touches_[i].pair.key) {
      Touched& into = touches_[unique - 1];
      into.begins = into.begins || touches_[i].begins;
      for (int k = 0; k < touches_[i].sampleCount; ++k)
        AddSample(into, touches_[i].samples[static_cast<size_t>(k)]);
    } else if (unique != i) {
      touches_[unique++] = touches_[i];
    } else {
      ++unique;
    }
  }
  touches_.resize(unique);

  nextActive_.clear();
  size_t i = 0;
  size_t j = 0;
  while (i < touches_.size() || j < active_.size()) {
    if (j == active_.size() || (i < touches_.size() && touches_[i].pair.key < active_[j].key)) {
      Began(touches_[i++], events);
    } else if (i == touches_.size() || active_[j].key < touches_[i].pair.key) {
      Ended(active_[j++], events);
    } else {
      Continued(active_[j], events);
      ++i;
      ++j;
    }
  }
  active_.swap(nextActive_);
}

void ContactTracker::Began(const Touched& t, std::vector<ContactEvent>& events) {
  if (!t.begins) return;
  nextActive_.push_back(t.pair);
  t.pair.a->activePairs++;
  t.pair.b->activePairs++;
  ContactEvent e = EventFor(
      t.pair.trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter,
      t.pair);
  if (!t.pair.trigger) {
    e.relativeVelocity = t.relativeVelocity;
    e.sampleCount = t.sampleCount;
    e.samples = t.samples;
  }
  events.push_back(e);
}

void ContactTracker::Continued(const Pair& p, std::vector<ContactEvent>& events) {
  nextActive_.push_back(p);
  if (p.trigger) events.push_back(EventFor(ContactEvent::Kind::TriggerStay, p));
}

void ContactTracker::Ended(const Pair& p, std::vector<ContactEvent>& events) {
  p.a->activePairs--;
  p.b->activePairs--;
  if (p.trigger) events.push_back(EventFor(ContactEvent::Kind::TriggerExit, p));
}

ContactEvent ContactTracker::EventFor(ContactEvent::Kind kind, const Pair& p) {
  ContactEvent e;
  e.kind = kind;
  e.a = p.a->collider;
  e.b = p.b->collider;
  e.idA = p.a->id;
  e.idB = p.b->id;
  return e;
}

void ContactTracker::Forget(ColliderProxy& proxy) {
  if (proxy.activePairs == 0) return;
  std::erase_if(active_, [&](const Pair& p) {
    if (p.a != &proxy && p.b != &proxy) return false;
    p.a->activePairs--;
    p.b->activePairs--;
    return true;
  });
}

}  // namespace Platform
