// The window's input: SDL events become the game's keys and pointer (pixels, origin at the
// bottom-left), Escape and closing quit, and the drawable size is the screen size. Runs on SDL's
// offscreen driver when there is no display.
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/input.h"
#include "platform/render/gl_context.h"
#include "platform/render/screenshot.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Feeds made-up SDL events to a hidden window and checks what reaches Input and Engine. A case
// fills in an event, Push queues it, and Frame polls the window before stepping the engine, so the
// event counts in that same frame; the checks follow the step. Quitting is checked after the poll
// alone. SDL's queue and the Input and Engine state are shared, so a case has to clear what would
// blur its next check.
class WindowInput : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.width = 200;
    options.height = 400;
    options.hidden = true;
    std::string error;
    ASSERT_TRUE(window.Open(options, &error)) << error;
  }
  void TearDown() override {
    window.Close();
    EngineTest::TearDown();
  }
  // SDL_PushEvent copies the event into its queue, so the parameter may go out of scope before the
  // poll.
  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
  }
  void Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
  }
  void Frame() {
    window.PollEvents();
    Step();
  }
  Window window;
};

TEST_F(WindowInput, KeysArriveAsTheGamesKeys) {
  struct Case {
    SDL_Keycode sdl;
    // The name needs its namespace here: inside the fixture, plain Key finds the method that
    // pushes key events. In front of "::" only types and namespaces are looked up, so Key::UpArrow
    // below still works.
    grocer::Key key;
  } cases[] = {{SDLK_UP, Key::UpArrow}, {SDLK_RIGHT, Key::RightArrow}, {SDLK_k, Key::K}, {SDLK_o, Key::O}, {SDLK_3, Key::Alpha3}};
  for (const Case& c : cases) {
    Key(c.sdl, true);
    // Press and release go through separate frames, so each is checked right after the frame that
    // carried it.
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(c.key)) << SDL_GetKeyName(c.sdl);
    Key(c.sdl, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(c.key)) << SDL_GetKeyName(c.sdl);
  }
}

TEST_F(WindowInput, TheMouseAndAFingerAreThePointerWithYUpwards) {
  EXPECT_EQ(Input::screenWidth(), window.drawableWidth());
  EXPECT_EQ(Input::screenHeight(), window.drawableHeight());
  // Mouse events use window units but Input uses drawable pixels, which differ on a dense display.
  // With a drawable 800 high the scale is 2, and the click at (50, 100) becomes (100, 600).
  float scale = static_cast<float>(window.drawableHeight()) / 400.0f;
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.state = SDL_PRESSED;
  down.button.x = 50;
  down.button.y = 100;
  Push(down);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_EQ(Input::mousePosition(), glm::vec2(50 * scale, (400 - 100) * scale));
  // The copy keeps the button and position, so only the type and state differ.
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  up.button.state = SDL_RELEASED;
  Push(up);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp());

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  // SDL gives finger positions as fractions of the window with y downwards, so 0.75 from the top
  // is 0.25 from the bottom. In a 200 by 400 drawable that is pixel (50, 100).
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.75f;
  Push(finger);
  Frame();
  EXPECT_TRUE(Input::GetMouseButton());
  EXPECT_NEAR(Input::mousePosition().x, 0.25f * static_cast<float>(window.drawableWidth()), 1e-3f);
  EXPECT_NEAR(Input::mousePosition().y, 0.25f * static_cast<float>(window.drawableHeight()), 1e-3f);
  finger.type = SDL_FINGERUP;
  Push(finger);
  Frame();
  EXPECT_FALSE(Input::GetMouseButton());
}

TEST_F(WindowInput, EscapeAndClosingTheWindowQuit) {
  Key(SDLK_ESCAPE, true);
  window.PollEvents();
  EXPECT_TRUE(Engine::Instance().quitRequested());
  // Clears the request made by Escape; otherwise the second check would pass without the quit
  // event.
  Engine::Instance().Reset();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  window.PollEvents();
  EXPECT_TRUE(Engine::Instance().quitRequested());
}

TEST_F(WindowInput, AScreenshotWhileTheWindowIsOpenUsesItsContext) {
  Load(R"({"objects": [{"name": "Cam", "components": [{"type": "Camera"}]},
                       {"name": "Box", "position": [0, 0, 5], "components": [{"type": "MeshRenderer"}]}]})");
  std::vector<unsigned char> rgba;
  ASSERT_TRUE(RenderToPixels(16, 16, rgba)) << LastScreenshotError();
  // Taking the screenshot must leave the open window as the current one.
  EXPECT_EQ(Window::Current(), &window);
  Window::Rumble(0.5f, 20);  // no gamepad: nothing happens, nothing breaks
}

}  // namespace
}  // namespace grocer
