#pragma once
// AnalyticsManager: the game's analytics vocabulary over the analytics SDK.
// Level starts, completions and failures become progression events
// ("Level 01" ... "Level 09", "Level 10", ...), button clicks and settings
// changes design events ("Button:Clicked:BtnClick_Play",
// "Sound:Status:True", "Vibrate:Status:False"). It neither publishes nor
// subscribes; callers use its Instance() directly.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/Manager.hpp"

namespace Vantorel::Managers {

class AnalyticsManager : public ManagerFramework::Manager<AnalyticsManager> {
 public:
  // `level` is the number shown to the player (the level counter + 1).
  void StartLevel(std::int32_t level);
  void CompletedLevel(std::int32_t level);
  void FailLevel(std::int32_t level);
  // The id carries no level: one id per button for every level.
  void BtnClickEvent(std::string_view buttonName, std::int32_t level);
  void SoundStatus(bool soundStatus);
  void VibrationStatus(bool vibrationStatus);

  // "Level " + the level, two digits at least: 1 -> "Level 01", 123 -> "Level 123".
  static std::string ProgressionText(std::int32_t level);

 protected:
  // Initialises the SDK before the manager's first frame.
  void MB_Start() override;
};

}  // namespace Vantorel::Managers
