/*
 * Drives the tornado's size, contacts and earnings from the upgrade levels, which are read afresh
 * at each use. MB_Start sizes the model and starts the carriers spinning, and InitializePlayer
 * sizes it again and arms movement and breaking. Trigger contacts then feed one shared count,
 * pieceCapacity: CollectPiece and IncreaseCapacity raise it, while CheckCapacity and SellRoutine
 * both draw it down, so bricks sold put off the next payout. ableToSell lets one sell step run at
 * a time.
 */
#include "game/tornado/PlayerActor.hpp"

#include <cmath>
#include <string>

#include "base/flow/GameManager.hpp"
#include "game/camera/CameraManager.hpp"
#include "game/city/Building.hpp"
#include "game/city/BuildingPiece.hpp"
#include "game/economy/Brick.hpp"
#include "game/economy/DataManager.hpp"
#include "game/economy/Money.hpp"
#include "game/economy/MoneyText.hpp"
#include "game/economy/ObjectPoolManager.hpp"
#include "game/economy/SaturatingInt.hpp"
#include "game/economy/SellArea.hpp"
#include "game/economy/SettingsManager.hpp"
#include "game/events/CustomManagerEvents.hpp"
#include "game/tornado/UpgradeLevels.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/tween/Tweens.hpp"

namespace Game::Actors {

using Game::GlobalVariables::CustomManagerEvents;
using Game::Helpers::SaturatingAdd;
using Game::Helpers::SaturatingMultiply;
using Game::Helpers::UpgradeLevels;
using Game::Managers::DataManager;
using Game::Managers::SettingsManager;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::GameManager;
using Vantorel::Managers::LevelManager;

namespace {

constexpr float kShakeIntensity = 2.0f;
constexpr float kShakeSeconds = 0.4f;
// The carriers' endless spins about world up.
constexpr float kBrickCarrierTurnSeconds = 4.0f;
constexpr float kMoneyCarrierTurnSeconds = 0.6f;
// The payout text rises and shrinks, and goes back to its pool 2 s later.
constexpr float kTextRise = 4.0f;
constexpr float kTextRiseSeconds = 1.2f;
constexpr float kTextShrinkSeconds = 1.4f;
constexpr float kTextReleaseSeconds = 2.0f;
constexpr float kSellStepSeconds = 0.01f;

void Spin(const Platform::Ref<Platform::Transform>& carrier, float seconds) {
  if (!carrier) return;
  // Each incremental loop goes on from where the last one ended, so the half turns add up to a
  // steady spin; linear easing avoids a pause at every joint. At 4 seconds per half turn, a full
  // turn takes 8.
  Platform::Tweens::Rotate(carrier, {0, -180, 0}, seconds, Platform::RotateMode::FullAngle)
      .WithEase(Platform::Ease::Linear)
      .Loop(-1, Platform::LoopType::Incremental);
}

void OffsetCamera() {
  if (CameraManager* cameras = CameraManager::Instance()) cameras->SetOffset();
}

}  // namespace

// The formulas in 32-bit integers as the tuning defines them; stored levels
// and authored tuning are outside data, so every step holds at the 32-bit
// edge instead of overflowing.
std::int32_t PlayerActor::GetPlayerPower() const {
  const auto& s = SettingsManager::GameSettings();
  return Game::Helpers::PowerAtLevel(s, UpgradeLevels::Current().power);
}

std::int32_t PlayerActor::GetPlayerWidth() const {
  const auto& s = SettingsManager::GameSettings();
  const UpgradeLevels levels = UpgradeLevels::Current();
  // With WidthBase 2, Width level 3, Power level 2 and WidthIncreaseByLevel 4, the sum is 2 + 3 +
  // 4 = 9 and the width 36.
  const std::int32_t sum = SaturatingAdd(SaturatingAdd(s.WidthBase, levels.width),
                                         SaturatingMultiply(levels.power, levels.power));
  return SaturatingMultiply(s.WidthIncreaseByLevel, sum);
}

std::int32_t PlayerActor::GetPlayerIncome() const {
  const auto& s = SettingsManager::GameSettings();
  // The added 1 makes level 0 pay one full IncomeIncreaseByLevel instead of nothing.
  return SaturatingMultiply(s.IncomeIncreaseByLevel,
                            SaturatingAdd(UpgradeLevels::Current().income, 1));
}

void PlayerActor::MB_Listen(bool status) {
  if (GameManager* game = GameManager::Instance()) {
    game->SetSubscribed(status, "GameStatus_Start",
                        Subscription<GameManager>(this, &PlayerActor::InitializePlayer));
  }
  if (DataManager* data = DataManager::Instance()) {
    // Both upgrades share one handler because the Power level enters the model's size and the
    // collider's width alike.
    data->SetSubscribed(status, CustomManagerEvents::OnPowerUpgrade,
                        Subscription<DataManager>(this, &PlayerActor::UpdateVisual));
    data->SetSubscribed(status, CustomManagerEvents::OnWidthUpdate,
                        Subscription<DataManager>(this, &PlayerActor::UpdateVisual));
  }
}

void PlayerActor::MB_Start() {
  SetVisual();
  SetWidth();
  if (pointerOfSellArea) pointerOfSellArea->SetActive(false);
  Spin(brickParentTransform, kBrickCarrierTurnSeconds);
  Spin(moneyParentTransform, kMoneyCarrierTurnSeconds);
}

void PlayerActor::SetVisual() {
  const UpgradeLevels levels = UpgradeLevels::Current();
  // Power level 2 and Width level 3 give 0.6 + 0.6 + 0.3 = 1.5, which puts the brick carrier at
  // height 2, half a unit above that figure.
  const float a =
      0.6f + 0.3f * static_cast<float>(levels.power) + 0.1f * static_cast<float>(levels.width);
  if (playerVisual) playerVisual->SetLocalScale({a, a, a});
  if (brickParentTransform) brickParentTransform->SetLocalPosition({0, a + 0.5f, 0});
  OffsetCamera();
}

void PlayerActor::SetWidth() {
  const auto power = static_cast<float>(UpgradeLevels::Current().power);
  // Power counts here again, on top of its share in GetPlayerWidth: a width of 36 at Power level 2
  // gives 36 + 2 + 5 + 1 = 44.
  const float z = (static_cast<float>(GetPlayerWidth()) + power) + 5.0f + 0.5f * power;
  if (colliderWidth) colliderWidth->SetLocalScale({1, 1, z});
  OffsetCamera();
}

void PlayerActor::UpdateVisual(Arguments&) {
  if (levelUpParticle) levelUpParticle->Play();
  SetVisual();
  SetWidth();
}

void PlayerActor::InitializePlayer(Arguments&) {
  CameraManager::ChangeCamera(CameraTypes::PlayerCamera);
  if (CameraManager* cameras = CameraManager::Instance()) cameras->Focus(cameraFollowTransform);
  SetVisual();
  SetWidth();
  if (characterMovement) characterMovement->SetCanMove(true);
  isAbleToDestroy = true;
}

void PlayerActor::OnTriggerBegin(Platform::Collider& other) {
  Platform::GameObject& object = other.gameObject();
  if (isAbleToDestroy && other.HasTag("Building")) {
    currentBuilding = object.Get<Building>();
    if (!currentBuilding) return;
    // Equal power is enough to break a building: at power 10 a building of 10 opens and one of 11
    // shakes the camera. The return in the refused case also skips the tag checks below.
    if (currentBuilding->BuildingPower() > GetPlayerPower()) {
      // "asdasd<power>": a log line kept as it stands (log readers count it).
      Platform::Debug::Log("asdasd" + std::to_string(currentBuilding->BuildingPower()));
      if (CameraManager* cameras = CameraManager::Instance()) {
        cameras->Shake(kShakeIntensity, kShakeSeconds);
      }
      return;
    }
    currentBuilding->OnTornadoInteraction();
  }
  if (other.HasTag("Money")) {
    if (Money* money = object.Get<Money>())
      money->OnCollect(moneyParentTransform, GetPlayerIncome());
  }
  if (other.HasTag("UpgradeArea")) Push(CustomManagerEvents::OnUpgradeTriggerEnter);
  if (other.HasTag("BuildingPiece")) {
    BuildingPiece* piece = object.Get<BuildingPiece>();
    Building* building = piece ? piece->ConnectedBuilding() : nullptr;
    if (building && building->AbleToBreak() && !isCapacityFull) {
      CollectPiece(*piece);
      IncreaseCapacity();
    }
  }
}

void PlayerActor::OnTriggerContinue(Platform::Collider& other) {
  // This is reported again and again while the contact lasts, so ableToSell keeps a new routine
  // from starting while an earlier one is still waiting.
  if (!ableToSell || !other.HasTag("SellArea")) return;
  if (SellArea* area = other.gameObject().Get<SellArea>())
    StartRoutine(SellRoutine(area->SellEndPos()));
}

void PlayerActor::OnTriggerEnd(Platform::Collider& other) {
  if (other.HasTag("UpgradeArea")) Push(CustomManagerEvents::OnUpgradeTriggerExit);
}

void PlayerActor::CollectPiece(BuildingPiece& piece) {
  piece.transform().SetParent(moneyParentTransform.Get(), true);
  piece.OnDestruction();
}

void PlayerActor::IncreaseCapacity() {
  pieceCapacity += 1;
  CheckCapacity();
}

void PlayerActor::CheckCapacity() {
  // Exactly 30 pieces pay nothing; the 31st pays and leaves 1. Pieces arrive one at a time with a
  // check after each, so a single payout per call keeps up.
  if (pieceCapacity <= kPayoutPieces) return;
  ObjectPoolManager* pools = ObjectPoolManager::Instance();
  const std::int32_t income = GetPlayerIncome();
  // The text is only decoration: without a pool for it the income is still added and the pieces
  // still come off.
  if (pools && pools->MoneyTextPool) {
    Platform::GameObject& text = pools->GetMoneyText();
    Platform::Transform& t = text.transform();
    t.SetParent(moneyTextParent.Get(), true);
    // The shrink below leaves a used text at scale zero, so one taken again from the pool would
    // stay invisible without this reset.
    t.SetLocalScale(Platform::Math::One);
    const float rx = Platform::Random::Range(-1.0f, 1.0f);
    const float rz = Platform::Random::Range(-1.0f, 1.0f);
    t.SetLocalPosition({rx, 0, rz});
    Platform::Tweens::LocalMoveY(t, kTextRise, kTextRiseSeconds);
    Platform::Tweens::Scale(t, Platform::Math::Zero, kTextShrinkSeconds);
    if (MoneyText* label = text.Get<MoneyText>()) label->SetText(income);
    // The callback holds no pointer to this actor, so it can still run after the tornado is gone.
    // It checks the text and looks the pool up again because either may have disappeared during
    // the wait. The release comes after the 1.2 second rise and the 1.4 second shrink, so neither
    // tween is still moving a text that has been handed out again.
    Platform::Ref<Platform::GameObject> pooled(text);
    Platform::Tweens::After(kTextReleaseSeconds, [pooled] {
      ObjectPoolManager* owner = ObjectPoolManager::Instance();
      if (pooled && owner && owner->MoneyTextPool) owner->MoneyTextPool->Release(pooled);
    });
  }
  if (DataManager* data = DataManager::Instance()) data->AddCurrency(income);
  pieceCapacity -= kPayoutPieces;
}

Platform::Routine PlayerActor::SellRoutine(Platform::Ref<Platform::Transform> sellPos) {
  ableToSell = false;
  // The brick first, then the pieces: a brick that cannot be had sells
  // nothing and takes nothing, and the gate still reopens below.
  if (std::floor(pieceCapacity) >= kPiecesPerBrick) {
    if (Brick* brick = TakeBrick()) {
      // A load of 12 goes to 7 and then to 2 over two sell steps; the last 2 stay until more
      // pieces arrive.
      pieceCapacity -= kPiecesPerBrick;
      Platform::Transform& t = brick->transform();
      const float r = Platform::Random::Range(-0.5f, 0.5f);
      // Without a set start point the brick leaves from the tornado itself, spread up to half a
      // unit either way along world forward.
      const Platform::Vector3 start =
          brickSellStartPos ? brickSellStartPos->position() : transform().position();
      t.SetPosition(start + Platform::Math::Forward * r);
      // Detached from any parent, the brick no longer follows the moving tornado on its way to the
      // sell area.
      t.SetParent(nullptr, true);
      brick->SellRoutine(sellPos);
    }
  }
  // The wait runs whether or not a brick was sold, so a refused attempt is spaced out like a
  // successful one.
  co_await Platform::WaitSeconds{kSellStepSeconds};
  ableToSell = true;
}

Brick* PlayerActor::TakeBrick() {
  // Every failure leaves through here, which gives the caller a plain null and keeps repeated
  // attempts from filling the log.
  auto refuse = [this](const std::string& why) -> Brick* {
    if (!brickFailureLogged_) {
      brickFailureLogged_ = true;
      Platform::Debug::LogError("PlayerActor: no brick to sell (" + why +
                                "); the load stays with the tornado.");
    }
    return nullptr;
  };
  ObjectPoolManager* pools = ObjectPoolManager::Instance();
  if (!pools) return refuse("no ObjectPoolManager in the scene");
  Platform::GameObject* object = nullptr;
  // An exception escaping from here would end SellRoutine before it sets ableToSell back to true,
  // and selling would stop for good.
  try {
    object = &pools->GetBrick();
  } catch (const std::exception& e) {
    return refuse(e.what());
  }
  Brick* brick = object->Get<Brick>();
  if (!brick) {
    // Back where it came from, so the pool does not lose it.
    if (pools->BrickPool) pools->BrickPool->Release(Platform::Ref<Platform::GameObject>(*object));
    return refuse("the brick template has no Brick");
  }
  return brick;
}

}  // namespace Game::Actors
