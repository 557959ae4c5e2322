/*
 * Reads the tornado's load late in each frame and redraws the label and bar only when the whole
 * number of pieces changes. The hint is decided every frame, because the tornado can enter or
 * leave the pad with its load unchanged. Everything depends on FindLevel having both the tornado
 * and the pad.
 */
#include "game/ui/LoadMeter.hpp"

#include <cmath>
#include <string>

#include "game/economy/SellArea.hpp"
#include "game/tornado/PlayerActor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

using Game::Actors::PlayerActor;

namespace {
constexpr int kSearchInterval = 30;  // frames between searches while no level stands
}  // namespace

bool LoadMeter::FindLevel() {
  if (tornado_ && pad_) return true;
  // The counter starts at 0, so the first call searches at once; after a failed search the next 30
  // calls return early.
  if (framesToNextSearch_-- > 0) return false;
  framesToNextSearch_ = kSearchInterval;
  tornado_ = world().FindFirst<PlayerActor>();
  pad_ = world().FindFirst<SellArea>();
  return tornado_ && pad_;
}

bool LoadMeter::OnPad() const {
  if (!tornado_ || !pad_) return false;
  const Platform::Transform& pad = pad_->transform();
  // Half extents used when the pad has no box collider: 3 units each way from its centre.
  Platform::Vector3 half(3, 0, 3);
  if (const auto* box = pad.gameObject().Get<Platform::BoxCollider>())
    half = box->size() * pad.lossyScale() * 0.5f;
  const Platform::Vector3 d = tornado_->transform().position() - pad.position();
  // Height is ignored, and std::abs on the extents keeps a negative scale from failing every test.
  return std::abs(d.x) <= std::abs(half.x) && std::abs(d.z) <= std::abs(half.z);
}

void LoadMeter::LateUpdate() {
  if (!FindLevel()) {
    if (padHint) padHint->SetActive(false);
    return;
  }
  const auto pieces = static_cast<std::int32_t>(std::floor(tornado_->pieceCapacity));
  // shownPieces_ starts at -1, so a load of 0 is still written the first time.
  if (pieces != shownPieces_) {
    shownPieces_ = pieces;
    if (loadText) loadText->SetText(std::to_string(pieces) + (pieces == 1 ? " PIECE" : " PIECES"));
    if (brickFill) {
      const std::int32_t step = PlayerActor::kPiecesPerBrick;
      // If a brick took 10 pieces, 23 would fill 0.3 of the bar; an exact multiple shows it empty.
      brickFill->SetFillAmount(static_cast<float>(pieces % step) / static_cast<float>(step));
    }
  }
  if (padHint) {
    const bool nothingToSell = pieces < PlayerActor::kPiecesPerBrick && OnPad();
    if (padHint->IsActiveSelf() != nothingToSell) padHint->SetActive(nothingToSell);
  }
}
