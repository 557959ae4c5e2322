/*
 * Turns one step's contact points into begin, stay and end messages by merging two lists in
 * pair-key order: touches_, filled by Touch and sorted in EndStep, and active_, the pairs carried
 * over from the step before. BeginStep has to empty the touches first, then come the Touch calls,
 * then EndStep. A pair in active_ counts once in the activePairs of both its colliders, and Began,
 * Ended and Forget keep those counts in step with the list.
 */
#include "platform/physics/ContactTracker.hpp"

#include <algorithm>

#include "platform/physics/Collider.hpp"
#include "platform/physics/ColliderProxy.hpp"

namespace Platform {

void ContactTracker::Touch(ColliderProxy& a, ColliderProxy& b, bool trigger, bool begins,
                           const ContactSample& sample, const Vector3& relativeVelocity) {
  // The lower id goes into the upper half of the key, so a pair has one key whichever way round it
  // is reported: ids 7 and 3 give (3 << 32) | 7 both times. Swapping the sides also means negating
  // the velocity and the normal below.
  const bool swap = b.id < a.id;
  ColliderProxy& low = swap ? b : a;
  ColliderProxy& high = swap ? a : b;
  const uint64_t key = (uint64_t(low.id) << 32) | high.id;
  // The points of one manifold come one after the other: they make one entry.
  if (touches_.empty() || touches_.back().pair.key != key) {
    touches_.emplace_back();
    Touched& t = touches_.back();
    t.pair = {key, &low, &high, trigger};
    t.relativeVelocity = swap ? -relativeVelocity : relativeVelocity;
    t.firstSample = static_cast<uint32_t>(samples_.size());
  }
  Touched& t = touches_.back();
  // One point close enough to count is enough for the whole run.
  t.begins = t.begins || begins;
  if (trigger) return;  // trigger messages carry no contact points
  ContactSample& s = samples_.emplace_back(sample);
  if (swap) s.normal = -s.normal;
  ++t.sampleCount;
}

void ContactTracker::AddSample(Samples& into, const ContactSample& s) {
  if (into.count < Collision::kMaxContacts) {
    into.points[static_cast<size_t>(into.count++)] = s;
    return;
  }
  // Keep the deepest points.
  auto shallowest = std::max_element(
      into.points.begin(), into.points.end(),
      [](const ContactSample& x, const ContactSample& y) { return x.separation < y.separation; });
  // With 0.01, -0.02, -0.03 and -0.01 kept, a new -0.05 replaces 0.01. A tie with the shallowest
  // leaves the kept points as they are.
  if (s.separation < shallowest->separation) *shallowest = s;
}

// Each entry keeps its own deepest points first, in the order they came;
// then the first entry takes in the others' in turn.
ContactTracker::Samples ContactTracker::SamplesOf(size_t first, size_t last) const {
  auto own = [&](const Touched& t) {
    Samples kept;
    for (uint32_t k = 0; k < t.sampleCount; ++k) AddSample(kept, samples_[t.firstSample + k]);
    return kept;
  };
  Samples into = own(touches_[first]);
  for (size_t i = first + 1; i < last; ++i) {
    const Samples more = own(touches_[i]);
    for (int k = 0; k < more.count; ++k) AddSample(into, more.points[static_cast<size_t>(k)]);
  }
  return into;
}

void ContactTracker::EndStep(std::vector<ContactEvent>& events) {
  std::sort(touches_.begin(), touches_.end(),
            [](const Touched& x, const Touched& y) { return x.pair.key < y.pair.key; });
  // The entries of one pair (a compound body's pair has one manifold per
  // child) now sit together: [i, next) is one pair, named by its first entry.
  nextActive_.clear();
  size_t i = 0;
  size_t j = 0;
  // Both lists ascend by key, so the smaller front key decides. Touched keys 2, 5 against active
  // keys 5, 9 give: 2 began, 5 continued, 9 ended.
  while (i < touches_.size() || j < active_.size()) {
    size_t next = i;
    if (i < touches_.size()) {
      while (next < touches_.size() && touches_[next].pair.key == touches_[i].pair.key) ++next;
    }
    if (j == active_.size() || (i < touches_.size() && touches_[i].pair.key < active_[j].key)) {
      Began(i, next, events);
      i = next;
    } else if (i == touches_.size() || active_[j].key < touches_[i].pair.key) {
      Ended(active_[j++], events);
    } else {
      Continued(active_[j], events);
      i = next;
      ++j;
    }
  }
  active_.swap(nextActive_);
}

void ContactTracker::Began(size_t first, size_t last, std::vector<ContactEvent>& events) {
  bool begins = false;
  for (size_t i = first; i < last; ++i) begins = begins || touches_[i].begins;
  // A pair touched only by points too far apart is not made active, so it can still begin in a
  // later step.
  if (!begins) return;
  const Touched& t = touches_[first];
  nextActive_.push_back(t.pair);
  t.pair.a->activePairs++;
  t.pair.b->activePairs++;
  ContactEvent e = EventFor(
      t.pair.trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter,
      t.pair);
  if (!t.pair.trigger) {
    const Samples kept = SamplesOf(first, last);
    e.relativeVelocity = t.relativeVelocity;
    e.sampleCount = kept.count;
    e.samples = kept.points;
  }
  events.push_back(e);
}

void ContactTracker::Continued(const Pair& p, std::vector<ContactEvent>& events) {
  // The begins flag is not looked at here: a pair that has begun stays active for as long as any
  // point of it is reported. The activePairs counts already include it.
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
  // The count spares a collider without contacts the scan of the whole list. Erasing keeps the
  // remaining pairs in order, which the merge in EndStep relies on.
  if (proxy.activePairs == 0) return;
  std::erase_if(active_, [&](const Pair& p) {
    if (p.a != &proxy && p.b != &proxy) return false;
    p.a->activePairs--;
    p.b->activePairs--;
    return true;
  });
}

}  // namespace Platform
