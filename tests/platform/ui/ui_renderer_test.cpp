// The interface's GL pass on an offscreen context (skipped where no GL can be had): pixels show
// the images' colours, fills, masks and text, and the 3D renderer's GL state survives the pass.
// Set GROCER_UI_PREVIEW=file.ppm to write the icon sheet drawn by the last case.
#include "platform/ui/ui_renderer.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/input.h"
#include "platform/ui/ui_icons.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Draws canvases into a 270 by 480 renderbuffer and judges them by the pixels read back. SetUp
// opens a hidden window with a GL context and leaves its own framebuffer bound, which Render
// relies on: it clears that target, runs the interface pass and copies the result to pixels_,
// where At, Lit and WritePreview look. A case therefore loads a scene, calls Render and only then
// asks for pixels; before that pixels_ is empty. The state case needs no pixels and calls
// UIRenderer itself. Input's screen size is shared by the whole process, so SetUp matches it to
// the target and TearDown sets 540 by 960 again.
constexpr int kWidth = 270, kHeight = 480;  // a quarter of the reference screen: 4 units a pixel

class UIRendererTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // A skip leaves SetUp at once but TearDown still runs, so each resource is recorded in a
    // member as soon as it exists and TearDown frees just what was reached.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    videoUp_ = true;
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("ui test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) GTEST_SKIP() << "no window: " << SDL_GetError();
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) GTEST_SKIP() << "no GL 3.3 context: " << SDL_GetError();
    SDL_GL_MakeCurrent(window_, context_);
    glGenFramebuffers(1, &fbo_);
    // The pass draws into this renderbuffer and not the window's own surface, because GL does not
    // promise the contents of pixels in a hidden window.
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    Input::SetScreenSize(kWidth, kHeight);
  }
  void TearDown() override {
    // A context means the framebuffer and renderbuffer were made too. The GL objects go while the
    // context is still current; after SDL_GL_DeleteContext the calls would have no context to work
    // on.
    if (context_) {
      UIRenderer::ReleaseGL();
      glDeleteFramebuffers(1, &fbo_);
      glDeleteRenderbuffers(1, &colour_);
      SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Input::SetScreenSize(540, 960);
    EngineTest::TearDown();
  }

  void Render() {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    UIRenderer::Render(kWidth, kHeight);
    // Four bytes a pixel, so a row is 1080 bytes, a multiple of GL's default pack alignment of 4,
    // and no padding comes between rows. The vector must have its full size before GL writes into
    // it.
    pixels_.assign(static_cast<size_t>(kWidth * kHeight * 4), 0);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  }
  // Pixel at (x, y) from the top-left corner.
  glm::ivec3 At(int x, int y) const {
    // glReadPixels delivers the bottom row first, so y is flipped: At(0, 0) reads row 479, at byte
    // 479 * 270 * 4 = 517320. There is no range check; callers keep x below 270 and y below 480.
    size_t i = static_cast<size_t>(((kHeight - 1 - y) * kWidth + x) * 4);
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  // Counts the pixels that are not pure black in a box whose right and lower edges are excluded.
  // It works only over the black clear colour, and even a faint antialiased edge counts.
  int Lit(int x0, int y0, int x1, int y1) const {
    int lit = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) lit += At(x, y) != glm::ivec3(0);
    return lit;
  }
  void WritePreview() const {
    const char* path = std::getenv("GROCER_UI_PREVIEW");
    if (!path) return;
    std::ofstream out(path, std::ios::binary);
    // Binary PPM: a text header with size and largest value, then three bytes a pixel from the top
    // row down, which is the order At counts in. Alpha is dropped.
    out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        glm::ivec3 c = At(x, y);
        out.put(static_cast<char>(c.x)).put(static_cast<char>(c.y)).put(static_cast<char>(c.z));
      }
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint fbo_ = 0, colour_ = 0;
  bool videoUp_ = false;
  std::vector<unsigned char> pixels_;
};

