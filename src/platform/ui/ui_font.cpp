/*
 * Builds one font atlas on the first call to any accessor and serves the same fonts from then on.
 * Every accessor goes through Get(), whose function-local static runs the loading lambda once, so
 * callers need no set-up order. The atlas owns the fonts, and both live until the program ends.
 */
#include "platform/ui/ui_font.h"

#include <imgui.h>

#include <filesystem>
#include <memory>

#include "platform/log.h"

namespace grocer {

namespace {

constexpr float kBakedSize = 48.0f;  // pixels; larger text is scaled up from it
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

struct Fonts {
  std::unique_ptr<ImFontAtlas> atlas;
  ImFont* regular = nullptr;
  ImFont* bold = nullptr;
  bool boldFace = false;
  std::string source = "built-in";
};

// Latin with its accents, general punctuation (dashes, ellipsis), currency signs, arrows.
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x205E, 0x20A0, 0x20BF, 0x2190, 0x21FF, 0};

Fonts& Get() {
  static Fonts fonts = [] {
    Fonts f;
    f.atlas = std::make_unique<ImFontAtlas>();
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 2;
    std::string regular = std::string(kFontDir) + "DejaVuSans.ttf";
    std::string bold = std::string(kFontDir) + "DejaVuSans-Bold.ttf";
    // With an error_code, exists() reports trouble as false instead of throwing, which leads to
    // the built-in font.
    std::error_code ec;
    if (std::filesystem::exists(regular, ec))
      f.regular = f.atlas->AddFontFromFileTTF(regular.c_str(), kBakedSize, &config, kRanges);
    if (f.regular) {
      f.source = regular;
      // Bold is tried only after the regular face has loaded, so the built-in font is never paired
      // with it.
      if (std::filesystem::exists(bold, ec)) f.bold = f.atlas->AddFontFromFileTTF(bold.c_str(), kBakedSize, &config, kRanges);
    } else {
      Log::Warning("Interface font " + regular + " not found (package fonts-dejavu-core); using the built-in font");
      ImFontConfig small;
      small.SizePixels = 13;
      f.regular = f.atlas->AddFontDefault(&small);
    }
    f.boldFace = f.bold != nullptr;
    // Comes after boldFace is recorded, so HasBoldFace() can still tell a real bold face from the
    // regular one reused here.
    if (!f.bold) f.bold = f.regular;
    f.atlas->Build();
    return f;
  }();
  return fonts;
}

}  // namespace

ImFontAtlas& UIFont::Atlas() { return *Get().atlas; }
ImFont* UIFont::Regular() { return Get().regular; }
ImFont* UIFont::Bold() { return Get().bold; }
bool UIFont::HasBoldFace() { return Get().boldFace; }
float UIFont::BakedSize() { return Get().regular->FontSize; }
const std::string& UIFont::Source() { return Get().source; }

}  // namespace grocer
