// The lesson's hints, in the real game on a city of the test's own: each
// card at its moment, one at a time, the hand with the steering card, and
// nothing on a level that is not a tutorial.
#include <gtest/gtest.h>

#include "game/ui/FingerActor.hpp"
#include "game/ui/TutorialHints.hpp"
#include "platform/core/GameObject.hpp"
#include "tests/content/CityGame.hpp"

namespace PlayTest {
namespace {

using Step = TutorialHints::Step;

Content::CityLayout LessonCity() {
  Content::CityLayout city = QuietCity();
  // Two houses far from the start and one too strong for a new tornado.
  city.buildings = {House({-10, 0, 25}, 10), House({0, 0, 25}, 10), House({10, 0, 25}, 20)};
  return city;
}

// The card shown, as a step (Done when none is).
Step Shown(const TutorialHints& hints) {
  Step shown = Step::Done;
  for (std::size_t i = 0; i < hints.cards.size(); ++i) {
    if (!hints.cards[i]->IsActiveSelf()) continue;
    EXPECT_EQ(shown, Step::Done) << "two cards at once";
    shown = static_cast<Step>(i);
  }
  return shown;
}

TEST(TutorialHintsTest, EachHintComesAtItsMomentOnTheLesson) {
  const Content::CityLayout city = LessonCity();
  CityGame game(city, true);
  game.Play();
  auto& hints = *game.world.FindFirst<TutorialHints>();
  Platform::GameObject& hand = *hints.hand->finger;

  // At the start: steer, with the hand.
  EXPECT_EQ(Shown(hints), Step::Steer);
  EXPECT_TRUE(hand.IsActiveSelf());

  // A few metres driven: the hand goes; the load card waits for pieces.
  game.tornado().transform().SetPosition(city.tornadoStart + Platform::Vector3(0, 0, 5));
  game.world.Step(kFrame);
  EXPECT_EQ(hints.step(), Step::Load);
  EXPECT_EQ(Shown(hints), Step::Done);
  EXPECT_FALSE(hand.IsActiveSelf());
  game.tornado().pieceCapacity = 3;
  game.world.Step(kFrame);
  EXPECT_EQ(Shown(hints), Step::Load);

  // Two bricks on hand: the load card stays its moment, then the pad's.
  game.tornado().pieceCapacity = 12;
  game.Seconds(1);
  EXPECT_EQ(Shown(hints), Step::Load);
  game.Seconds(TutorialHints::kLoadSeconds);
  EXPECT_EQ(Shown(hints), Step::Sell);

  // On the pad the card stays until the first brick lands at the
  // converter; then the tornado leaves, before the 100 gold buy Power.
  game.tornado().transform().SetPosition(city.sellArea.position);
  game.world.Step(kFrame);
  EXPECT_EQ(Shown(hints), Step::Sell) << "the brick is on its way";
  for (int frame = 0; frame < 60 && hints.step() == Step::Sell; ++frame) game.world.Step(kFrame);
  EXPECT_EQ(hints.step(), Step::Upgrade);
  game.tornado().transform().SetPosition(city.tornadoStart);
  game.world.Step(kFrame);
  ASSERT_LT(game.gold(), 150);
  EXPECT_EQ(Shown(hints), Step::Done);

  // Gold for Power while a building is too strong: tap Power; bought: done.
  game.data().AddCurrency(500);
  game.world.Step(kFrame);
  EXPECT_EQ(Shown(hints), Step::Upgrade);
  game.data().PowerUpgrade();
  game.world.Step(kFrame);
  EXPECT_EQ(hints.step(), Step::Done);
  EXPECT_EQ(Shown(hints), Step::Done);
}

TEST(TutorialHintsTest, APlayerAheadOfTheLessonSkipsWhatIsKnown) {
  const Content::CityLayout city = LessonCity();
  CityGame game(city, true);
  game.Play();
  auto& hints = *game.world.FindFirst<TutorialHints>();
  ASSERT_EQ(Shown(hints), Step::Steer);
  // Straight to the pad with a brick: selling already, no Load or Sell card.
  game.tornado().pieceCapacity = 6;
  game.world.Step(kFrame);
  EXPECT_EQ(hints.step(), Step::Load);
  game.tornado().transform().SetPosition(city.sellArea.position);
  game.world.Step(kFrame);
  EXPECT_EQ(hints.step(), Step::Upgrade);
  EXPECT_EQ(Shown(hints), Step::Done);
}

TEST(TutorialHintsTest, TheHandShownBeforeTheLessonStaysShown) {
  const Content::CityLayout city = LessonCity();
  CityGame game(city, true);
  Platform::GameObject& hand = *game.world.FindFirst<Game::Actors::FingerActor>()->finger;
  hand.SetActive(true);  // as key B does
  game.Play();
  auto& hints = *game.world.FindFirst<TutorialHints>();
  ASSERT_EQ(Shown(hints), Step::Steer);
  game.tornado().transform().SetPosition(city.tornadoStart + Platform::Vector3(5, 0, 0));
  game.world.Step(kFrame);
  EXPECT_EQ(hints.step(), Step::Load);
  EXPECT_TRUE(hand.IsActiveSelf());
}

TEST(TutorialHintsTest, AnotherLevelShowsNoHint) {
  const Content::CityLayout city = LessonCity();
  CityGame game(city, false);
  game.Play();
  auto& hints = *game.world.FindFirst<TutorialHints>();
  EXPECT_EQ(hints.step(), Step::Done);
  game.tornado().pieceCapacity = 12;
  game.data().AddCurrency(500);
  game.Seconds(1);
  EXPECT_EQ(Shown(hints), Step::Done);
  EXPECT_FALSE(hints.hand->finger->IsActiveSelf());
}

}  // namespace
}  // namespace PlayTest
