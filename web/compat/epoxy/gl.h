// The web build draws with WebGL 2, which is OpenGL ES 3.0: this stands in for libepoxy's header
// with ES 3.0's, plus the two desktop calls the game makes that ES names differently.
#pragma once

#include <GLES3/gl3.h>

inline void glClearDepth(double depth) { glClearDepthf(static_cast<GLfloat>(depth)); }

// ES 3.0 has no base vertex; the interface never asks for one (its vertex lists stay under 64k
// vertices with 16-bit indices, so every offset is 0).
inline void glDrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint) {
  glDrawElements(mode, count, type, indices);
}
