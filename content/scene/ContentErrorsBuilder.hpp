#pragma once
// The home screen's panel of content errors (game/ui/ContentErrorsPanel):
// when loading the content found errors, a dark panel between the header
// and TAP TO PLAY lists the first few (each its file, then the place in it
// and the message, cut to two lines), "+N MORE" for the others, the levels
// that were left out by name, and "TAP HERE TO DISMISS". Warnings alone show
// no panel: they are printed, and the content plays as written.
//
// The panel keeps clear of the header, the settings gear and TAP TO PLAY on
// every window shape (the canvas is at least 1080 x 1440 units), so a press
// beside it starts play as ever; a press on it dismisses it. The settings
// panel, when opened, still covers everything on the home screen.
#include <string>
#include <vector>

namespace Game::Actors {
class ContentErrorsPanel;
}

namespace Platform {
class World;
}

namespace Content {

class GameContent;

struct ContentErrorsBuilder {
  // Line heights in canvas units, and the panel's place: anchored at the top
  // middle, right of the gear and under the header.
  static constexpr int kTitleFont = 46;
  static constexpr int kBodyFont = 34;
  static constexpr float kWidth = 850;
  static constexpr float kHeight = 660;
  static constexpr float kOffsetX = 95;
  static constexpr float kOffsetY = -210;
  static constexpr float kPadding = 28;
  // How many errors are listed, and how many characters a body line holds
  // (the face's letters average about half the line height wide; the window test measures them).
  static constexpr int kListed = 3;
  static constexpr std::size_t kLineChars = 44;
  static constexpr int kLeftOutLines = 2;

  // The body's lines for this content: empty when it has no errors.
  static std::vector<std::string> Lines(const GameContent& content);
  // `text` cut into lines of at most `chars` characters at spaces where it
  // can, at most `lines` of them, the last ending in "..." when cut short.
  static std::vector<std::string> Wrap(const std::string& text, std::size_t chars, int lines);

  // Under the home menu, inside the scene's activation batch after
  // PermanentScene::Build; null (nothing built) when the content has no
  // errors or the scene has no home menu.
  static Game::Actors::ContentErrorsPanel* Build(Platform::World& world,
                                                 const GameContent& content);
};

}  // namespace Content
