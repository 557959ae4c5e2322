/*
 * Shows the content errors of a load as a panel on the home screen. Lines turns the report and the
 * names of the left-out levels into short text lines, cut to size by Wrap, and Build lays them out
 * with a title, a close mark and a footer. Without errors there are no lines and no panel, so
 * warnings alone show nothing. The text is taken once, so the report has to be filled before Build
 * runs.
 */
#include "content/scene/ContentErrorsBuilder.hpp"

#include "content/GameContent.hpp"
#include "content/scene/MenuStyle.hpp"
#include "content/scene/UiPieces.hpp"
#include "game/ui/ContentErrorsPanel.hpp"
#include "game/ui/GameUiActor.hpp"
#include "game/ui/SettingsPanel.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/PrintableText.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace Content {

namespace {

using Box = UiPieces::Box;
namespace Style = MenuStyle;

constexpr Platform::Color kShade{0.08f, 0.02f, 0.02f, 0.82f};
constexpr Platform::Color kTitle{1.0f, 0.45f, 0.40f, 1.0f};
constexpr Platform::Color kCross{1.0f, 1.0f, 1.0f, 0.25f};
constexpr float kCrossSize = 64;
constexpr std::size_t kWholeText = 1 << 12;

// The loader's own line that counts what it did not list is not an error
// of its own: the "+N MORE" line stands for those.
bool IsSummary(const ContentProblem& p) {
  // Matches the wording ContentReport::Finish writes; if that changes, the summaries would be
  // shown as errors here.
  return p.path.empty() && p.message.find(" more problems (") != std::string::npos;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

// Breaks the text at spaces into at most `lines` lines of up to `chars` bytes. Text left over is
// marked with "..." on the last line; empty or blank text gives no lines.
std::vector<std::string> ContentErrorsBuilder::Wrap(const std::string& text, std::size_t chars,
                                                    int lines) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size() && static_cast<int>(out.size()) < lines) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size()) break;
    std::size_t end = std::min(text.size(), at + chars);
    if (end < text.size()) {
      // Back to the last space inside the line, unless one word fills it.
      const std::size_t space = text.rfind(' ', end);
      // The search includes the position `end` itself, so a word that ends exactly at the limit
      // stays whole: "level left out here" with 10 chars gives "level left", then "out here". A
      // word longer than the line is cut at the limit.
      if (space != std::string::npos && space > at) end = space;
    }
    out.push_back(text.substr(at, end - at));
    at = end;
  }
  while (at < text.size() && text[at] == ' ') ++at;
  if (at < text.size() && !out.empty()) {
    std::string& last = out.back();
    // Makes room so that the dots stay within the width: with one line of 10, "level left" becomes
    // "level l...".
    if (last.size() + 3 > chars) last.resize(chars > 3 ? chars - 3 : 0);
    last += "...";
  }
  return out;
}

std::vector<std::string> ContentErrorsBuilder::Lines(const GameContent& content) {
  std::vector<std::string> lines;
  const ContentReport& report = content.report;
  // Returns before the left-out levels are looked at, so those are shown only along with at least
  // one error.
  if (report.ErrorCount() == 0) return lines;
  int listed = 0;
  for (const ContentProblem& p : report.problems()) {
    if (p.severity != ContentProblem::Severity::Error || IsSummary(p)) continue;
    // Checked after the skip above, so warnings and summaries take none of the kListed places.
    if (listed == kListed) break;
    ++listed;
    const std::string file = Platform::PrintableText(p.file, kWholeText);
    // Path and message are joined first, so kWholeText bounds the two together before Wrap cuts
    // them to two lines.
    const std::string message =
        Platform::PrintableText(p.path.empty() ? p.message : p.path + ": " + p.message, kWholeText);
    for (const std::string& line : Wrap(file, kLineChars, 1)) lines.push_back(line);
    for (const std::string& line : Wrap(message, kLineChars, 2)) lines.push_back("  " + line);
  }
  // ErrorCount() includes errors the report only counted, so with 12 errors and 4 shown here the
  // line says "+8".
  if (report.ErrorCount() > listed)
    lines.push_back("+" + std::to_string(report.ErrorCount() - listed) + " MORE IN THE TERMINAL");
  const std::vector<std::string> leftOut = content.levels.LeftOut();
  if (!leftOut.empty()) {
    const std::string names = Platform::PrintableText(Joined(leftOut), kWholeText);
    for (const std::string& line : Wrap("LEFT OUT: " + names, kLineChars, kLeftOutLines))
      lines.push_back(line);
  }
  return lines;
}

