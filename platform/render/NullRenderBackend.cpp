#include "platform/render/NullRenderBackend.hpp"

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
    for (const MeshBatch& batch : frame.batches) {
      const int triangles = MeshGeometry::TriangleCountOf(batch.shape) * batch.count;
      const int draws = frame.drawEachObject ? batch.count : 1;
      if (frame.view.shadows && batch.castsShadow) {
        s.drawCalls += draws;
        s.triangles += triangles;
      }
      s.drawCalls += draws;
      s.triangles += triangles;
      ++s.batches;
      s.instances += batch.count;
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
