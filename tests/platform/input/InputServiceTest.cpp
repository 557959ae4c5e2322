// The per-frame input state as game code reads it through Input::, fed by
// scripted and queued events: transitions show exactly in their frame, held
// states last until the release, and bad events are repaired with a log line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputService.hpp"
#include "platform/input/ScriptedInputSource.hpp"

using namespace Platform;

namespace {

// What an update callback read in one frame, as a short string:
// "D" went down, "H" held, "U" went up; then the same for key B.
struct FrameRead {
  int frame;
  std::string pointer;
  std::string key;
  Vector2 position;
};

class Reader : public Component {
 public:
  std::vector<FrameRead>* out = nullptr;
  void Update() override {
    auto flags = [](bool d, bool h, bool u) {
      return std::string(d ? "D" : "") + (h ? "H" : "") + (u ? "U" : "");
    };
    out->push_back(
        {Time::frameCount(),
         flags(Input::PointerPressed(), Input::PointerHeld(), Input::PointerReleased()),
         flags(Input::KeyPressed(Key::B), Input::KeyHeld(Key::B), Input::KeyReleased(Key::B)),
         Input::PointerPosition()});
  }
};

class InputServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { world.CreateGameObject("reader").AddComponent<Reader>().out = &reads; }
  InputService& input() { return world.Service<InputService>(); }
  // The reads of frames first..last, pointer flags only.
  std::vector<std::string> PointerFlags() const {
    std::vector<std::string> out;
    for (const auto& r : reads) out.push_back(r.pointer);
    return out;
  }
  std::vector<std::string> KeyFlags() const {
    std::vector<std::string> out;
    for (const auto& r : reads) out.push_back(r.key);
    return out;
  }

  CapturingLogSink log;
  World world;
  std::vector<FrameRead> reads;
};

// The same press, hold and release timed on either clock lands in the same
// frames: frame 3 down, frames 3-5 held, frame 6 up (1/60 s frames, so
// 3/60 s is frame 3 even though the summed clock is a hair off).
TEST_F(InputServiceTest, ScriptedTransitionsShowExactlyInTheirFrame) {
  struct Case {
    InputClock clock;
    double down, keyDown, up, keyUp;
  };
  for (const Case& c : {Case{InputClock::Frames, 3, 4, 6, 5},
                        Case{InputClock::Seconds, 3 / 60.0, 4 / 60.0, 6 / 60.0, 5 / 60.0}}) {
    World fresh;
    std::vector<FrameRead> got;
    fresh.CreateGameObject("reader").AddComponent<Reader>().out = &got;
    InputScript script(c.clock);
    script.Add(c.down, InputEvent::PointerDown({10, 20}));
    script.Add(c.keyDown, InputEvent::KeyDown(Key::B));
    script.Add(c.keyUp, InputEvent::KeyUp(Key::B));
    script.Add(c.up, InputEvent::PointerUp({30, 40}));
    fresh.Service<InputService>().AddSource<ScriptedInputSource>(script);
    fresh.StepFrames(7);

    std::vector<std::string> pointer, key;
    for (const auto& r : got) {
      pointer.push_back(r.pointer);
      key.push_back(r.key);
    }
    EXPECT_EQ(pointer, (std::vector<std::string>{"", "", "DH", "H", "H", "U", ""}))
        << "clock " << static_cast<int>(c.clock);
    EXPECT_EQ(key, (std::vector<std::string>{"", "", "", "DH", "U", "", ""}));
    EXPECT_EQ(got[2].position, Vector2(10, 20));
    EXPECT_EQ(got[6].position, Vector2(30, 40));
  }
}

// A tap shorter than a frame still reads as down and up in that frame (the
// pointer hand starts both animations), and is not held afterwards.
TEST_F(InputServiceTest, PressAndReleaseInOneFrameReadBoth) {
  world.Step();
  input().Queue(InputEvent::PointerDown({5, 5}));
  input().Queue(InputEvent::KeyDown(Key::B));
  input().Queue(InputEvent::KeyUp(Key::B));
  input().Queue(InputEvent::PointerUp({6, 6}));
  world.StepFrames(2);
  EXPECT_EQ(PointerFlags(), (std::vector<std::string>{"", "DU", ""}));
  EXPECT_EQ(KeyFlags(), (std::vector<std::string>{"", "DU", ""}));
  ASSERT_EQ(input().pointerEvents().size(), 0u);  // last frame had none
}

