// The game state machine as a table: every state with every trigger, for
// both settings of showStartButton, checking the state reached, the events
// published (with the frame they came in, counted from the trigger's frame),
// the analytics sent and the level counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/base/FlowScene.hpp"

using namespace FlowTest;
using Vantorel::Helpers::OnOffSwitch;

namespace {

// Four states and eight triggers give 32 rows, each run with both settings, so 64 scenes are
// built. For each one Reach brings a new scene to the starting state, the journal and analytics
// are emptied, and Apply fires the trigger. StateOf then turns the manager's flags and level
// counter back into a State to compare with the row's Outcome. Reach uses Apply too, so a broken
// Play or finish also stops rows that merely pass through it. The tests after the table cover the
// frame between click and announcement, start-up, and the game-over payload.
enum class State { Ready, Playing, Won, Lost };  // Won / Lost: over, after a success / failure
// The two Finish triggers call FinishLevel on the level actor; the others are pushed as events
// under the text Name gives them.
enum class Trigger {
  Play,
  FinishWon,
  FinishLost,
  Continue,
  Retry,
  SuccessBack,
  FailBack,
  ForceRestart
};

const char* Name(State s) {
  switch (s) {
    case State::Ready:
      return "ready";
    case State::Playing:
      return "playing";
    case State::Won:
      return "over (won)";
    case State::Lost:
      return "over (lost)";
  }
  return "?";
}

// For the button triggers this text is also the event Apply pushes, so changing one changes what
// is tested and not just the trace. The two FinishLevel texts are labels.
const char* Name(Trigger t) {
  switch (t) {
    case Trigger::Play:
      return "BtnClick_Play";
    case Trigger::FinishWon:
      return "FinishLevel won";
    case Trigger::FinishLost:
      return "FinishLevel lost";
    case Trigger::Continue:
      return "BtnClick_Continue";
    case Trigger::Retry:
      return "BtnClick_Retry";
    case Trigger::SuccessBack:
      return "BtnClick_SuccessBackToMenu";
    case Trigger::FailBack:
      return "BtnClick_FailBackToMenu";
    case Trigger::ForceRestart:
      return "BtnClick_ForceRestart";
  }
  return "?";
}

// Both paths go through FlowScene::Trigger, which steps two frames, so a delayed
// "GameStatus_Start" has arrived by the time this returns.
void Apply(FlowScene& scene, Trigger t) {
  switch (t) {
    case Trigger::FinishWon:
      scene.Trigger([](Recorder&) { FlowScene::Finish(true); });
      break;
    case Trigger::FinishLost:
      scene.Trigger([](Recorder&) { FlowScene::Finish(false); });
      break;
    default: {
      // Points to a string literal, so the lambda can hold the bare pointer until the Recorder
      // runs it in the next frame.
      const char* event = Name(t);
      scene.Trigger([event](Recorder& r) { FlowScene::Push(r, event); });
    }
  }
}

// Expects a newly built scene, which is in Ready. Won and Lost are reached through Playing,
// leaving the level counter at 1 and 0 respectively.
void Reach(FlowScene& scene, State s) {
  if (s == State::Ready) return;
  Apply(scene, Trigger::Play);
  if (s == State::Won) Apply(scene, Trigger::FinishWon);
  if (s == State::Lost) Apply(scene, Trigger::FinishLost);
}

struct Outcome {
  State state;
  std::vector<std::string> events;
  std::vector<std::string> analytics;
  int levelCounter;  // GameData.Level afterwards
};

struct Row {
  State from;
  Trigger trigger;
  Outcome on;   // showStartButton On
  Outcome off;  // showStartButton Off
};

// Nothing happens: the state and the counter stay.
Outcome Ignored(State s) {
  // The counter is the one Reach left behind: 1 after the win that leads to Won, 0 for the other
  // three states.
  return {s, {}, {}, s == State::Won ? 1 : 0};
}

// All three come in the trigger's own frame, and the order counts because the lists are compared
// element by element.
const std::vector<std::string> kRestartToReady = {"GameStatus_Restart@0", "GameStatus_Init@0",
                                                  "InitLevel First@0"};
const std::vector<std::string> kRestartToReadyNext = {"GameStatus_Restart@0", "GameStatus_Init@0",
                                                      "InitLevel Second@0"};
// Takes the list by value, so the shared constants stay as they are. The start is announced one
// frame after the restart, hence "@1".
std::vector<std::string> AndStart(std::vector<std::string> events) {
  events.push_back("GameStatus_Start@1");
  return events;
}

std::vector<Row> Table() {
  // Used for Ready and Playing; once the game is over a finish is ignored. The report says level
  // 01 although the counter ends at 1, because it names the level just completed.
  const Outcome wonFromAnywhere = {
      State::Won, {"GameStatus_GameOver won@0"}, {"Complete:Level 01"}, 1};
  // A failure leaves the counter at 0, so a restart from Lost builds "First" again.
  const Outcome lostFromAnywhere = {
      State::Lost, {"GameStatus_GameOver lost@0"}, {"Fail:Level 01"}, 0};
  // No Init or InitLevel here: the level was already built at start-up.
  const Outcome playFromReady = {State::Playing, {"GameStatus_Start@1"}, {"Start:Level 01"}, 0};
  // After a success the counter has advanced: the next level is built and
  // reported as level 2.
  const Outcome nextLevelWaits = {State::Ready, kRestartToReadyNext, {}, 1};
  const Outcome nextLevelPlays = {
      State::Playing, AndStart(kRestartToReadyNext), {"Start:Level 02"}, 1};
  const Outcome sameLevelWaits = {State::Ready, kRestartToReady, {}, 0};
  const Outcome sameLevelPlays = {State::Playing, AndStart(kRestartToReady), {"Start:Level 01"}, 0};

  // Continue and Retry wait in Ready when the start button is on and play at once when it is off;
  // the two back-to-menu events play under both settings. Whether the next or the same level
  // follows depends on the state, not on the event's name: FailBack from Won still moves on to
  // "Second". ForceRestart acts from Playing alone.
  return {
      {State::Ready, Trigger::Play, playFromReady, playFromReady},
      {State::Ready, Trigger::FinishWon, wonFromAnywhere, wonFromAnywhere},
      {State::Ready, Trigger::FinishLost, lostFromAnywhere, lostFromAnywhere},
      {State::Ready, Trigger::Continue, Ignored(State::Ready), Ignored(State::Ready)},
      {State::Ready, Trigger::Retry, Ignored(State::Ready), Ignored(State::Ready)},
      {State::Ready, Trigger::SuccessBack, Ignored(State::Ready), Ignored(State::Ready)},
      {State::Ready, Trigger::FailBack, Ignored(State::Ready), Ignored(State::Ready)},
      {State::Ready, Trigger::ForceRestart, Ignored(State::Ready), Ignored(State::Ready)},

      {State::Playing, Trigger::Play, Ignored(State::Playing), Ignored(State::Playing)},
      {State::Playing, Trigger::FinishWon, wonFromAnywhere, wonFromAnywhere},
      {State::Playing, Trigger::FinishLost, lostFromAnywhere, lostFromAnywhere},
      {State::Playing, Trigger::Continue, Ignored(State::Playing), Ignored(State::Playing)},
      {State::Playing, Trigger::Retry, Ignored(State::Playing), Ignored(State::Playing)},
      {State::Playing, Trigger::SuccessBack, Ignored(State::Playing), Ignored(State::Playing)},
      {State::Playing, Trigger::FailBack, Ignored(State::Playing), Ignored(State::Playing)},
      {State::Playing, Trigger::ForceRestart, sameLevelWaits, sameLevelPlays},

      {State::Won, Trigger::Play, Ignored(State::Won), Ignored(State::Won)},
      {State::Won, Trigger::FinishWon, Ignored(State::Won), Ignored(State::Won)},
      {State::Won, Trigger::FinishLost, Ignored(State::Won), Ignored(State::Won)},
      {State::Won, Trigger::Continue, nextLevelWaits, nextLevelPlays},
      {State::Won, Trigger::Retry, nextLevelWaits, nextLevelPlays},
      {State::Won, Trigger::SuccessBack, nextLevelPlays, nextLevelPlays},
      {State::Won, Trigger::FailBack, nextLevelPlays, nextLevelPlays},
      {State::Won, Trigger::ForceRestart, Ignored(State::Won), Ignored(State::Won)},

      {State::Lost, Trigger::Play, Ignored(State::Lost), Ignored(State::Lost)},
      {State::Lost, Trigger::FinishWon, Ignored(State::Lost), Ignored(State::Lost)},
      {State::Lost, Trigger::FinishLost, Ignored(State::Lost), Ignored(State::Lost)},
      {State::Lost, Trigger::Continue, sameLevelWaits, sameLevelPlays},
      {State::Lost, Trigger::Retry, sameLevelWaits, sameLevelPlays},
      {State::Lost, Trigger::SuccessBack, sameLevelPlays, sameLevelPlays},
      {State::Lost, Trigger::FailBack, sameLevelPlays, sameLevelPlays},
      {State::Lost, Trigger::ForceRestart, Ignored(State::Lost), Ignored(State::Lost)},
  };
}

// Won and Lost have the same flags, so the counter tells them apart. That holds while a scene
// starts at Level 0 and sees at most one completed level; a loss after an earlier win would read
// as Won.
State StateOf(const GameManager& game) {
  if (!game.IsGameStarted()) {
    EXPECT_FALSE(game.IsGameOver()) << "(false, true) never occurs";
    return State::Ready;
  }
  if (!game.IsGameOver()) return State::Playing;
  return game.gameData()->Level > 0 ? State::Won : State::Lost;
}

}  // namespace

