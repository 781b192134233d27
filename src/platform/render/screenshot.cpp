#include "platform/render/screenshot.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/log.h"
#include "platform/own_file.h"
#include "platform/render/gl_context.h"
#include "platform/render/scene_renderer.h"

// The PNG writer's one implementation in the program.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace grocer {

namespace {

std::string& Error() {
  static std::string error;
  return error;
}

bool Fail(const std::string& why) {
  Error() = why;
  Log::Error("screenshot: " + why);
  return false;
}

// A framebuffer with colour and depth, multisampled when the driver offers it; `resolve` is the
// plain one the pixels are read from.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  GLuint resolveFbo = 0, resolveColor = 0;
  // Leaves `fbo` bound on success, because the renderer draws into whatever is bound. With samples
  // above 0 it also makes a single-sample framebuffer, since glReadPixels cannot read a
  // multisampled one. On false, the objects made so far stay in the fields, so the caller has to
  // call Free.
  bool Make(int width, int height, int samples) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && samples > 0) {
      glGenFramebuffers(1, &resolveFbo);
      glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
      glGenRenderbuffers(1, &resolveColor);
      glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
      ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    }
    return ok;
  }
  // Resets the fields too, so the same Target can go through Make again. Names still 0 are ignored
  // by the glDelete calls.
  void Free() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
    if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
    if (resolveColor) glDeleteRenderbuffers(1, &resolveColor);
    *this = Target{};
  }
};

}  // namespace

// This is the shared string itself, so the next render changes what the reference shows; copy it
// to keep the text.
const std::string& LastScreenshotError() { return Error(); }

// A failure before the read leaves `rgba` as it was; a GL error found after it leaves the rows
// unflipped. Once a Target has been made, framebuffer 0 is bound on return, whatever was bound
// before.
bool RenderToPixels(int width, int height, std::vector<unsigned char>& rgba) {
  Error().clear();
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    return Fail("size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range");
  std::string why;
  if (!GlContext::MakeCurrent(&why)) return Fail(why);
  // Drains errors left by earlier GL calls, so the check after glReadPixels does not blame this
  // frame for them.
  while (glGetError() != GL_NO_ERROR) {
  }

  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  Target target;
  // At most 4 samples: a driver limit of 8 gives 4, a limit of 2 gives 2. If that framebuffer is
  // incomplete, a second try goes without multisampling.
  if (!target.Make(width, height, std::min(4, static_cast<int>(maxSamples)))) {
    target.Free();
    if (!target.Make(width, height, 0)) {
      target.Free();
      return Fail("the offscreen framebuffer of " + std::to_string(width) + "x" + std::to_string(height) + " is not complete");
    }
  }
  SceneRenderer::Instance().RenderFrame(width, height);

  GLuint readFrom = target.fbo;
  if (target.resolveFbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.resolveFbo);
    // Blitting between rectangles of equal size averages the samples into one colour per pixel.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    readFrom = target.resolveFbo;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFrom);
  rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  // Rows must follow each other without padding, as the code below steps by width * 4 bytes. An
  // alignment of 8 would pad a 3 pixel row from 12 to 16 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  GLenum glError = glGetError();
  target.Free();
  if (glError != GL_NO_ERROR) return Fail("OpenGL error " + std::to_string(glError) + " while rendering");

  // GL rows run from the bottom; images from the top.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<unsigned char> swap(row);
  // Swaps each row with its mirror: with height 5, rows 0 and 4, then 1 and 3, while row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    unsigned char* a = rgba.data() + static_cast<size_t>(y) * row;
    unsigned char* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  // The scene is opaque: a PNG viewer should not show the background through it.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

std::string EncodePng(const unsigned char* rgba, int width, int height) {
  std::string png;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba, width * 4)) png.clear();
  return png;
}

bool RenderScreenshot(const std::string& pngPath, int width, int height, bool mayReplace) {
  std::vector<unsigned char> rgba;
  if (!RenderToPixels(width, height, rgba)) return false;
  std::string png = EncodePng(rgba.data(), width, height);
  if (png.empty()) return Fail("could not encode the picture for " + pngPath);
  // stb's own file writer never looks at what fwrite and fclose say: a full disk was a success.
  std::string why;
  if (!WriteWholeFile(pngPath, png, why, mayReplace)) return Fail("could not write " + pngPath + ": " + why);
  return true;
}

}  // namespace grocer
