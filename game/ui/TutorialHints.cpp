#include "game/ui/TutorialHints.hpp"

#include "base/levels/LevelManager.hpp"
#include "game/city/Building.hpp"
#include "game/economy/DataManager.hpp"
#include "game/levels/GameLevelActor.hpp"
#include "game/tornado/PlayerActor.hpp"
#include "game/ui/ConverterPop.hpp"
#include "game/ui/FingerActor.hpp"
#include "game/ui/GameUiActor.hpp"
#include "game/ui/LoadMeter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

using Game::Actors::Building;
using Game::Actors::PlayerActor;

namespace {

constexpr int kSearchInterval = 30;  // frames between searches while no level stands
// A load worth the trip to the pad: two bricks.
constexpr std::int32_t kLoadWorthSelling = 2 * PlayerActor::kPiecesPerBrick;

std::int32_t PowerLevel() {
  const auto* data = Game::Managers::DataManager::Instance();
  const auto* player = data ? data->PlayerData() : nullptr;
  return player ? player->powerUpgradeLevel : 0;
}

std::int32_t Gold() {
  const auto* data = Game::Managers::DataManager::Instance();
  const auto* currency = data ? data->CurrencyData() : nullptr;
  return currency ? currency->Gold : 0;
}

}  // namespace

// A new tornado is a new level: its kind is read and the lesson starts
// over.
bool TutorialHints::FindLevel() {
  if (tornado_) return true;
  if (framesToNextSearch_-- > 0) return false;
  framesToNextSearch_ = kSearchInterval;
  tornado_ = world().FindFirst<PlayerActor>();
  if (!tornado_) return false;
  Begin();
  return true;
}

void TutorialHints::Begin() {
  const auto* levels = Vantorel::Managers::LevelManager::Instance();
  const auto* level =
      levels ? dynamic_cast<const Game::Actors::GameLevelActor*>(levels->levelActor.Get())
             : nullptr;
  tutorial_ = level && level->IsTutorialLevel;
  buildings_.clear();
  for (Building* b : world().FindAll<Building>()) buildings_.emplace_back(b);
  start_ = tornado_->transform().position();
  converter_ = world().FindFirst<ConverterPop>();
  popsAtStart_ = converter_ ? converter_->pops() : 0;
  loadShownAt_ = -1;
  powerLevelAtStart_ = PowerLevel();
  step_ = tutorial_ ? Step::Steer : Step::Done;
}

bool TutorialHints::Sold() const {
  return converter_ && converter_->pops() > popsAtStart_;
}

bool TutorialHints::PowerDue() const {
  if (!menus || Gold() < menus->powerUpgradeCost) return false;
  const std::int32_t power = tornado_->GetPlayerPower();
  for (const auto& b : buildings_) {
    if (b && !b->isReleased && !b->AbleToBreak() && b->BuildingPower() > power) return true;
  }
  return false;
}

// The step after this frame: each hint until what it asks for is done; the
// Upgrade hint comes whenever the gold covers the Power still needed.
TutorialHints::Step TutorialHints::Next() const {
  if (step_ == Step::Done || PowerLevel() > powerLevelAtStart_) return Step::Done;
  if (step_ == Step::Upgrade || PowerDue()) return Step::Upgrade;
  const std::int32_t pieces = meter ? meter->pieces() : 0;
  const bool onPad = meter && meter->OnPad();
  switch (step_) {
    case Step::Steer: {
      const Platform::Vector3 d = tornado_->transform().position() - start_;
      const bool steered = d.x * d.x + d.z * d.z >= kSteerDistance * kSteerDistance;
      return steered || pieces > 0 ? Step::Load : Step::Steer;
    }
    case Step::Load:
      // Selling already: the pad needs no hint.
      if (Sold() || (onPad && pieces >= PlayerActor::kPiecesPerBrick)) return Step::Upgrade;
      if (!LoadShown() || Platform::Time::time() - loadShownAt_ < kLoadSeconds) return Step::Load;
      return pieces >= kLoadWorthSelling ? Step::Sell : Step::Load;
    case Step::Sell:
      return Sold() ? Step::Upgrade : Step::Sell;
    default:
      return step_;
  }
}

bool TutorialHints::CardWanted(Step step) const {
  switch (step) {
    case Step::Load:
      return LoadShown();
    case Step::Upgrade:
      return PowerDue();
    case Step::Done:
      return false;
    default:
      return true;
  }
}

void TutorialHints::Show(Step step) {
  const bool card = step != Step::Done && tornado_ && CardWanted(step);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (!cards[i]) continue;
    const bool shown = card && static_cast<std::size_t>(step) == i;
    if (cards[i]->IsActiveSelf() != shown) cards[i]->SetActive(shown);
  }
  // The hand joins the steering hint, and goes as it came.
  if (!hand || !hand->finger) return;
  const bool wanted = step == Step::Steer;
  if (wanted && !handShownByUs_) {
    handWasShown_ = hand->finger->IsActiveSelf();
    hand->finger->SetActive(true);
    handShownByUs_ = true;
  } else if (!wanted && handShownByUs_) {
    if (!handWasShown_) hand->finger->SetActive(false);
    handShownByUs_ = false;
  }
}

void TutorialHints::LateUpdate() {
  if (!FindLevel()) {
    Show(Step::Done);
    return;
  }
  step_ = Next();
  // The Load hint waits for the first pieces; its clock starts then.
  if (step_ == Step::Load && !LoadShown() && meter && meter->pieces() > 0) {
    loadShownAt_ = Platform::Time::time();
  }
  Show(step_);
}