TEST_F(UIRendererTest, ImagesFillsMasksAndTextReachThePixels) {
  // Pixel boxes (y down): Red 0..50 x 0..25, Half 0..50 x 50..75 filled half from the left,
  // Grey 100..150 x 0..25 fully grey, Masked: a 100-pixel child inside a 25-pixel mask at
  // 200..225 x 0..25, Label: white text in 0..270 x 100..150.
  Load(R"({ "objects": [ { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Red", "components": [ { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
        "sizeDelta": [200, 100] }, { "type": "Image", "color": [1, 0, 0, 1] } ] },
    { "name": "Half", "components": [ { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
        "anchoredPosition": [0, -200], "sizeDelta": [200, 100] }, { "type": "Image", "color": [0, 1, 0, 1], "fillAmount": 0.5 } ] },
    { "name": "Grey", "components": [ { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
        "anchoredPosition": [400, 0], "sizeDelta": [200, 100] }, { "type": "Image", "color": [1, 0, 0, 1], "effectAmount": 1 } ] },
    { "name": "Mask", "components": [ { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
        "anchoredPosition": [800, 0], "sizeDelta": [100, 100] }, { "type": "RectMask" } ], "children": [
      { "name": "Wide", "components": [ { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
          "sizeDelta": [400, 100] }, { "type": "Image", "color": [0, 0, 1, 1] } ] } ] },
    { "name": "Label", "components": [ { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
        "anchoredPosition": [0, -400], "sizeDelta": [0, 200] }, { "type": "Text", "text": "Grocer 123", "fontSize": 120 } ] } ] } ] })");
  Render();
  // The samples lie well inside or outside the boxes, away from their edges, so exact colours can
  // be asked for.
  EXPECT_EQ(At(25, 12), glm::ivec3(255, 0, 0));
  EXPECT_EQ(At(60, 12), glm::ivec3(0, 0, 0));
  EXPECT_EQ(At(12, 62), glm::ivec3(0, 255, 0)) << "filled part";
  // The box is 50 pixels wide and half filled, so the fill ends at x 25: 12 is before it and 37
  // after it.
  EXPECT_EQ(At(37, 62), glm::ivec3(0, 0, 0)) << "unfilled part";
  glm::ivec3 grey = At(125, 12);
  // The grey is the red weight alone, 0.299 * 255 = 76.2; the tolerance allows for rounding in the
  // shader and the 8-bit target.
  EXPECT_NEAR(grey.x, 76, 2);  // 0.299 of 255
  EXPECT_EQ(grey.x, grey.y);
  EXPECT_EQ(grey.y, grey.z);
  EXPECT_EQ(At(212, 12), glm::ivec3(0, 0, 255)) << "inside the mask";
  // The child is 400 units wide and would reach from x 200 to 300, so 240 is black only because
  // the mask ends at 225.
  EXPECT_EQ(At(240, 12), glm::ivec3(0, 0, 0)) << "cut by the mask";
  // The label's box holds 270 * 50 = 13500 pixels. The low bound proves that glyphs were drawn
  // without tying the case to their exact shapes.
  EXPECT_GT(Lit(0, 100, 270, 150), 300) << "the label's glyphs";
  EXPECT_EQ(Lit(0, 160, 270, 480), 0) << "nothing below the label";
}

