// Bad input to physics: one error line naming the object and the fix, the
// thing is left out (or the call changes nothing), the rest of the world
// steps on unharmed, and fixing the input brings the collider back.
#include <cmath>
#include <functional>

#include "PhysicsFixture.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/Physics.hpp"

namespace PhysicsTest {
namespace {

using BadInputTest = PhysicsFixture;

// Each case runs the same course in its own World: make builds an object physics can't use, five
// steps must yield a single error line, then fix corrects the value through the public setters and
// one more step must bring the same collider back.
TEST_F(BadInputTest, ABadColliderIsReportedOnceLeftOutAndComesBackWhenFixed) {
  const struct {
    const char* what;
    // Returns the base type so that the loop can ask isSimulated() of any shape. It runs after the
    // witness exists and may step the World itself.
    std::function<Collider&(GameObject&)> make;
    std::function<void(GameObject&)> fix;
    const char* expected;  // in the error line, after the object's name
  } cases[] = {
      {"zero-size box",
       [](GameObject& go) -> Collider& {
         auto& b = go.AddComponent<BoxCollider>();
         b.SetSize({0, 1, 1});
         return b;
       },
       [](GameObject& go) {
         go.Get<BoxCollider>()->SetSize({1, 1, 1});
       },
       "size (0, 1, 1) needs every axis greater than 0"},
      {"negative radius",
       [](GameObject& go) -> Collider& {
         auto& s = go.AddComponent<SphereCollider>();
         s.SetRadius(-1);
         return s;
       },
       [](GameObject& go) { go.Get<SphereCollider>()->SetRadius(0.5f); },
       "radius -1 must be greater than 0"},
      {"capsule without a radius",
       [](GameObject& go) -> Collider& {
         auto& c = go.AddComponent<CapsuleCollider>();
         c.SetRadius(0);
         return c;
       },
       [](GameObject& go) { go.Get<CapsuleCollider>()->SetRadius(0.5f); },
       "radius 0 must be greater than 0"},
      {"capsule along no axis",
       [](GameObject& go) -> Collider& {
         auto& c = go.AddComponent<CapsuleCollider>();
         c.SetDirection(5);
         return c;
       },
       [](GameObject& go) { go.Get<CapsuleCollider>()->SetDirection(2); },
       "direction 5 is not an axis"},
      {"mesh without points",
       [](GameObject& go) -> Collider& { return go.AddComponent<MeshCollider>(); },
       [](GameObject& go) {
         go.Get<MeshCollider>()->SetBox({1, 1, 1});
       },
       "has no points"},
      {"position not a number",
       [](GameObject& go) -> Collider& {
         // Only x is set to NaN, yet the expected text shows nan on all three axes.
         go.transform().SetPosition({NAN, 0, 0});
         return go.AddComponent<BoxCollider>();
       },
       [](GameObject& go) {
         go.transform().SetPosition({0, 0, 0});
       },
       "world position (nan, nan, nan) is not a usable number"},
      {"kinematic moved to infinity",
       [](GameObject& go) -> Collider& {
         go.AddComponent<RigidBody>().SetIsKinematic(true);
         auto& box = go.AddComponent<BoxCollider>();
         // This step runs while the position is still finite, so the body is already simulated
         // when it goes bad. The case covers a move to infinity, not a bad start. It also gives
         // the witness a sixth step of falling.
         go.world().Step(0.02f);
         go.transform().SetPosition({0, INFINITY, 0});
         return box;
       },
       [](GameObject& go) {
         go.transform().SetPosition({0, 0, 0});
       },
       "is not a usable number; give its transform finite values"},
  };
  for (const auto& c : cases) {
    World local;
    // A new sink for each case, so the error counts below start from zero.
    CapturingLogSink captured;
    // A witness elsewhere: a box that must keep falling as if nothing happened.
    GameObject& witness = local.CreateGameObject("witness");
    witness.transform().SetPosition({50, 10, 0});
    witness.AddComponent<BoxCollider>();
    witness.AddComponent<RigidBody>();

    GameObject& bad = local.CreateGameObject("bad thing");
    Collider& collider = c.make(bad);
    local.StepFrames(5, 0.02f);

    // Five steps with the same bad value must give one line, not five. ASSERT rather than EXPECT,
    // because front() on the next line needs at least one entry.
    ASSERT_EQ(captured.Count(LogType::Error), 1) << c.what;
    const std::string& line = captured.entries.front().message;
    EXPECT_NE(line.find("Collider on 'bad thing': "), std::string::npos) << line;
    EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    EXPECT_NE(line.find("left out of physics"), std::string::npos) << line;
    EXPECT_FALSE(collider.isSimulated()) << c.what;
    // With speed updated before position, n steps fall g * dt * dt * n * (n + 1) / 2, about 0.059
    // m for five. The formula adds one more 0.004 m, giving about 9.937. The tolerance of 0.05
    // also admits the sixth step of the kinematic case (about 9.918), but not a witness still
    // hanging at 10.
    EXPECT_NEAR(witness.transform().position().y,
                10 - 9.81f * 0.02f * 0.02f * 5 * 6 / 2 - 9.81f * 0.0004f, 0.05f)
        << c.what;
    EXPECT_TRUE(std::isfinite(witness.transform().position().y)) << c.what;

    c.fix(bad);
    local.Step(0.02f);
    EXPECT_TRUE(collider.isSimulated()) << c.what;
    // The query at the origin can only find the repaired object, since the witness is 50 m away.
    // This shows the collider is back in the queries and not just flagged as simulated.
    EXPECT_EQ(PhysicsWorld::Of(local).OverlapSphere({0, 0, 0}, 0.1f).size(), 1u) << c.what;
    // Still the one line from before: the repair itself must not log another error.
    EXPECT_EQ(captured.Count(LogType::Error), 1) << c.what;
  }
}

// Six bad calls give six errors. Three carry "Nothing was changed" (velocity, angular velocity,
// force) and two name the mass that stays; the NaN drag is counted only in the total.
TEST_F(BadInputTest, BadBodyValuesAreRefusedAndChangeNothing) {
  GameObject& box = Box("crate", {0, 10, 0}, {1, 1, 1}, Body::Dynamic);
  auto& body = *box.Get<RigidBody>();
  // One step of gravity gives the body a velocity other than zero, so the comparison below would
  // notice a refused call that reset it.
  Step();
  const Vector3 velocity = body.velocity();

  body.SetVelocity({NAN, 0, 0});
  body.SetAngularVelocity({0, INFINITY, 0});
  body.AddForce({0, -INFINITY, 0}, ForceKind::Impulse);
  body.SetMass(0);
  body.SetMass(-2);
  body.SetDrag(NAN);
  EXPECT_EQ(log.Count(LogType::Error, "RigidBody on 'crate'"), 6);
  EXPECT_EQ(log.Count(LogType::Error, "Nothing was changed"), 3);
  EXPECT_EQ(log.Count(LogType::Error, "the mass stays 1"), 2);
  // Exact equality is right here because no step runs between the two readings.
  EXPECT_EQ(body.velocity(), velocity);
  EXPECT_EQ(body.mass(), 1);

  // A teleport to nowhere is refused: the body falls on from where it was.
  box.transform().SetPosition({NAN, NAN, NAN});
  Step();
  EXPECT_EQ(log.Count(LogType::Error, "RigidBody on 'crate': its world position (nan, nan, nan)"),
            1);
  // NaN compares false with everything, so this fails both when the body stopped falling and when
  // the bad position got through.
  EXPECT_LT(box.transform().position().y, 10);
  EXPECT_TRUE(std::isfinite(box.transform().position().x));
}

}  // namespace
}  // namespace PhysicsTest
