#pragma once
// TutorialHints: the lesson's short hints, each shown at the moment it
// matters and only on a tutorial level (its level actor's IsTutorialLevel):
//
//   Steer    from the start until the tornado has moved a few metres; the
//            pointer hand shows meanwhile, so the hold-and-drag is seen;
//   Load     when the first pieces come in: what the load meter counts;
//   Sell     once a load worth selling is on hand: bring it to the pad,
//            until the first brick lands at the converter;
//   Upgrade  when the gold covers Power and buildings are still too strong:
//            tap Power, until the Power level rises.
//
// Each hint shows once per level, in this order; one that is due skips
// those before it (a player already selling needs no Sell hint), and the
// lesson ends when the Power level rises.
// It reads the game after the frame's updates and changes nothing in it;
// the level's tornado, pad and buildings are looked up once per level.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace Platform {
class GameObject;
}  // namespace Platform

namespace Game::Actors {
class Building;
class FingerActor;
class PlayerActor;
}  // namespace Game::Actors

class ConverterPop;
class GameUiActor;
class LoadMeter;

class TutorialHints : public Platform::Component {
 public:
  enum class Step { Steer, Load, Sell, Upgrade, Done };
  static constexpr std::size_t kHintCount = 4;

  // Metres the tornado moves before steering counts as learnt.
  static constexpr float kSteerDistance = 4;
  // Seconds the Load hint stays at least (and at most, without a sale due).
  static constexpr float kLoadSeconds = 4;

  // Set with the scene: one card per hint, in Step order; the load meter
  // (pieces on hand, whether the tornado is on the pad), the panel (the
  // Power price) and the pointer hand, which may be empty.
  std::array<Platform::Ref<Platform::GameObject>, kHintCount> cards;
  Platform::Ref<LoadMeter> meter;
  Platform::Ref<GameUiActor> menus;
  Platform::Ref<Game::Actors::FingerActor> hand;

  Step step() const { return step_; }

  void LateUpdate() override;

 private:
  bool FindLevel();
  void Begin();
  Step Next() const;
  // The gold covers Power and a standing building is too strong.
  bool PowerDue() const;
  bool LoadShown() const { return loadShownAt_ >= 0; }
  // Whether the step's card shows this frame.
  bool CardWanted(Step step) const;
  void Show(Step step);

  // A sold brick has landed at the converter since the level began.
  bool Sold() const;

  Platform::Ref<Game::Actors::PlayerActor> tornado_;
  Platform::Ref<ConverterPop> converter_;
  int popsAtStart_ = 0;
  std::vector<Platform::Ref<Game::Actors::Building>> buildings_;
  bool tutorial_ = false;
  Step step_ = Step::Done;
  Platform::Vector3 start_{};
  float loadShownAt_ = -1;
  std::int32_t powerLevelAtStart_ = 0;
  // Whether the hand was shown (key B) before the lesson showed it.
  bool handWasShown_ = false;
  bool handShownByUs_ = false;
  int framesToNextSearch_ = 0;
};