TEST_F(UIRendererTest, GLStateIsRestoredAfterThePass) {
  Load(R"({ "objects": [ { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Dot", "components": [ { "type": "Image" } ] } ] } ] })");
  // The three switches are put in a known state first, so that any change the pass leaves behind
  // shows in the checks.
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  UIRenderer::Render(kWidth, kHeight);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  // GL keeps an error until it is asked for, so this also catches one raised earlier, in SetUp or
  // while setting the switches.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(UIRendererTest, IconSheetDrawsEveryIcon) {
  // Every icon in a grid of 6 columns, 45 pixels a cell, on a mid-grey backdrop.
  nlohmann::json hud = {{"name", "HUD"}, {"components", {{{"type", "Canvas"}}}}};
  // The backdrop is the first child, so the icons come after it and are drawn on top. Anchors from
  // 0 to 1 with a zero sizeDelta stretch it over the whole canvas.
  hud["children"].push_back({{"name", "Backdrop"}, {"components", {{{"type", "Image"}, {"color", {0.35, 0.4, 0.45, 1}}},
                                                                   {{"type", "RectTransform"}, {"anchorMin", {0, 0}},
                                                                    {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}}});
  const auto& names = UIIcons::Names();
  for (size_t i = 0; i < names.size(); ++i) {
    // In canvas units, 4 to a pixel, with y negative because the anchor is the top edge. Icon 7 is
    // in column 1, row 1: x = 200, y = -200, which is pixel (50, 50). The last column starts at
    // pixel 230, so even the 40-pixel bar ends at 270, the screen's edge.
    float x = 20 + static_cast<float>(i % 6) * 180, y = -20 - static_cast<float>(i / 6) * 180;
    nlohmann::json colour = names[i] == "rounded" || names[i] == "bar" || names[i] == "circle" ? nlohmann::json{1, 0.6, 0.2, 1}
                                                                                               : nlohmann::json{1, 1, 1, 1};
    hud["children"].push_back(
        {{"name", names[i]},
         {"components",
          {{{"type", "RectTransform"}, {"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"pivot", {0, 1}},
            {"anchoredPosition", {x, y}}, {"sizeDelta", {names[i] == "bar" ? 160 : 140, names[i] == "bar" ? 60 : 140}}},
           {{"type", "Image"}, {"sprite", names[i]}, {"color", colour}}}}});
  }
  SceneLoader::LoadJson(scene(), {{"objects", {hud}}}, "icons.json");
  Render();
  WritePreview();
  for (size_t i = 0; i < names.size(); ++i) {
    int x = 5 + static_cast<int>(i % 6) * 45, y = 5 + static_cast<int>(i / 6) * 45;
    // Counts the pixels of the icon's 35 by 35 square that differ from the backdrop. The reference
    // pixel at x 2 is left of the first column, which starts at 5, so no icon covers it.
    int changed = 0;
    for (int yy = y; yy < y + 35; ++yy)
      for (int xx = x; xx < x + 35; ++xx) changed += At(xx, yy) != At(2, 478);
    // 60 of 1225 pixels is about a twentieth: enough to catch a blank icon, low enough for thin
    // line drawings.
    EXPECT_GT(changed, 60) << names[i] << " drew next to nothing";
  }
}

// On a sign's white plate an icon still reads: the egg is more than its yolk, and the
// vegetables' icon is the green head the store stocks, not an orange carrot.
TEST_F(UIRendererTest, ProductIconsReadOnAWhitePlate) {
  nlohmann::json hud = {{"name", "HUD"}, {"components", {{{"type", "Canvas"}}}}};
  hud["children"].push_back(
      {{"name", "Plate"},
       {"components",
        {{{"type", "Image"}, {"color", {1, 1, 1, 1}}},
         {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}}});
  const char* icons[] = {"BreakFast", "Vegetable"};
  for (int i = 0; i < 2; ++i)
    hud["children"].push_back({{"name", icons[i]},
                               {"components",
                                {{{"type", "RectTransform"},
                                  {"anchorMin", {0, 1}},
                                  {"anchorMax", {0, 1}},
                                  {"pivot", {0, 1}},
                                  {"anchoredPosition", {20 + 180 * i, -20}},
                                  {"sizeDelta", {140, 140}}},
                                 {{"type", "Image"}, {"sprite", icons[i]}, {"color", {1, 1, 1, 1}}}}}});
  SceneLoader::LoadJson(scene(), {{"objects", {hud}}}, "plate.json");
  Render();
  auto count = [&](int cell, auto&& test) {
    int n = 0;
    for (int y = 5; y < 40; ++y)
      for (int x = 5 + 45 * cell; x < 40 + 45 * cell; ++x) n += test(At(x, y)) ? 1 : 0;
    return n;
  };
  const int egg = count(0, [](glm::ivec3 c) { return c.x + c.y + c.z < 3 * 235; });
  EXPECT_GT(egg, 250) << "the egg shows as little more than its yolk";
  const int green = count(1, [](glm::ivec3 c) { return c.y > c.x + 40 && c.y > c.z + 40; });
  const int orange = count(1, [](glm::ivec3 c) { return c.x > c.y + 60 && c.x > c.z + 100; });
  EXPECT_GT(green, 300) << "a green head";
  EXPECT_LT(orange, 20) << "no carrot";
}

}  // namespace
}  // namespace grocer
