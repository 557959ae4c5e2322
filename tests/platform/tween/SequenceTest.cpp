// Sequences: where append, join, insert, intervals and callbacks land on the
// timeline; nested tweens starting when reached; loops; ownership.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.hpp"

using namespace Platform;
using TweenTesting::Near;

namespace {

class SequenceTest : public TweenTesting::TweenFixture {
 protected:
  // Records which callback fired in which frame.
  std::function<void()> Record(std::string name) {
    return [this, name] { fired.push_back(name + "@" + std::to_string(world.time().frameCount)); };
  }
  std::vector<std::string> fired;
};

TEST_F(SequenceTest, TimelinePlacesEachPartAndFiresCallbacksOnTime) {
  Transform& a = MakeTransform("a");
  Transform& b = MakeTransform("b");
  Sequence seq = engine.NewSequence();
  seq.Append(engine.LocalMove(a, {1, 0, 0}, 1.0f).WithEase(Ease::Linear))  // 0 .. 1
      .Join(engine.Scale(b, Vector3(2.0f), 0.5f).WithEase(Ease::Linear))   // 0 .. 0.5
      .Wait(0.5f)                                                          // 1 .. 1.5
      .Call(Record("appended"))                                            // 1.5
      .CallAt(0.25f, Record("inserted"))                                   // 0.25
      // Reads its start when reached, so it goes on from where the first move left a.
      .Insert(2.0f, engine.LocalMove(a, {1, 2, 0}, 0.5f).WithEase(Ease::Linear))  // 2 .. 2.5
      .Then(Record("complete"));
  EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

  const float dt = 0.05f;  // frame n plays the timeline to n * 0.05 s
  Run(0.5f, dt);
  EXPECT_TRUE(Near(a.localPosition(), {0.5f, 0, 0}));
  EXPECT_TRUE(Near(b.localScale(), Vector3(2.0f)));
  Run(1.25f, dt);  // 1.75: inside the interval, nothing moves
  EXPECT_TRUE(Near(a.localPosition(), {1, 0, 0}));
  Run(0.5f, dt);  // 2.25
  EXPECT_TRUE(Near(a.localPosition(), {1, 1, 0}));
  Run(0.5f, dt);
  EXPECT_TRUE(Near(a.localPosition(), {1, 2, 0}));
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(fired, (std::vector<std::string>{"inserted@5", "appended@30", "complete@50"}));
  EXPECT_EQ(Errors(), 0);
}

// The press animation of a button (up, then down), played three times.
TEST_F(SequenceTest, RestartLoopsReplayTheTimelineAndItsCallbacks) {
  Transform& button = MakeTransform("button");
  int callbacks = 0, completions = 0;
  float peak = 0;
  engine.NewSequence()
      .Append(engine.Scale(button, Vector3(1.1f), 0.1f).WithEase(Ease::Linear))
      .Append(engine.Scale(button, Vector3(1.0f), 0.1f).WithEase(Ease::Linear))
      .CallAt(0.1f, [&] { ++callbacks; })
      .Loop(3)
      .EachStep([&] { peak = std::max(peak, button.localScale().x); })
      .Then([&] { ++completions; });
  Run(0.55f, 0.01f);
  EXPECT_NEAR(button.localScale().x, 1.05f, 1e-4f);  // third loop, on its way down
  EXPECT_EQ(callbacks, 3);
  Run(0.05f, 0.01f);
  EXPECT_NEAR(button.localScale().x, 1.0f, 1e-5f);
  EXPECT_NEAR(peak, 1.1f, 1e-4f);
  EXPECT_EQ(callbacks, 3);
  EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBack) {
  Transform& t = MakeTransform("t");
  int callbacks = 0;
  Sequence seq = engine.NewSequence()
                     .Append(engine.MoveAxis(t, 0, 1.0f, 1.0f, true).WithEase(Ease::Linear))
                     .CallAt(0.5f, [&] { ++callbacks; })
                     .Loop(2, LoopType::Yoyo);
  Run(1.25f, 0.05f);
  EXPECT_NEAR(t.localPosition().x, 0.75f, 1e-4f);
  Run(0.75f, 0.05f);
  EXPECT_NEAR(t.localPosition().x, 0.0f, 1e-5f);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(callbacks, 1);  // callbacks fire on forward passes only
}

// A collected building piece: 1.3 s after collection (a delayed call) a
// sequence shrinks it (a tween started from a callback), flies it to the
// origin, waits 0.2 s and destroys it, 2.7 s after collection.
TEST_F(SequenceTest, ACollectedPieceIsGoneAfterItsSequence) {
  GameObject* piece = &world.CreateGameObject("piece");
  piece->transform().SetPosition({3, 1, 2});
  Ref<GameObject> ref(piece);
  engine.After(1.3f, [piece, this] {
    Transform* t = &piece->transform();
    engine.NewSequence()
        .Call([t, this] { engine.Scale(t, Vector3(0.0f), 1.0f); })
        .Append(engine.Move(t, {0, 0, 0}, 1.2f))
        .Wait(0.2f)
        .Then([piece, this] { world.Destroy(*piece); });
  });
  int goneAt = -1;
  for (int frame = 1; frame <= 200 && goneAt < 0; ++frame) {
    world.Step(1.0f / 60.0f);
    if (!ref) goneAt = frame;
  }
  EXPECT_EQ(goneAt, 162);  // 2.7 s of 1/60 s frames
  EXPECT_EQ(Errors(), 0);
}

TEST_F(SequenceTest, TheSequenceOwnsItsTweens) {
  Transform& t = MakeTransform("t");
  Tween move = engine.LocalMove(t, {1, 0, 0}, 1.0f);
  Sequence seq = engine.NewSequence().Append(move);
  EXPECT_EQ(engine.ActiveCount(), 1);  // only the sequence runs on its own

  move.Kill();  // refused: it belongs to the sequence
  EXPECT_EQ(log.Count(LogType::Warning, "belongs to a sequence"), 1);
  Run(0.5f);
  EXPECT_TRUE(move.IsActive());
  EXPECT_GT(t.localPosition().x, 0.5f);

  // A started sequence cannot change.
  seq.Append(move);
  seq.Call([] {});
  EXPECT_EQ(log.Count(LogType::Warning, "Nothing was added"), 2);

  const Vector3 stopped = t.localPosition();
  seq.Kill();
  EXPECT_FALSE(move.IsActive());
  Run(0.5f);
  EXPECT_TRUE(Near(t.localPosition(), stopped));
}

TEST_F(SequenceTest, SequencesNest) {
  Transform& t = MakeTransform("t");
  int inner = 0;
  Sequence press = engine.NewSequence()
                       .Append(engine.MoveAxis(t, 1, 1.0f, 0.5f, true).WithEase(Ease::Linear))
                       .Call([&] { ++inner; });
  engine.NewSequence().Wait(0.5f).Append(press).Append(
      engine.MoveAxis(t, 1, 0.0f, 0.5f, true).WithEase(Ease::Linear));
  Run(0.75f, 0.05f);
  EXPECT_NEAR(t.localPosition().y, 0.5f, 1e-4f);
  Run(0.5f, 0.05f);  // 1.25
  EXPECT_NEAR(t.localPosition().y, 0.5f, 1e-4f);
  EXPECT_EQ(inner, 1);
}

}  // namespace
