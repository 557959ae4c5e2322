#pragma once
// GlShaders: the GLSL programs GlRenderBackend draws with, and how one is
// built. Each body is written without a #version line; Link puts
// "#version 330 core" and the caller's defines in front, so one body serves
// both the instanced and the one-draw-per-object variant (EACH_OBJECT).
//
//   Lit     the scene's meshes: sun and sky/ground ambient per vertex, the
//           shadow-map lookup and the fog per pixel;
//   Depth   the shadow pass: positions only, into the sun's depth map;
//   Sky     one full-screen triangle with the sky gradient (sky box clear);
//   Sprite  the streamed triangles of effects, world text and the interface.
#include <epoxy/gl.h>

#include <string>

namespace Platform::GlShaders {

struct Source {
  const char* vertex;
  const char* fragment;
};

extern const Source kLit;
extern const Source kDepth;
extern const Source kSky;
extern const Source kSprite;

// The linked program, or 0 with `error` saying which stage failed and the
// driver's log.
GLuint Link(const Source& source, const char* defines, std::string& error);

}  // namespace Platform::GlShaders
