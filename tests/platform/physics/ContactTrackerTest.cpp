// The contact tracker on its own: the points of one step in, the messages
// out. A pair's points may come in several runs (a compound child's
// manifold, a predictive manifold of continuous collision beside the normal
// one), interleaved with other pairs; the collision begin must carry the
// deepest points of all of them, seen from the pair's lower id.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/physics/ColliderProxy.hpp"
#include "platform/physics/ContactTracker.hpp"

namespace {

using namespace Platform;

ContactSample Point(float separation, float x) {
  ContactSample s;
  s.point = {x, 0, 0};
  s.normal = {0, 1, 0};
  s.separation = separation;
  return s;
}

struct Trio {
  Trio() {
    low.id = 1;
    mid.id = 2;
    high.id = 3;
  }
  ColliderProxy low, mid, high;
};

TEST(ContactTrackerTest, ABeginCarriesTheDeepestPointsOfEveryRunOfItsPair) {
  Trio p;
  ContactTracker tracker;
  std::vector<ContactEvent> events;
  tracker.BeginStep();
  // Pair (low, high) in two runs with (low, mid) between them; the second
  // run names the pair the other way round, holds the deepest points and is
  // the one close enough to begin.
  const Vector3 hit{0, -2, 0};  // high's velocity minus low's
  for (float s : {0.005f, 0.004f, 0.003f})
    tracker.Touch(p.low, p.high, false, false, Point(s, 1), hit);
  tracker.Touch(p.low, p.mid, false, true, Point(0.0f, 9), {});
  for (float s : {-0.02f, 0.002f, -0.01f})
    tracker.Touch(p.high, p.low, false, true, Point(s, 2), -hit);
  tracker.EndStep(events);

  ASSERT_EQ(events.size(), 2u);  // in pair-key order: (1, 2) then (1, 3)
  EXPECT_EQ(events[0].idB, 2u);
  const ContactEvent& e = events[1];
  EXPECT_EQ(e.kind, ContactEvent::Kind::CollisionEnter);
  EXPECT_EQ(e.idA, 1u);
  EXPECT_EQ(e.idB, 3u);
  EXPECT_EQ(e.relativeVelocity, hit);
  ASSERT_EQ(e.sampleCount, Collision::kMaxContacts);
  std::vector<float> kept;
  for (int i = 0; i < e.sampleCount; ++i) {
    const ContactSample& s = e.samples[static_cast<size_t>(i)];
    kept.push_back(s.separation);
    // Points of the reversed run are turned to face the pair's a.
    EXPECT_EQ(s.normal.y, s.point.x == 2 ? -1.0f : 1.0f) << s.separation;
  }
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<float>{-0.02f, -0.01f, 0.002f, 0.003f}));
}

TEST(ContactTrackerTest, APairBeginsOnceWhileTouchedAndAgainAfterItParted) {
  Trio p;
  ContactTracker tracker;
  const struct {
    bool touched;
    bool close;  // a point near enough to begin
    size_t events;
    size_t activePairs;
  } steps[] = {
      {true, false, 0, 0},   // near but not close enough: nothing yet
      {true, true, 1, 1},    // begins
      {true, true, 0, 1},    // still in contact: no message
      {true, false, 0, 1},   // a point kept farther away still counts
      {false, false, 0, 0},  // parted, silently
      {true, true, 1, 1},    // begins again
  };
  int n = 0;
  for (const auto& step : steps) {
    std::vector<ContactEvent> events;
    tracker.BeginStep();
    if (step.touched) tracker.Touch(p.mid, p.low, false, step.close, Point(0, 0), {});
    tracker.EndStep(events);
    EXPECT_EQ(events.size(), step.events) << "step " << n;
    EXPECT_EQ(tracker.activePairCount(), step.activePairs) << "step " << n;
    ++n;
  }
  EXPECT_EQ(p.low.activePairs, 1);
  tracker.Forget(p.low);
  EXPECT_EQ(tracker.activePairCount(), 0u);
  EXPECT_EQ(p.mid.activePairs, 0);
}

}  // namespace
