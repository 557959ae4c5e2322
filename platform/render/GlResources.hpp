#pragma once
// GlResources: every GL object GlRenderBackend draws with (programs, mesh
// buffers, the instance and sprite streams, the shadow map, the font
// texture), made once by Create and deleted with it. Needs the GL context
// current for its whole life.
//
// Vertex layouts: a mesh VAO reads position (0) and normal (1) from its own
// buffer and, per instance, a world matrix (2..5, four columns) and a colour
// (6) from the shared instance buffer; BindInstances points those at one
// batch's range. The sprite VAO reads SpriteVertex: position (0), uv (1),
// colour (2), fill (3).
#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <string>

#include "platform/render/MeshView.hpp"

namespace Platform {

class FontAtlas;

struct GlMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
};

using GlMeshSet = std::array<GlMesh, kMeshShapeCount>;

struct GlResources {
  // The lit meshes, and their welded copies for the depth-only shadow pass.
  GlMeshSet meshes{};
  GlMeshSet shadowMeshes{};
  GLuint instanceBuffer = 0;
  size_t instanceCapacity = 0;  // bytes
  GLuint spriteVao = 0, spriteBuffer = 0, emptyVao = 0;
  size_t spriteCapacity = 0;  // bytes
  // Each program in its instanced and its one-draw-per-object variant.
  GLuint lit = 0, litEach = 0, depth = 0, depthEach = 0, sky = 0, sprite = 0;
  // This frame's shadow map, and the standing casters' depth kept between
  // frames (copied into it before the moving casters are drawn).
  GLuint shadowFramebuffer = 0, shadowTexture = 0;
  GLuint staticShadowFramebuffer = 0, staticShadowTexture = 0;
  GLuint fontTexture = 0, blankTexture = 0;
  const FontAtlas* uploadedFont = nullptr;

  GlResources() = default;
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;
  ~GlResources();

  // Builds everything, with a square shadow map of `shadowMapSize` texels;
  // false with a message when a program or the shadow framebuffer fails.
  bool Create(int shadowMapSize, std::string& error);
  // Uploads the atlas's coverage into the font texture unless this atlas is
  // the one uploaded last.
  void UploadFont(const FontAtlas& font);
  // Points the bound mesh VAO's instance attributes at the instances from
  // `first` on.
  void BindInstances(int first) const;
};

}  // namespace Platform
