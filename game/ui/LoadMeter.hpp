#pragma once
// LoadMeter: what the tornado carries, on the HUD. Its label gives the
// pieces on hand ("23 PIECES"), its bar how far the load is towards the next
// brick (every PlayerActor::kPiecesPerBrick pieces sell as one brick at the
// pad). While the tornado stands on the sell pad with less than a brick on
// hand, a hint says that there is nothing to sell yet.
//
// It reads the tornado's load after the frame's updates; the tornado and
// the pad are looked up once per level.
#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace Platform {
class GameObject;
class Image;
class Text;
}  // namespace Platform

namespace Game::Actors {
class PlayerActor;
}  // namespace Game::Actors

class SellArea;

class LoadMeter : public Platform::Component {
 public:
  Platform::Ref<Platform::Text> loadText;
  Platform::Ref<Platform::Image> brickFill;  // fill amount 0..1 to the next brick
  Platform::Ref<Platform::GameObject> padHint;

  std::int32_t pieces() const { return shownPieces_; }
  // Whether the tornado stands on the sell pad.
  bool OnPad() const;

  void LateUpdate() override;

 private:
  bool FindLevel();

  Platform::Ref<Game::Actors::PlayerActor> tornado_;
  Platform::Ref<SellArea> pad_;
  int framesToNextSearch_ = 0;
  std::int32_t shownPieces_ = -1;
};
