#pragma once
// A World with a capturing log, builders for colliders and bodies, and a
// component that records every contact message it receives as
// "<receiver>:<Kind>:<other collider's object>", one list per fixed step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Collision.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace PhysicsTest {

using namespace Platform;

enum class Body { None, Kinematic, Dynamic };

inline std::vector<std::string>* g_messages = nullptr;

class Recorder : public Component {
 public:
  void OnTriggerBegin(Collider& other) override { Record("Enter", other); }
  void OnTriggerContinue(Collider& other) override { Record("Stay", other); }
  void OnTriggerEnd(Collider& other) override { Record("Exit", other); }
  void OnCollisionBegin(const Collision& c) override {
    Record("Collision", c.collider());
    last = c;
  }
  Collision last;

 private:
  void Record(const char* kind, Collider& other) {
    if (g_messages) g_messages->push_back(name() + ":" + kind + ":" + other.name());
  }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  void SetUp() override { g_messages = &messages; }
  void TearDown() override { g_messages = nullptr; }

  PhysicsWorld& physics() { return PhysicsWorld::Of(world); }

  // An object with a box collider (and a body of that kind) at a position.
  GameObject& Box(const std::string& name, const Vector3& position, const Vector3& size = {1, 1, 1},
                  Body body = Body::None, bool trigger = false) {
    GameObject& go = world.CreateGameObject(name);
    go.transform().SetPosition(position);
    auto& box = go.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    AddBody(go, body);
    return go;
  }

  static void AddBody(GameObject& go, Body body) {
    if (body == Body::None) return;
    go.AddComponent<RigidBody>().SetIsKinematic(body == Body::Kinematic);
  }

  // One frame of exactly one fixed step; returns the messages of that step.
  std::vector<std::string> Step() {
    messages.clear();
    world.Step(0.02f);
    return messages;
  }

  World world;
  CapturingLogSink log;
  std::vector<std::string> messages;
};

using Messages = std::vector<std::string>;

}  // namespace PhysicsTest