TEST(GameManagerStateTest, EveryStateWithEveryTrigger) {
  for (const Row& row : Table()) {
    for (OnOffSwitch setting : {OnOffSwitch::On, OnOffSwitch::Off}) {
      const Outcome& want = setting == OnOffSwitch::On ? row.on : row.off;
      SCOPED_TRACE(std::string(Name(row.from)) + " + " + Name(row.trigger) + ", showStartButton " +
                   (setting == OnOffSwitch::On ? "On" : "Off"));
      FlowScene scene({}, setting);
      Reach(scene, row.from);
      // Stops the whole test if the starting state was not reached, since the checks below would
      // then describe another row.
      ASSERT_EQ(StateOf(*scene.game), row.from);
      // The result is dropped on purpose: this clears the events of start-up and Reach, leaving
      // those of the trigger under test.
      scene.journal.Take();
      scene.analytics.Clear();

      Apply(scene, row.trigger);

      EXPECT_EQ(StateOf(*scene.game), want.state);
      EXPECT_EQ(scene.journal.Take(), want.events);
      EXPECT_EQ(scene.analytics.Summaries(), want.analytics);
      EXPECT_EQ(scene.game->gameData()->Level, want.levelCounter);
    }
  }
}

TEST(GameManagerStateTest, PlayIsReportedAtOnceAndStartsOneFrameLater) {
  FlowScene scene;
  scene.journal.Take();
  // Set by hand instead of through Trigger, which steps two frames and would skip the moment
  // between them that is checked here.
  scene.recorder->pending = [](Recorder& r) { FlowScene::Push(r, "BtnClick_Play"); };
  scene.world.Step();
  // In the click's frame: started, reported, but not yet announced.
  EXPECT_TRUE(scene.game->IsGameStarted());
  EXPECT_FALSE(scene.game->IsGameOver());
  // The last entry is taken because the "Initialize" from start-up is still in the list.
  EXPECT_EQ(scene.analytics.Summaries().back(), "Start:Level 01");
  EXPECT_TRUE(scene.journal.lines.empty());
  scene.world.Step();
  EXPECT_EQ(scene.journal.Take(), std::vector<std::string>{"GameStatus_Start@1"});
}

