#pragma once
// The interface's palette and type sizes, in one place so the screens read
// as one game. Colours are linear RGBA; font sizes are line heights in
// canvas units of the 1080 x 1920 layout (a 96-unit label is 1/20 of the
// screen's height: readable at arm's length on a phone).
#include "platform/camera/Color.hpp"

namespace Content::MenuStyle {

// Shapes the renderer draws without a texture, and the game's sprites.
inline constexpr const char* kRoundedRect = "RoundedRect";
inline constexpr const char* kCircle = "Circle";
inline constexpr const char* kHandSprite = "Hand";

inline constexpr Platform::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Platform::Color kTextSoft{1.0f, 1.0f, 1.0f, 0.85f};
inline constexpr Platform::Color kGold{1.0f, 0.80f, 0.12f, 1.0f};
inline constexpr Platform::Color kPill{0.0f, 0.0f, 0.0f, 0.40f};
inline constexpr Platform::Color kPriceTag{0.0f, 0.0f, 0.0f, 0.28f};
inline constexpr Platform::Color kBarTrack{0.0f, 0.0f, 0.0f, 0.45f};
inline constexpr Platform::Color kBarBadge{1.0f, 0.52f, 0.10f, 1.0f};
inline constexpr Platform::Color kGo{0.20f, 0.78f, 0.36f, 1.0f};    // play, continue
inline constexpr Platform::Color kAgain{1.0f, 0.55f, 0.15f, 1.0f};  // retry
inline constexpr Platform::Color kPower{0.92f, 0.32f, 0.28f, 1.0f};
inline constexpr Platform::Color kWidth{0.22f, 0.55f, 0.95f, 1.0f};
inline constexpr Platform::Color kIncome{0.25f, 0.72f, 0.34f, 1.0f};
inline constexpr Platform::Color kWinShade{0.0f, 0.0f, 0.0f, 0.50f};
inline constexpr Platform::Color kLoseShade{0.22f, 0.0f, 0.0f, 0.55f};
inline constexpr Platform::Color kWinTitle{1.0f, 0.86f, 0.20f, 1.0f};
inline constexpr Platform::Color kLoseTitle{1.0f, 0.45f, 0.40f, 1.0f};

inline constexpr int kHugeFont = 110;    // result titles, "TAP TO PLAY"
inline constexpr int kTitleFont = 96;    // the level label
inline constexpr int kButtonFont = 88;   // big menu buttons
inline constexpr int kCounterFont = 64;  // gold, level badge
inline constexpr int kSmallFont = 48;    // upgrade names, hints
inline constexpr int kTinyFont = 42;     // upgrade levels

}  // namespace Content::MenuStyle
