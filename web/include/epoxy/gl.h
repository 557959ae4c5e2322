// The GL backend's GL header in the browser build: WebGL 2 is OpenGL ES 3.0,
// whose functions Emscripten links directly (no loader as on the desktop).
#pragma once
#include <GLES3/gl3.h>

// The backend checks for OpenGL 3.3 through libepoxy. In the page the
// context is WebGL 2 (OpenGL ES 3.0), which WebWindow::Open made or failed
// on, and which has all the backend uses: it passes as 3.3.
static inline int epoxy_gl_version(void) { return 33; }
