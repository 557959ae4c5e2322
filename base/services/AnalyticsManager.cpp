#include "base/services/AnalyticsManager.hpp"

#include "platform/core/Log.hpp"
#include "platform/sdk/Analytics.hpp"

namespace Vantorel::Managers {

std::string AnalyticsManager::ProgressionText(std::int32_t level) {
  // Levels up to 9 get a leading zero so the strings sort in the dashboard.
  // Kept as it stands: the dashboard's progression names are these strings.
  std::string text = "Level ";
  if (level <= 9) text += "0";
  return text + std::to_string(level);
}

void AnalyticsManager::MB_Start() {
  Platform::Analytics::Initialize();
  // Kept as it stands: the game's log has always read so.
  Platform::Debug::Log("Analytics are not working in debug mode.");
}

void AnalyticsManager::StartLevel(std::int32_t level) {
  Platform::Analytics::ProgressionEvent(Platform::ProgressionStatus::Start, ProgressionText(level));
}

void AnalyticsManager::CompletedLevel(std::int32_t level) {
  Platform::Analytics::ProgressionEvent(Platform::ProgressionStatus::Complete,
                                        ProgressionText(level));
}

void AnalyticsManager::FailLevel(std::int32_t level) {
  Platform::Analytics::ProgressionEvent(Platform::ProgressionStatus::Fail, ProgressionText(level));
}

void AnalyticsManager::BtnClickEvent(std::string_view buttonName, std::int32_t) {
  // Design event ids are kept as they stand: the dashboard knows the game's events by them.
  Platform::Analytics::DesignEvent("Button:Clicked:" + std::string(buttonName));
}

void AnalyticsManager::SoundStatus(bool soundStatus) {
  Platform::Analytics::DesignEvent(soundStatus ? "Sound:Status:True" : "Sound:Status:False");
}

void AnalyticsManager::VibrationStatus(bool vibrationStatus) {
  Platform::Analytics::DesignEvent(vibrationStatus ? "Vibrate:Status:True"
                                                   : "Vibrate:Status:False");
}

}  // namespace Vantorel::Managers
