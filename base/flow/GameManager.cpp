#include "base/flow/GameManager.hpp"

#include "base/flow/GameBaseConfig.hpp"
#include "base/flow/GameData.hpp"
#include "base/levels/LevelManager.hpp"
#include "base/services/AnalyticsManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/storage/Resources.hpp"

namespace Vantorel::Managers {

using ManagerFramework::Subscription;

namespace {

// The resource path is kept as it stands: the shipped content folder has it so.
constexpr const char* kConfigResource = "GameBase/gameBaseConfig";

// The analytics calls need the manager; a scene without one plays on
// unreported (said once per run, not once per level).
AnalyticsManager* Analytics() {
  AnalyticsManager* analytics = AnalyticsManager::Instance();
  static Platform::RunScoped<bool> warned{false};
  if (!analytics && !*warned) {
    *warned = true;
    Platform::Debug::LogError("No AnalyticsManager in the scene: level progress is not reported.");
  }
  return analytics;
}

}  // namespace

void GameManager::MB_Listen(bool status) {
  auto subscribe = [status](auto& bus, const char* event, const auto& subscription) {
    bus.SetSubscribed(status, event, subscription);
  };
  using Self = GameManager;
  // Event names are kept as they stand: the menus' buttons and every manager use them.
  subscribe(*this, "BtnClick_Play", Subscription<Self>(this, &Self::BtnClick_Play));
  subscribe(*this, "BtnClick_Continue", Subscription<Self>(this, &Self::BtnClick_Continue));
  subscribe(*this, "BtnClick_SuccessBackToMenu",
            Subscription<Self>(this, &Self::BtnClick_BackToMenu));
  subscribe(*this, "BtnClick_Retry", Subscription<Self>(this, &Self::BtnClick_Retry));
  subscribe(*this, "BtnClick_FailBackToMenu", Subscription<Self>(this, &Self::BtnClick_BackToMenu));
  subscribe(*this, "BtnClick_ForceRestart", Subscription<Self>(this, &Self::BtnClick_ForceRestart));
  if (LevelManager* level = LevelManager::Instance()) {
    subscribe(*level, "FinishLevel", Subscription<LevelManager>(this, &Self::FinishLevel));
  }
}

void GameManager::MB_Start() {
  SetVSync();
  std::shared_ptr<Entities::GameData> data =
      // The id and the message are kept as they stand: stored records and log readers use them.
      Entities::GameData::GetOrRegister("default", "GameData Entity register error!");
  SetgameData(data);
  data->Load();
  // Stored data is outside data: a negative counter (a damaged or edited
  // store) would index before the first level.
  if (data->Level < 0) {
    Platform::Debug::LogError("GameData: the stored Level " + std::to_string(data->Level) +
                              " is negative; playing from the first level.");
    data->Level = 0;
  } else if (data->Level > Entities::GameData::MaxLevel) {
    // Level + 1 (the level shown and reported) must stay a 32-bit number.
    Platform::Debug::LogError("GameData: the stored Level " + std::to_string(data->Level) +
                              " is past the last the counter holds; playing level " +
                              std::to_string(Entities::GameData::MaxLevel) + " + 1.");
    data->Level = Entities::GameData::MaxLevel;
  }
  GameStatus_Init();
}

void GameManager::SetVSync() {
  Config::GameBaseConfig config;
  if (std::optional<std::string> text = Platform::Resources::LoadText(kConfigResource)) {
    // Absent or unusable members keep their defaults; the serializer says
    // which (and whether the text was JSON at all).
    Platform::JsonSerializer::ReadInto(*text, config, kConfigResource);
  } else {
    Platform::Debug::LogWarning(
        std::string("Resource \"") + kConfigResource + "\" not found; TargetFrameRate stays " +
        std::to_string(config.TargetFrameRate) + " (the platform's default rate).");
  }
  if (config.TargetFrameRate != 0) Platform::Time::SetTargetFrameRate(config.TargetFrameRate);
}

void GameManager::GameStatus_Init() {
  Publish("GameStatus_Init", gameData());
}

void GameManager::GameStatus_Start() {
  if (IsGameStarted()) return;
  SetIsGameStarted(true);
  SetIsGameOver(false);
  StartRoutine(WaitOneFrameAndStart());
  if (AnalyticsManager* analytics = Analytics()) analytics->StartLevel(gameData()->Level + 1);
}

Platform::Routine GameManager::WaitOneFrameAndStart() {
  // The menus and the tornado get one frame to settle after the click
  // before play really begins.
  co_await Platform::NextFrame{};
  Publish("GameStatus_Start");
}

void GameManager::GameStatus_GameOver(bool isSuccess, float uiDelay) {
  if (IsGameOver()) return;
  SetIsGameStarted(true);
  SetIsGameOver(true);
  Publish("GameStatus_GameOver", isSuccess, uiDelay);
  // After the publish: its subscribers still see the level just played.
  AnalyticsManager* analytics = Analytics();
  if (isSuccess) {
    if (analytics) analytics->CompletedLevel(gameData()->Level + 1);
    gameData()->AdvanceLevel();
  } else if (analytics) {
    analytics->FailLevel(gameData()->Level + 1);
  }
}

void GameManager::GameStatus_Restart(bool showStart, bool forceRestart) {
  const bool allowed = forceRestart ? (IsGameStarted() && !IsGameOver()) : IsGameOver();
  if (!allowed) return;
  SetIsGameStarted(false);
  SetIsGameOver(false);
  Publish("GameStatus_Restart");
  GameStatus_Init();
  if (showStart) GameStatus_Start();
}

void GameManager::FinishLevel(Arguments& payload) {
  const bool isSuccess = payload.Get<bool>(0);
  const float uiDelay = payload.Length() >= 2 ? payload.Get<float>(1) : 0.0f;
  GameStatus_GameOver(isSuccess, uiDelay);
}

void GameManager::BtnClick_Play(Arguments&) {
  GameStatus_Start();
}

void GameManager::BtnClick_Continue(Arguments&) {
  GameStatus_Restart(StartsAtOnce(), false);
}

void GameManager::BtnClick_BackToMenu(Arguments&) {
  GameStatus_Restart(true, false);
}

void GameManager::BtnClick_Retry(Arguments&) {
  GameStatus_Restart(StartsAtOnce(), false);
}

void GameManager::BtnClick_ForceRestart(Arguments&) {
  GameStatus_Restart(StartsAtOnce(), true);
}

}  // namespace Vantorel::Managers
