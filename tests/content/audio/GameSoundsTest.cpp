// The game's sounds over the null backend: which sound each moment of play
// makes, how a storm of collected pieces is thinned out, and silence when the
// sound is switched off.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/audio/GameSounds.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "tests/content/CityGame.hpp"

namespace {

using Game::Audio::GameSounds;
using Game::Audio::SoundCue;
using PlayTest::CityGame;

struct SoundGame : CityGame {
  // City() is static, so it can run here, before the base and its members exist. The base
  // constructor then builds the level and steps two frames, so a SoundGame is ready for play as
  // soon as it is declared.
  SoundGame() : CityGame(City()) {}
  static Content::CityLayout City() {
    // Ten houses in two rows of five: x runs -15, -9, -3, 3, 9 and z is 10 or 18. At 4 wide they
    // stand 2 apart, inside the 40 x 80 ground.
    Content::CityLayout city = PlayTest::QuietCity();
    // Enough buildings that one more broken does not finish the level.
    for (int i = 0; i < 10; ++i)
      city.buildings.push_back(
          PlayTest::House({-15.0f + 6.0f * (i % 5), 0, 10.0f + 8.0f * (i / 5)}, 0));
    return city;
  }
  Platform::AudioService& audio() { return Platform::AudioService::Of(world); }
  Platform::NullAudioBackend& output() {
    // The cast is unchecked, so it holds only while the world's audio service runs on a
    // NullAudioBackend.
    return static_cast<Platform::NullAudioBackend&>(audio().backend());
  }
  // The names of the sounds started since the last Clear, loops left out.
  std::vector<std::string> Heard() {
    std::vector<std::string> names;
    for (const auto& p : output().played())
      if (!p.start.loop) names.push_back(audio().SoundName(p.start.sound));
    return names;
  }
  // Looks at starts, not at what plays now: a loop begun since the last ClearPlayed counts even if
  // it has stopped again.
  bool Looping(const char* name) {
    for (const auto& p : output().played())
      if (p.start.loop && audio().SoundName(p.start.sound) == name) return true;
    return false;
  }
};

using Names = std::vector<std::string>;

TEST(GameSoundsTest, EachMomentOfPlayMakesItsOwnSound) {
  SoundGame game;
  EXPECT_TRUE(game.Looping("music")) << "the music starts with the game";
  game.output().ClearPlayed();
  game.Play();
  EXPECT_TRUE(game.Looping("wind")) << "the tornado roars from the start of play";

  struct Case {
    const char* what;
    std::function<void()> act;
    Names heard;
  };
  // The cases share one game and run in this order. Winning has to stay last, because it ends the
  // level and the wind check after the loop reads the state it leaves.
  const Case cases[] = {
      {"a building gives way",
       [&] { game.levelBus->Push("OnBuildingDestroy"); },
       {"buildingBreaks"}},
      {"a brick lands in the converter",
       [&] { game.levelBus->Push("MoneySpawn", 10); },
       {"brickSold"}},
      {"a payout raises the gold", [&] { game.data().AddCurrency(30); }, {"goldArrives"}},
      {"an upgrade is paid", [&] { game.data().SubstractCurrency(20); }, {"upgradeBought"}},
      {"a piece flies in",
       [&] { GameSounds::Play(SoundCue::PieceCollected, Platform::Vector3(1, 0, 2)); },
       {"pieceCollected"}},
      {"a bill is picked up: its own sound, not the counter's",
       [&] {
         // AddCurrency alone gives goldArrives in the payout case above; asked for right after the
         // bill's own sound, it must add nothing to the list.
         GameSounds::Play(SoundCue::BillCollected);
         game.data().AddCurrency(10);
       },
       {"billCollected"}},
      {"the level is won",
       [&] { Vantorel::Managers::LevelManager::Instance()->Debug_LevelComplete(); },
       {"levelCompleted"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.Seconds(1.0f);  // past every sound's interval
    // Cleared after the wait, so sounds from the second just passed don't count. The act then gets
    // one frame, and the list has to match exactly: an extra sound fails as much as a missing one.
    game.output().ClearPlayed();
    c.act();
    game.world.Step(PlayTest::kFrame);
    EXPECT_EQ(game.Heard(), c.heard);
  }
  EXPECT_FALSE(game.audio().IsPlaying(game.world.FindFirst<GameSounds>()->wind()))
      << "the wind stops with the level";
}

TEST(GameSoundsTest, ALostLevelSoundsSad) {
  SoundGame game;
  game.Play();
  game.output().ClearPlayed();
  Vantorel::Managers::LevelManager::Instance()->Debug_LevelFailed();
  game.world.Step(PlayTest::kFrame);
  EXPECT_EQ(game.Heard(), Names{"levelFailed"});
}

TEST(GameSoundsTest, FiveHundredPiecesASecondAreThinnedOutAndNeverClip) {
  SoundGame game;
  game.Play();
  game.output().ClearPlayed();
  // Two seconds of 500 collected pieces a second, each at its own place.
  int asked = 0;
  float loudestMoment = 0;
  for (int frame = 0; frame < 120; ++frame) {
    // Integer division spreads 500 a second over 60 frames as 8, 8, 9 and so on. The differences
    // telescope, so 120 frames give 120 * 500 / 60 = 1000 exactly.
    const int due = (frame + 1) * 500 / 60 - frame * 500 / 60;
    for (int i = 0; i < due; ++i, ++asked)
      GameSounds::Play(SoundCue::PieceCollected, Platform::Vector3(static_cast<float>(i), 0, 0));
    EXPECT_LE(game.audio().ReservedLevel(), Platform::AudioService::kHeadroom + 1e-5f);
    float sum = 0;
    for (int v = 0; v < game.output().VoiceCount(); ++v) sum += game.output().GainOf(v);
    // Keeps the highest sum of gains over all voices, loops included, seen in any frame; it is
    // judged once after the loop.
    loudestMoment = std::max(loudestMoment, sum);
    game.world.Step(PlayTest::kFrame);
  }
  ASSERT_EQ(asked, 1000);
  const Names heard = game.Heard();
  // One every 0.06 s at most: 34 in two seconds.
  EXPECT_GE(heard.size(), 25u);
  // 2 / 0.06 is 33.3, so 33 intervals fit, and the sound that opens the first one makes 34.
  EXPECT_LE(heard.size(), 34u);
  EXPECT_LE(loudestMoment, Platform::AudioService::kHeadroom) << "music, wind and pieces together";
  // Varied in pitch: no two neighbours alike.
  std::vector<float> pitches;
  for (const auto& p : game.output().played())
    if (!p.start.loop) pitches.push_back(p.start.pitch);
  int repeats = 0;
  for (size_t i = 1; i < pitches.size(); ++i) repeats += pitches[i] == pitches[i - 1];
  EXPECT_EQ(repeats, 0);
}

TEST(GameSoundsTest, WithTheSoundOffNothingAtAllIsHeard) {
  SoundGame game;
  GameSounds& sounds = *game.world.FindFirst<GameSounds>();
  sounds.SetSoundOn(false);
  EXPECT_EQ(game.audio().PlayingCount(), 0) << "the music stops at once";
  // Drops the music's start from before the switch. The check below reads played() itself rather
  // than Heard(), so a loop started in silence would fail it too.
  game.output().ClearPlayed();
  game.Play();
  game.levelBus->Push("OnBuildingDestroy");
  game.data().AddCurrency(30);
  GameSounds::Play(SoundCue::PieceCollected);
  game.Seconds(0.5f);
  Vantorel::Managers::LevelManager::Instance()->Debug_LevelComplete();
  game.Seconds(0.5f);
  EXPECT_TRUE(game.output().played().empty());
  // The music switch alone stops only the music.
  sounds.SetSoundOn(true);
  sounds.SetMusicOn(false);
  EXPECT_FALSE(game.audio().IsPlaying(game.audio().music()));
  sounds.SetMusicOn(true);
  EXPECT_TRUE(game.audio().IsPlaying(game.audio().music()));
}

}  // namespace
