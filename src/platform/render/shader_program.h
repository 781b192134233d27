// LinkShaderProgram: builds a GL program from a vertex and a fragment shader, for the 3D pass and
// the interface pass alike. A shader that does not compile or link is logged with its name and
// the driver's message, and gives program 0.
#pragma once

#include <epoxy/gl.h>

namespace grocer {

GLuint LinkShaderProgram(const char* vertexSource, const char* fragmentSource, const char* name);

}  // namespace grocer
