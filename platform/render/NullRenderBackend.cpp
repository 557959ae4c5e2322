/*
 * Walks a frame's lists in pass order and adds up draw calls and triangles without drawing. The
 * shadow, scene and world passes count only when the frame has a camera; the interface counts
 * either way. The totals gather in a local that replaces the last frame's stats at the end, while
 * the shadow cache carries over from frame to frame.
 */
#include "platform/render/NullRenderBackend.hpp"

#include <algorithm>

#include "platform/render/MeshGeometry.hpp"

namespace Platform {

void NullRenderBackend::Draw(const RenderFrame& frame) {
  FrameStats s;
  auto sprites = [&s](const std::vector<SpriteVertex>& list) {
    if (list.empty()) return;
    ++s.drawCalls;
    s.triangles += static_cast<int>(list.size() / 3);
  };
  if (frame.view.hasCamera) {
    if (frame.view.clearMode == ClearMode::Skybox) {
      ++s.drawCalls;
      s.triangles += 1;
    }
    // The shadow pass as the GL backend draws it: every caster at once, or
    // the standing ones into the kept depth and the moving ones over it.
    const bool map = frame.view.shadows && frame.view.shadowQuality != ShadowQuality::Blob;
    const bool moving = frame.view.shadowQuality == ShadowQuality::Full;
    const ShadowDraw how =
        map ? shadowCache_.Decide(frame.view.shadow.staticKey()) : ShadowDraw::Kept;
    // A frame with a camera but no shadow map drops the cache's state; a frame without a camera
    // leaves it as it was.
    if (!map) shadowCache_.Forget();
    s.staticShadowDrawn = map && how != ShadowDraw::Kept;
    auto draw = [&](MeshShape shape, int count) {
      if (count <= 0) return;
      s.drawCalls += frame.drawEachObject ? count : 1;
      s.triangles += MeshGeometry::TriangleCountOf(shape) * count;
    };
    auto cast = [&](const MeshBatch& batch, int count) {
      draw(batch.shape, count);
      s.shadowCasters += std::max(count, 0);
    };
    for (const MeshBatch& batch : frame.batches) {
      if (!map || !batch.castsShadow) continue;
      // With staticCount() 7 and moving() 3 at Full quality, KeepNew adds 10 casters in two draws,
      // Kept adds 3 in one.
      if (how == ShadowDraw::Whole) {
        cast(batch, moving ? batch.count : batch.staticCount());
        continue;
      }
      if (how == ShadowDraw::KeepNew) cast(batch, batch.staticCount());
      if (moving) cast(batch, batch.moving());
    }
    for (const MeshBatch& batch : frame.batches) {
      draw(batch.shape, batch.inView());
      // A batch counts here even when none of its instances are in view and it adds no draw.
      ++s.batches;
      s.instances += batch.inView();
    }
    sprites(frame.effects);
    sprites(frame.worldText);
  }
  sprites(frame.interface);
  s.meshObjects = frame.meshObjects;
  s.particles = frame.particles;
  s.trails = frame.trails;
  s.worldTexts = frame.worldTexts;
  s.interfaceItems = frame.interfaceItems;
  stats_ = s;
  ++frames_;
}

bool NullRenderBackend::ReadPixels(PixelImage&, std::string& error) {
  error = "the null renderer draws no pixels";
  return false;
}

}  // namespace Platform