TEST(GameManagerStateTest, StartUpPublishesInitOnceAndWaitsForPlay) {
  FlowScene scene;
  // No trigger has run, so triggerFrame is still 0 and "@1" is the world's own frame number after
  // its first step.
  EXPECT_EQ(scene.journal.Take(),
            (std::vector<std::string>{"GameStatus_Init@1", "InitLevel First@1"}));
  EXPECT_EQ(scene.analytics.Summaries(), std::vector<std::string>{"Initialize"});
  EXPECT_TRUE(scene.log.Contains("Analytics are not working in debug mode."));
  // Thirty frames without a click show that the game does not start by itself.
  scene.world.StepFrames(30);
  EXPECT_TRUE(scene.journal.lines.empty());
  EXPECT_FALSE(scene.game->IsGameStarted());
}

TEST(GameManagerStateTest, FinishLevelPayloads) {
  // Two elements: the delay reaches the game-over event. One element (the
  // debugging operations): accepted with a delay of 0.
  struct Case {
    std::function<void()> finish;
    bool won;
    float delay;
  };
  const Case cases[] = {
      {[] { LevelManager::Instance()->levelActor->FinishLevel(true, 2.5f); }, true, 2.5f},
      {[] { LevelManager::Instance()->Debug_LevelComplete(); }, true, 0.0f},
      {[] { LevelManager::Instance()->Debug_LevelFailed(); }, false, 0.0f},
  };
  for (const Case& c : cases) {
    // Both start values differ from what the case expects, so an event that does not arrive fails
    // the checks. Declared before the scene, they outlive the Listener that writes to them.
    float seenDelay = -1;
    bool seenWon = !c.won;
    struct Listener : Vantorel::ManagerFramework::Actor<GameManager> {
      float* delay;
      bool* won;
      // The same subscription value is built for both directions, so the Unsubscribe call names
      // the handler that was subscribed.
      void MB_Listen(bool status) override {
        const Subscription<GameManager> s(this, &Listener::Over);
        status ? GameManager::Instance()->Subscribe("GameStatus_GameOver", s)
               : GameManager::Instance()->Unsubscribe("GameStatus_GameOver", s);
      }
      void Over(Arguments& a) {
        *won = a.Get<bool>(0);
        *delay = a.Get<float>(1);
      }
    };
    FlowScene scene([&](Platform::World& w) {
      auto& l = w.CreateGameObject("Listener").AddComponent<Listener>();
      // The pointers have no initial value, so they must be set here, before a game-over event can
      // reach Over.
      l.delay = &seenDelay;
      l.won = &seenWon;
    });
    // Called outside a frame and checked without a step: the game-over event has to be delivered
    // before the call returns. The game is still in Ready, from which a finish is accepted.
    c.finish();
    EXPECT_EQ(seenWon, c.won);
    EXPECT_EQ(seenDelay, c.delay);
    EXPECT_TRUE(scene.game->IsGameOver());
  }
}