Game::Actors::ContentErrorsPanel* ContentErrorsBuilder::Build(Platform::World& world,
                                                              const GameContent& content) {
  const std::vector<std::string> lines = Lines(content);
  GameUiActor* menus = world.FindFirst<GameUiActor>();
  // Nothing has been created yet at this point, so giving up leaves the world as it was. Callers
  // have to expect null.
  if (lines.empty() || !menus || !menus->menu_Home) return nullptr;
  Platform::Transform& home = menus->menu_Home->transform();

  const Box box{{0.5f, 1}, {0.5f, 1}, {kOffsetX, kOffsetY}, {kWidth, kHeight}};
  Platform::RectTransform& holder = UiPieces::Place(world, "ContentErrors", home, box);
  auto& errors = holder.gameObject().AddComponent<Game::Actors::ContentErrorsPanel>();
  errors.btn_Play = menus->btn_Play;
  Platform::RectTransform& panel = UiPieces::Fill(world, "Panel_ContentErrors", holder.transform());
  // The component sits on the holder and refers to this child, so the panel can be switched on or
  // off without touching the object that carries the component.
  errors.panel = panel.gameObject();
  // The whole panel takes the pointer: a press on it is the dismissing tap.
  UiPieces::AddImage(panel, kShade, Style::kRoundedRect).SetRaycastTarget(true);
  Platform::Transform& p = panel.transform();

  // Padding is taken off both sides; title, body and footer share this width.
  const float inner = kWidth - 2 * kPadding;
  // Counts all errors, not just those in the body. It is at least 1 here, since Lines gives
  // nothing for 0.
  const std::string title =
      std::to_string(content.report.ErrorCount()) +
      (content.report.ErrorCount() == 1 ? " CONTENT ERROR" : " CONTENT ERRORS");
  UiPieces::MakeLabel(world, "Title", p,
                      {{0, 1}, {0, 1}, {kPadding, -kPadding}, {inner, kTitleFont}}, title,
                      kTitleFont, kTitle, Platform::TextAlignment::UpperLeft);
  // The close mark: part of the panel, so a press on it dismisses too.
  Platform::RectTransform& cross =
      UiPieces::Place(world, "Close", p, {{1, 1}, {1, 1}, {-16, -16}, {kCrossSize, kCrossSize}});
  UiPieces::AddImage(cross, kCross, Style::kCircle);
  UiPieces::AddText(UiPieces::Fill(world, "Caption", cross.transform()), "X", kBodyFont,
                    Style::kText, Platform::TextAlignment::MiddleCenter);

  std::string body;
  // The line breaks come from Wrap, which counts characters and not pixels, so kLineChars has to
  // suit `inner` and kBodyFont.
  for (const std::string& line : lines) body += (body.empty() ? "" : "\n") + line;
  // The body starts below the padding, the title line and a gap of 18, and gets what `top` and
  // `footer` leave of kHeight. A change to the title or footer size moves it along.
  const float top = kPadding + kTitleFont + 18;
  const float footer = kBodyFont + kPadding;
  UiPieces::MakeLabel(world, "Body", p,
                      {{0, 1}, {0, 1}, {kPadding, -top}, {inner, kHeight - top - footer}}, body,
                      kBodyFont, Style::kText, Platform::TextAlignment::UpperLeft);
  UiPieces::MakeLabel(world, "Footer", p,
                      {{0.5f, 0}, {0.5f, 0}, {0, kPadding * 0.6f}, {inner, kBodyFont}},
                      "TAP HERE TO DISMISS", kBodyFont, Style::kTextSoft);
  // The settings panel, opened over the home screen, stays on top.
  if (auto* settings = menus->menu_Home->FindInChildren<Game::Actors::SettingsPanel>(true);
      settings && settings->panel)
    settings->panel->transform().SetAsLastSibling();
  return &errors;
}

}  // namespace Content
