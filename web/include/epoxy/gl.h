#pragma once
// The browser's GL: WebGL 2, which is OpenGL ES 3.0. Stands in for libepoxy, which the desktop uses
// to load OpenGL 3.3, so that the renderer's sources build unchanged.
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
// As epoxy counts: 30 for ES 3.0.
inline int epoxy_gl_version() { return 30; }
