#include "app/PlayPilot.hpp"

#include <cmath>
#include <limits>

#include "app/ConsoleStamp.hpp"
#include "base/flow/GameManager.hpp"
#include "game/city/Building.hpp"
#include "game/city/BuildingPiece.hpp"
#include "game/economy/DataManager.hpp"
#include "game/economy/Money.hpp"
#include "game/economy/SellArea.hpp"
#include "game/economy/SettingsManager.hpp"
#include "game/events/CustomManagerEvents.hpp"
#include "game/tornado/PlayerActor.hpp"
#include "game/ui/GameUiActor.hpp"
#include "platform/core/PrintableText.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"

namespace App {

using Game::Actors::Building;
using Game::Actors::PlayerActor;
using Game::GlobalVariables::CustomManagerEvents;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::GameManager;
using Vantorel::Managers::LevelManager;

namespace {

// Closer than this (metres, on the ground) counts as arrived.
constexpr float kArrived = 0.6f;
// Pieces higher than this are still flying or standing out of reach.
constexpr float kReachableHeight = 20.0f;
// Seconds after the last landed brick in which another bill may still come.
constexpr float kBillWait = 1.5f;

// A target being driven to counts this much closer (metres) than it is:
// between two about as far, the pilot would otherwise turn from one to the
// other every frame and reach neither.
constexpr float kKeepTarget = 3.0f;

float FlatDistance(const Platform::Vector3& a, const Platform::Vector3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

void PlayPilot::MB_Listen(bool status) {
  if (LevelManager* levels = LevelManager::Instance()) {
    levels->SetSubscribed(status, "InitLevel",
                          Subscription<LevelManager>(this, &PlayPilot::InitLevel));
    levels->SetSubscribed(status, CustomManagerEvents::MoneySpawn,
                          Subscription<LevelManager>(this, &PlayPilot::BrickLanded));
  }
  if (GameManager* game = GameManager::Instance()) {
    game->SetSubscribed(status, "GameStatus_Start",
                        Subscription<GameManager>(this, &PlayPilot::GameStart));
    game->SetSubscribed(status, "GameStatus_GameOver",
                        Subscription<GameManager>(this, &PlayPilot::GameOver));
  }
}

void PlayPilot::MB_Start() {
  scorekeeper_.out = out;
  if (finger) driver_ = std::make_unique<JoystickDriver>(*finger);
}

void PlayPilot::InitLevel(Arguments& args) {
  const auto* level = args.Get<const Vantorel::Helpers::Level*>(0);
  scorekeeper_.NewLevel(level ? level->name() : "");
  buildings_.clear();
  skipped_.clear();
  hasTarget_ = false;
  plan_ = Plan::Collect;
  idleSince_ = -1;
  stuck_ = false;
}

void PlayPilot::GameStart(Arguments&) {
  buildings_.clear();
  for (Building* b : world().FindAll<Building>()) buildings_.emplace_back(b);
  scorekeeper_.Start(world());
}

void PlayPilot::GameOver(Arguments&) {
  if (driver_) driver_->Release();
  scorekeeper_.Finish(world());
}

void PlayPilot::BrickLanded(Arguments&) {
  lastBrickAt_ = Platform::Time::time();
  scorekeeper_.BrickSold();
}

PlayPilot::PowerNeed PlayPilot::PowerWanted() const {
  const PlayerActor* player = Playing() ? world().FindFirst<PlayerActor>() : nullptr;
  if (!player || buildings_.empty()) return PowerNeed::None;
  const std::int32_t power = player->GetPlayerPower();
  int doable = 0;  // destroyed already or breakable now
  bool tooStrongLeft = false;
  for (const auto& b : buildings_) {
    if (!b) continue;
    if (b->isReleased || b->AbleToBreak() || b->BuildingPower() <= power) {
      ++doable;
    } else {
      tooStrongLeft = true;
    }
  }
  const float finish = Game::Managers::SettingsManager::GameSettings().GameFinishPercentage;
  if (static_cast<float>(doable) < finish * static_cast<float>(buildings_.size())) {
    return PowerNeed::Needed;
  }
  return tooStrongLeft ? PowerNeed::Useful : PowerNeed::None;
}

bool PlayPilot::Playing() const {
  const GameManager* game = GameManager::Instance();
  return game && game->IsGameStarted() && !game->IsGameOver();
}

void PlayPilot::MB_Update() {
  if (!driver_) return;
  scorekeeper_.Update(world());
  if (handsOff) {
    driver_->Release();
    return;
  }
  const PlayerActor* player = Playing() ? world().FindFirst<PlayerActor>() : nullptr;
  if (!player) {
    driver_->Release();
    return;
  }
  const Platform::Vector3 from = player->transform().position();
  Platform::Vector3 target;
  if (!ChooseTarget(*player, target)) {
    driver_->Release();
    if (idleSince_ < 0) idleSince_ = Platform::Time::time();
    if (!stuck_ && Platform::Time::time() - idleSince_ > stuckSeconds) {
      stuck_ = true;
      if (out) {
        *out << ConsoleStamp::Now() << "autopilot: nothing left in \""
             << Platform::PrintableText(scorekeeper_.levelName()) << "\" that a tornado of power "
             << player->GetPlayerPower() << " can break; the level needs more Power\n";
      }
    }
    return;
  }
  idleSince_ = -1;
  stuck_ = false;
  // A new target restarts the patience clock, and so does coming closer to
  // it; one the tornado has not come closer to in time is left alone.
  const double now = Platform::Time::time();
  const float distance = FlatDistance(from, target);
  if (!hasTarget_ || FlatDistance(target, target_) > 0.5f) {
    hasTarget_ = true;
    targetSince_ = now;
    targetDistance_ = distance;
  } else if (distance < targetDistance_ - 0.5f) {
    targetSince_ = now;
    targetDistance_ = distance;
  } else if (now - targetSince_ > giveUpSeconds && plan_ == Plan::Collect) {
    skipped_.push_back(target);
    hasTarget_ = false;
  }
  target_ = target;
  Steer(from, target, plan_ != Plan::Collect);
}

bool PlayPilot::WantsSale(const Platform::Vector3& from, float load) const {
  if (load < sellAt) return false;
  const SellArea* area = world().FindFirst<SellArea>();
  if (!area) return false;
  if (FlatDistance(from, area->transform().position()) <= sellTripMetres) return true;
  // A long trip is worth it while the gold does not cover the Power the
  // city cannot be finished without (the price shown on the panel's Power
  // button); otherwise the load pays out by itself on the way.
  const GameUiActor* menus = world().FindFirst<GameUiActor>();
  return menus && PowerWanted() == PowerNeed::Needed &&
         LevelScorekeeper::Gold() < menus->powerUpgradeCost;
}

bool PlayPilot::ChooseTarget(const PlayerActor& player, Platform::Vector3& target) {
  const Platform::Vector3 from = player.transform().position();
  const float load = player.pieceCapacity;
  if (plan_ == Plan::Collect && WantsSale(from, load)) plan_ = Plan::Sell;
  if (plan_ == Plan::Sell) {
    SellArea* area = world().FindFirst<SellArea>();
    if (!area) {
      plan_ = Plan::Collect;
    } else if (load < PlayerActor::kPiecesPerBrick) {
      // Sold (also when the way led across the sell area): the bills next.
      plan_ = Plan::Bills;
    } else {
      target = area->transform().position();
      return true;
    }
  }
  if (plan_ == Plan::Bills) {
    if (NearestBill(from, target)) return true;
    // While the gold is wanted for Power the city cannot be finished
    // without, the last bills are waited for; otherwise they are picked up
    // when the way passes by.
    if (Platform::Time::time() - lastBrickAt_ < kBillWait && PowerWanted() == PowerNeed::Needed) {
      target = from;
      return true;
    }
    plan_ = Plan::Collect;
  }
  // Bills waiting near by (a load sold on the way across the sell area).
  if (NearestBill(from, target) && FlatDistance(from, target) <= sellTripMetres) return true;
  if (NearestPiece(from, looseReach, target)) return true;
  if (NearestBuilding(from, player.GetPlayerPower(), target)) return true;
  // Nothing left to break: what lies about pays for the Power still needed.
  if (NearestPiece(from, std::numeric_limits<float>::max(), target)) return true;
  if (load >= PlayerActor::kPiecesPerBrick) {
    plan_ = Plan::Sell;
    return ChooseTarget(player, target);
  }
  return false;
}

float PlayPilot::Rank(const Platform::Vector3& from, const Platform::Vector3& p) const {
  const float d = FlatDistance(from, p);
  return hasTarget_ && FlatDistance(p, target_) < 0.5f ? d - kKeepTarget : d;
}

bool PlayPilot::Skipped(const Platform::Vector3& target) const {
  for (const auto& s : skipped_) {
    if (FlatDistance(s, target) < 0.5f) return true;
  }
  return false;
}

bool PlayPilot::NearestPiece(const Platform::Vector3& from, float looseWithin,
                             Platform::Vector3& target) const {
  float best = std::numeric_limits<float>::max();
  for (const auto& b : buildings_) {
    if (!b || !b->AbleToBreak()) continue;
    const float reach = b->isReleased ? looseWithin : std::numeric_limits<float>::max();
    for (const auto& piece : b->pieces) {
      if (!piece || piece->isDead || !piece->gameObject().IsActiveInTree()) continue;
      const Platform::Vector3 p = piece->transform().position();
      if (p.y > kReachableHeight) continue;
      const float d = Rank(from, p);
      if (d < best && d <= reach && !Skipped(p)) {
        best = d;
        target = p;
      }
    }
  }
  return best < std::numeric_limits<float>::max();
}

bool PlayPilot::NearestBuilding(const Platform::Vector3& from, std::int32_t power,
                                Platform::Vector3& target) const {
  float best = std::numeric_limits<float>::max();
  for (const auto& b : buildings_) {
    if (!b || b->AbleToBreak() || b->BuildingPower() > power) continue;
    const Platform::Vector3 p = b->transform().position();
    if (Skipped(p)) continue;
    const float d = Rank(from, p);
    if (d < best) {
      best = d;
      target = p;
    }
  }
  return best < std::numeric_limits<float>::max();
}

bool PlayPilot::NearestBill(const Platform::Vector3& from, Platform::Vector3& target) const {
  float best = std::numeric_limits<float>::max();
  for (Money* bill : world().FindAll<Money>()) {
    if (!bill->collider || !bill->collider->enabled()) continue;
    const Platform::Vector3 p = bill->transform().position();
    const float d = FlatDistance(from, p);
    if (d < best) {
      best = d;
      target = p;
    }
  }
  return best < std::numeric_limits<float>::max();
}

bool PlayPilot::InSellArea(const Platform::Vector3& position) const {
  SellArea* area = world().FindFirst<SellArea>();
  if (!area) return false;
  const auto* box = area->Get<Platform::BoxCollider>();
  const Platform::Vector3 centre = area->transform().position();
  const Platform::Vector3 half = box ? box->size() / 2.0f : Platform::Vector3(1, 1, 1);
  return std::abs(position.x - centre.x) < half.x && std::abs(position.z - centre.z) < half.z;
}

void PlayPilot::Steer(const Platform::Vector3& from, const Platform::Vector3& target,
                      bool holdStill) {
  const Platform::Vector2 flat{target.x - from.x, target.z - from.z};
  if (glm::length(flat) < kArrived) {
    // At a piece, drive on through it; at the sell area or a bill, stand.
    if (holdStill) driver_->Release();
    return;
  }
  // World right is screen right, world forward is screen up.
  driver_->Steer(flat);
}

}  // namespace App
