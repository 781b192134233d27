#include "platform/ui/ui_renderer.h"

#include <SDL2/SDL_video.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/render/shader_program.h"
#include "platform/render_hooks.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_font.h"

namespace grocer {

namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aDepth;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
  gl_Position.z = aDepth;  // the projection is orthographic: w is 1
}
)";

// White texels leave the vertex colour as it is, so plain shapes and glyphs share one program and
// one texture; a texel with alpha 0.5 halves the vertex alpha.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 outColor;
void main() { outColor = vColor * texture(uAtlas, vUv); }
)";

struct GLState {
  bool ready = false;
  bool failed = false;
  GLuint program = 0, vao = 0, vbo = 0, depthVbo = 0, ebo = 0, atlas = 0;
  GLint projection = -1, sampler = -1;
  void* context = nullptr;  // the context the objects belong to
};

GLState& G() {
  static GLState g;
  return g;
}

UIDrawList& Frame() {
  static UIDrawList list;
  return list;
}

bool Setup() {
  GLState& g = G();
  // A new context (the window reopened, a hidden one for a screenshot) has none of our objects;
  // the old ones died with their context.
  void* current = SDL_GL_GetCurrentContext();
  if (g.context != current) g = GLState{};
  g.context = current;
  if (g.ready) return true;
  if (g.failed) return false;
  g.program = LinkShaderProgram(kVertexShader, kFragmentShader, "interface");
  if (!g.program) {
    g.failed = true;
    return false;
  }
  g.projection = glGetUniformLocation(g.program, "uProjection");
  g.sampler = glGetUniformLocation(g.program, "uAtlas");

  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.depthVbo);
  glGenBuffers(1, &g.ebo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  const GLsizei stride = sizeof(ImDrawVert);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindBuffer(GL_ARRAY_BUFFER, g.depthVbo);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(float), nullptr);
  glBindVertexArray(0);

  // The font atlas, with the white pixel every shape samples.
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  UIFont::Atlas().GetTexDataAsRGBA32(&pixels, &width, &height);
  glGenTextures(1, &g.atlas);
  glBindTexture(GL_TEXTURE_2D, g.atlas);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  UIFont::Atlas().SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(g.atlas)));
  g.ready = true;
  return true;
}

// What the pass changes, put back afterwards so the 3D renderer finds its state as it left it.
struct SavedState {
  GLint program, vao, arrayBuffer, texture, activeTexture, viewport[4], scissor[4];
  GLint blendSrcRgb, blendDstRgb, blendSrcAlpha, blendDstAlpha, blendEqRgb, blendEqAlpha;
  GLint depthFunc;
  GLboolean blend, cull, depth, scissorTest, depthMask;

#if GROCER_WEB
  // In the browser each query waits for the GPU process (about a millisecond apiece), and the
  // 3D pass sets every state it uses at the start of its frame: nothing is read or put back.
  SavedState() = default;
  ~SavedState() = default;
#else
  SavedState() {
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEqRgb);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEqAlpha);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    blend = glIsEnabled(GL_BLEND);
    cull = glIsEnabled(GL_CULL_FACE);
    depth = glIsEnabled(GL_DEPTH_TEST);
    scissorTest = glIsEnabled(GL_SCISSOR_TEST);
  }
  ~SavedState() {
    glUseProgram(static_cast<GLuint>(program));
    glBindVertexArray(static_cast<GLuint>(vao));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glActiveTexture(static_cast<GLenum>(activeTexture));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    glBlendEquationSeparate(static_cast<GLenum>(blendEqRgb), static_cast<GLenum>(blendEqAlpha));
    glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                        static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
    glDepthMask(depthMask);
    glDepthFunc(static_cast<GLenum>(depthFunc));
    Toggle(GL_BLEND, blend);
    Toggle(GL_CULL_FACE, cull);
    Toggle(GL_DEPTH_TEST, depth);
    Toggle(GL_SCISSOR_TEST, scissorTest);
  }
#endif
  static void Toggle(GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); }
};

// Registered with the renderer when the program starts; it is only ever called with a context.
[[maybe_unused]] const bool kOverlay = (RenderHooks::Overlays().push_back(&UIRenderer::Render), true);

}  // namespace

void UIRenderer::Render(int framebufferWidth, int framebufferHeight) {
  if (framebufferWidth <= 0 || framebufferHeight <= 0 || !Setup()) return;
  const int width = Input::screenWidth(), height = Input::screenHeight();
  UIDrawList& frame = Frame();
  frame.Build(width, height);
  ImDrawData& data = frame.data();
  if (data.TotalIdxCount == 0) return;

  GLState& g = G();
  [[maybe_unused]] SavedState saved;  // puts the state back as it goes
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  // Tested against the store's depth, never written: a floor sign or a world label behind a
  // shopper is hidden, the rest of the interface (at the near plane) always passes.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, framebufferWidth, framebufferHeight);
  glm::mat4 projection = glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f);
  glUseProgram(g.program);
  glUniformMatrix4fv(g.projection, 1, GL_FALSE, glm::value_ptr(projection));
  glUniform1i(g.sampler, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, g.atlas);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);

  const float sx = static_cast<float>(framebufferWidth) / static_cast<float>(width);
  const float sy = static_cast<float>(framebufferHeight) / static_cast<float>(height);
  const std::vector<float>& depths = frame.depths();
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* list = data.CmdLists[n];
    std::vector<float> depth(depths.begin(), depths.end());
    depth.resize(static_cast<size_t>(list->VtxBuffer.Size), -1.0f);
    glBindBuffer(GL_ARRAY_BUFFER, g.depthVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(depth.size() * sizeof(float)), depth.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                 list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.ElemCount == 0) continue;
      // Clip rects are in interface pixels with y down; the scissor wants framebuffer pixels, y up.
      float x0 = std::max(cmd.ClipRect.x, 0.0f) * sx, y0 = std::max(cmd.ClipRect.y, 0.0f) * sy;
      float x1 = std::min(cmd.ClipRect.z, static_cast<float>(width)) * sx;
      float y1 = std::min(cmd.ClipRect.w, static_cast<float>(height)) * sy;
      if (x1 <= x0 || y1 <= y0) continue;
      glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(framebufferHeight) - y1),
                static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
      glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                               sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<intptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))),
                               static_cast<GLint>(cmd.VtxOffset));
    }
  }
}

void UIRenderer::ReleaseGL() {
  GLState& g = G();
  if (g.ready) {
    glDeleteProgram(g.program);
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.depthVbo);
    glDeleteBuffers(1, &g.ebo);
    glDeleteTextures(1, &g.atlas);
  }
  g = GLState{};
}

}  // namespace grocer
