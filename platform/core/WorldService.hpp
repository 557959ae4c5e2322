#pragma once
// A platform service owned by the World (physics, tweens, UI events, input,
// preference store...). The World calls each hook at its place in the frame:
//
//   FrameBegin        input polling                       (before physics)
//   FixedStep         after the fixed-update callbacks     (physics step + contacts)
//   BeforeUpdate      before the update callbacks          (UI pointer events)
//   AfterUpdate       after update callbacks and routines  (tween update)
//   AfterLateUpdate   after the late-update callbacks
//   Render            drawing (nothing headless)
//   EndFrame          after deferred destruction           (preference-store commit)
//   Quit              after every component is destroyed   (flush and close)
//
// Within one hook, services run by ascending ServiceOrder(), then by the order
// in which they were added. A service never calls game code while it iterates
// its own structures: it gathers, then delivers.
namespace Platform {

class World;

class WorldService {
 public:
  virtual ~WorldService() = default;

  virtual int ServiceOrder() const { return 0; }
  virtual void FrameBegin(World&) {}
  virtual void FixedStep(World&) {}
  virtual void BeforeUpdate(World&) {}
  virtual void AfterUpdate(World&) {}
  virtual void AfterLateUpdate(World&) {}
  virtual void Render(World&) {}
  virtual void EndFrame(World&) {}
  virtual void Quit(World&) {}
};

}  // namespace Platform
