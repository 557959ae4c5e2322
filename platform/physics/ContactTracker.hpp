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
#include <cstdint>
#include <vector>

#include "platform/physics/ContactEvent.hpp"

namespace Platform {

struct ColliderProxy;

class ContactTracker {
 public:
  void BeginStep() { touches_.clear(); }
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
  struct Touched {
    Pair pair;
    bool begins = false;
    Vector3 relativeVelocity{0, 0, 0};
    int sampleCount = 0;
    std::array<ContactSample, Collision::kMaxContacts> samples{};
  };

  static void AddSample(Touched& into, const ContactSample& s);
  void Began(const Touched& t, std::vector<ContactEvent>& events);
  void Continued(const Pair& p, std::vector<ContactEvent>& events);
  void Ended(const Pair& p, std::vector<ContactEvent>& events);
  static ContactEvent EventFor(ContactEvent::Kind kind, const Pair& p);

  std::vector<Touched> touches_;
  std::vector<Pair> active_;      // sorted by key
  std::vector<Pair> nextActive_;  // scratch for EndStep, kept for its capacity
};

}  // namespace Platform
