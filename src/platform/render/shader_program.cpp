#include "platform/render/shader_program.h"

#include <string>

#include "platform/log.h"

namespace grocer {

namespace {

#if GROCER_WEB
// The shaders are written for desktop GLSL 3.30; WebGL 2 takes the same code as GLSL ES 3.00.
std::string ForThisGl(const char* source) {
  std::string text = source;
  const std::string desktop = "#version 330 core";
  if (text.compare(0, desktop.size(), desktop) == 0)
    text.replace(0, desktop.size(), "#version 300 es\nprecision highp float;");
  return text;
}
#else
std::string ForThisGl(const char* source) { return source; }
#endif

GLuint Compile(GLenum kind, const char* glsl, const char* name) {
  std::string text = ForThisGl(glsl);
  const char* source = text.c_str();
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error(std::string("shader ") + name + " does not compile: " + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint LinkShaderProgram(const char* vertexSource, const char* fragmentSource, const char* name) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // While attached, the shaders are only marked for deletion; GL frees them along with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    Log::Error(std::string("shader ") + name + " does not link: " + log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace grocer
