// The strings that reach the analytics service and the haptic presets.
#include <gtest/gtest.h>

#include "base/services/AnalyticsManager.hpp"
#include "base/services/VibrationManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/sdk/RecordingAnalyticsSink.hpp"
#include "platform/sdk/RecordingHapticsSink.hpp"

using Vantorel::Managers::AnalyticsManager;
using Vantorel::Managers::VibrationManager;

TEST(AnalyticsManagerTest, ProgressionStringsHaveTwoDigitsAtLeast) {
  // The cases sit on both sides of the padding limit: 9 gains a zero, 10 needs none, and 123 shows
  // that two digits are a minimum and not a cut.
  const std::pair<int, const char*> cases[] = {
      {0, "Level 00"}, {1, "Level 01"}, {9, "Level 09"}, {10, "Level 10"}, {123, "Level 123"}};
  for (const auto& [level, text] : cases) EXPECT_EQ(AnalyticsManager::ProgressionText(level), text);
}

TEST(AnalyticsManagerTest, EachOperationSendsItsEvent) {
  // Log and sink are made before the world, so they can record what happens during start-up, and
  // they are destroyed after it.
  Platform::CapturingLogSink log;
  Platform::RecordingAnalyticsSink sink;
  Platform::World world;
  AnalyticsManager* analytics = nullptr;
  world.LoadFirstScene([&](Platform::World& w) {
    analytics = &w.CreateGameObject("Analytics").AddComponent<AnalyticsManager>();
  });
  // One frame runs before the first operation, so that start-up is finished and "Initialize" comes
  // first in the record.
  world.Step();
  analytics->StartLevel(1);
  analytics->CompletedLevel(1);
  analytics->FailLevel(12);
  // The two clicks differ only in the level number, and both must give the same event text, which
  // shows that the level is left out of it.
  analytics->BtnClickEvent("BtnClick_Play", 4);
  analytics->BtnClickEvent("BtnClick_Play", 5);
  analytics->SoundStatus(true);
  analytics->SoundStatus(false);
  analytics->VibrationStatus(true);
  analytics->VibrationStatus(false);
  // Comparing the whole list checks the order too, and fails on an additional event as well as on
  // a missing one.
  EXPECT_EQ(sink.Summaries(),
            (std::vector<std::string>{
                "Initialize", "Start:Level 01", "Complete:Level 01", "Fail:Level 12",
                "Design:Button:Clicked:BtnClick_Play", "Design:Button:Clicked:BtnClick_Play",
                "Design:Sound:Status:True", "Design:Sound:Status:False",
                "Design:Vibrate:Status:True", "Design:Vibrate:Status:False"}));
  // The notice appears once although nine operations were called, so it is not repeated for each
  // event.
  EXPECT_EQ(log.Count(Platform::LogType::Info, "Analytics are not working in debug mode."), 1);
}

TEST(VibrationManagerTest, EachTriggerPlaysItsPresetOnce) {
  Platform::RecordingHapticsSink sink;
  Platform::World world;
  VibrationManager* vibration = nullptr;
  // No frame is stepped in this test, so the triggers have to work as soon as the scene is loaded.
  world.LoadFirstScene([&](Platform::World& w) {
    vibration = &w.CreateGameObject("Vibration").AddComponent<VibrationManager>();
  });
  using P = Platform::HapticPreset;
  // The table holds member function pointers, so each trigger must keep the form of a non-const
  // method without arguments or result.
  const std::pair<void (VibrationManager::*)(), P> cases[] = {
      {&VibrationManager::TriggerSelection, P::Selection},
      {&VibrationManager::TriggerSuccess, P::Success},
      {&VibrationManager::TriggerWarning, P::Warning},
      {&VibrationManager::TriggerFailure, P::Failure},
      {&VibrationManager::TriggerRigidImpact, P::RigidImpact},
      {&VibrationManager::TriggerSoftImpact, P::SoftImpact},
      {&VibrationManager::TriggerLightImpact, P::LightImpact},
      {&VibrationManager::TriggerMediumImpact, P::MediumImpact},
      {&VibrationManager::TriggerHeavyImpact, P::HeavyImpact},
  };
  for (const auto& [trigger, preset] : cases) {
    // Clearing the record first keeps the presets of earlier rows out of the comparison.
    sink.played.clear();
    (vibration->*trigger)();
    // A list of exactly one preset catches a wrong preset, a silent trigger and a double play
    // alike.
    EXPECT_EQ(sink.played, std::vector<P>{preset}) << Platform::HapticPresetName(preset);
  }
}
