#pragma once
// Which collider pairs are in contact, step to step, and the messages that
// follow (internal to physics/).
//
// Each step the physics world reports every manifold point it finds
// (Touch), then EndStep compares the touched pairs with the pairs in contact
// after the previous step:
//   - a new pair begins (trigger enter, or collision begin) only with a
//     point close enough to count ("begins");
//   - a trigger pair still touched continues (trigger stay) every step;
//   - a trigger pair no longer touched ends (trigger exit);
//   - a collision pair is kept so it begins again only after it parted.
// Forget drops a collider's pairs without any message (collider disabled or
// destroyed). Pairs and events are ordered by pair key, so runs are
// reproducible. In steady state nothing is allocated.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/physics/ContactEvent.hpp"

namespace Platform {

struct ColliderProxy;

class ContactTracker {
 public:
  void BeginStep() {
    touches_.clear();
    samples_.clear();
  }
  // One point between a and b. The sample is seen from a (normal towards a);
  // relativeVelocity is b's velocity minus a's.
  void Touch(ColliderProxy& a, ColliderProxy& b, bool trigger, bool begins,
             const ContactSample& sample, const Vector3& relativeVelocity);
  // Appends this step's messages in pair-key order.
  void EndStep(std::vector<ContactEvent>& events);
  // Drops every pair naming the collider, silently.
  void Forget(ColliderProxy& proxy);

  size_t activePairCount() const { return active_.size(); }

 private:
  struct Pair {
    uint64_t key = 0;
    ColliderProxy* a = nullptr;  // lower id
    ColliderProxy* b = nullptr;
    bool trigger = false;
  };
  // A run of points of one pair, as they came. Its samples stay in samples_
  // (seen from the pair's a) and are boiled down to the deepest few only for
  // a pair that begins: most touched pairs in a pile of pieces were already
  // in contact, and sorting small entries is cheaper than sorting the points.
  struct Touched {
    Pair pair;
    bool begins = false;
    Vector3 relativeVelocity{0, 0, 0};
    uint32_t firstSample = 0;
    uint32_t sampleCount = 0;
  };
  struct Samples {
    int count = 0;
    std::array<ContactSample, Collision::kMaxContacts> points{};
  };

  static void AddSample(Samples& into, const ContactSample& s);
  // The deepest samples of touches_[first, last), one pair's entries.
  Samples SamplesOf(size_t first, size_t last) const;
  void Began(size_t first, size_t last, std::vector<ContactEvent>& events);
  void Continued(const Pair& p, std::vector<ContactEvent>& events);
  void Ended(const Pair& p, std::vector<ContactEvent>& events);
  static ContactEvent EventFor(ContactEvent::Kind kind, const Pair& p);

  std::vector<Touched> touches_;
  std::vector<ContactSample> samples_;  // this step's points, in the order touched
  std::vector<Pair> active_;            // sorted by key
  std::vector<Pair> nextActive_;        // scratch for EndStep, kept for its capacity
};

}  // namespace Platform