// Sequences that no device should send are made harmless: a second down is
// a move, an up or key-up with nothing held is ignored, a key repeat is no
// new press.
TEST_F(InputServiceTest, InconsistentSequencesAreRepaired) {
  input().Queue(InputEvent::PointerUp({1, 1}));
  input().Queue(InputEvent::KeyUp(Key::B));
  world.Step();
  input().Queue(InputEvent::PointerDown({2, 2}));
  input().Queue(InputEvent::KeyDown(Key::B));
  world.Step();
  input().Queue(InputEvent::PointerDown({3, 3}));
  input().Queue(InputEvent::KeyDown(Key::B));
  world.Step();
  EXPECT_EQ(PointerFlags(), (std::vector<std::string>{"", "DH", "H"}));
  EXPECT_EQ(KeyFlags(), (std::vector<std::string>{"", "DH", "H"}));
  ASSERT_EQ(input().pointerEvents().size(), 1u);
  EXPECT_EQ(input().pointerEvents()[0], InputEvent::PointerMove({3, 3}));
  EXPECT_EQ(reads[0].position, Vector2(1, 1)) << "an ignored up still reports where it was";
}

TEST_F(InputServiceTest, NonFinitePositionKeepsTheLastOneAndSaysSo) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  input().Queue(InputEvent::PointerMove({100, 200}));
  world.Step();
  input().Queue(InputEvent::PointerDown({nan, 5}));
  world.Step();
  input().Queue(InputEvent::PointerUp({7, inf}));
  world.Step();

  EXPECT_EQ(PointerFlags(), (std::vector<std::string>{"", "DH", "U"}));
  for (const auto& r : reads) EXPECT_EQ(r.position, Vector2(100, 200));
  EXPECT_EQ(log.Count(LogType::Warning, "is not a screen position"), 2);
  EXPECT_TRUE(log.Contains("pointer down at (nan, 5.000000)"));
}

TEST_F(InputServiceTest, RecordingReplaysTheSameFrames) {
  input().StartRecording(InputClock::Frames);
  world.Step();
  input().Queue(InputEvent::PointerDown({50, 60}));
  world.Step();
  input().Queue(InputEvent::PointerMove({55, 66}));
  input().Queue(InputEvent::KeyDown(Key::B));
  world.Step();
  input().Queue(InputEvent::PointerUp({55, 66}));
  input().Queue(InputEvent::KeyUp(Key::B));
  input().Queue(InputEvent::KeyUp(Key::B));  // ignored, so not recorded
  world.StepFrames(2);
  InputScript recorded = input().StopRecording();
  ASSERT_EQ(recorded.size(), 5u);
  EXPECT_EQ(recorded.events()[0].at, 2);

  World replay;
  std::vector<FrameRead> again;
  replay.CreateGameObject("reader").AddComponent<Reader>().out = &again;
  replay.Service<InputService>().AddSource<ScriptedInputSource>(recorded);
  replay.StepFrames(5);
  ASSERT_EQ(again.size(), reads.size());
  for (size_t i = 0; i < reads.size(); ++i) {
    EXPECT_EQ(again[i].pointer, reads[i].pointer) << "frame " << i + 1;
    EXPECT_EQ(again[i].key, reads[i].key) << "frame " << i + 1;
    EXPECT_EQ(again[i].position, reads[i].position) << "frame " << i + 1;
  }
}

TEST_F(InputServiceTest, ScriptTakenOnAnotherScreenIsScaled) {
  InputScript script(InputClock::Frames);
  script.SetScreenSize({540, 960});
  script.Add(1, InputEvent::PointerDown({270, 100}));
  auto& source = input().AddSource<ScriptedInputSource>(script);
  source.SetTargetScreenSize({1080, 1920});
  world.Step();
  EXPECT_EQ(reads[0].position, Vector2(540, 200));
  EXPECT_TRUE(source.finished());
}

TEST_F(InputServiceTest, RemovedSourceStopsPlaying) {
  InputScript script(InputClock::Frames);
  script.Add(2, InputEvent::PointerDown({1, 1}));
  auto& source = input().AddSource<ScriptedInputSource>(script);
  world.Step();
  input().RemoveSource(source);
  world.Step();
  EXPECT_EQ(PointerFlags(), (std::vector<std::string>{"", ""}));
}

}  // namespace
