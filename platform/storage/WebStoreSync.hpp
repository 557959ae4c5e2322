#pragma once
// Keeps the browser's copy of the preference store. In the page the store's
// SQLite file lives in a memory file system whose contents reach the
// browser's storage (IndexedDB) only when synced, so after every frame whose
// commit wrote something, and once more when the World quits (after the
// store closed), this service asks for a sync. The page also syncs when it is
// hidden or left (web/page.js). The sync itself is given (`sync`), so this
// file builds and is tested without a browser.
#include <functional>
#include <utility>

#include "platform/core/WorldService.hpp"

namespace Platform {

class WebStoreSync final : public WorldService {
 public:
  explicit WebStoreSync(std::function<void()> sync) : sync_(std::move(sync)) {}

  // After the store's commit (1000) at the end of the frame and at quit.
  int ServiceOrder() const override { return 1001; }
  void AfterLateUpdate(World& world) override;
  void EndFrame(World& world) override;
  void Quit(World& world) override;

  int syncs() const { return syncs_; }

 private:
  void Sync();

  std::function<void()> sync_;
  bool pending_ = false;
  int syncs_ = 0;
};

}  // namespace Platform
