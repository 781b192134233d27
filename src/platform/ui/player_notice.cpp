#include "platform/ui/player_notice.h"

#include <chrono>

namespace grocer {

namespace {

struct Notice {
  std::string text;
  float seconds = 0;
  bool held = false;  ///< stays until replaced
  bool shown = false;
  std::chrono::steady_clock::time_point since;
};

std::optional<Notice>& ShownNotice() {
  static std::optional<Notice> notice;
  return notice;
}

}  // namespace

void PlayerNotice::Show(const std::string& text) { Show(text, seconds); }
void PlayerNotice::Show(const std::string& text, float forSeconds) {
  ShownNotice() = Notice{text, forSeconds, false, false, {}};
}

void PlayerNotice::Hold(const std::string& text) { ShownNotice() = Notice{text, 0, true, false, {}}; }

std::optional<std::string> PlayerNotice::Current() {
  std::optional<Notice>& notice = ShownNotice();
  if (!notice) return std::nullopt;
  auto now = std::chrono::steady_clock::now();
  if (!notice->shown) {
    notice->shown = true;
    notice->since = now;
  }
  if (!notice->held && std::chrono::duration<float>(now - notice->since).count() > notice->seconds) {
    notice.reset();
    return std::nullopt;
  }
  return notice->text;
}

void PlayerNotice::Clear() { ShownNotice().reset(); }

}  // namespace grocer
