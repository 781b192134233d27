#include "platform/ui/floating_text.h"

#include <algorithm>
#include <deque>

#include "platform/engine.h"
#include "platform/time.h"

namespace grocer {

namespace {

struct Popup {
  std::string text;
  Color color;
  glm::vec3 origin;
  double born;  // Time::unscaledTime
};

struct PopupList : EngineService {
  std::deque<Popup> popups;
  void Reset() override { popups.clear(); }
};

std::deque<Popup>& Popups() {
  static std::deque<Popup>& popups = Engine::Services().Get<PopupList>().popups;
  return popups;
}

float EaseOutQuad(float t) { return 1 - (1 - t) * (1 - t); }

}  // namespace

void FloatingText::Spawn(const glm::vec3& worldPosition, const std::string& text, const Color& color) {
  auto& popups = Popups();
  // Adding at the back keeps the queue oldest first, so the size limit can drop from the front;
  // its floor of 1 spares the newest popup.
  popups.push_back({text, color, worldPosition, Time::unscaledTime});
  while (popups.size() > std::max<size_t>(maxCount, 1)) popups.pop_front();
}

std::vector<FloatingTextState> FloatingText::Active() {
  auto& popups = Popups();
  const double now = Time::unscaledTime;
  // Expiry happens only here: until the next call, finished popups stay queued and count towards
  // maxCount.
  std::erase_if(popups, [&](const Popup& p) { return now - p.born >= lifetime; });
  std::vector<FloatingTextState> out;
  out.reserve(popups.size());
  for (const Popup& p : popups) {
    float age = static_cast<float>(now - p.born);
    float t = std::clamp(age / std::max(lifetime, 1e-3f), 0.0f, 1.0f);
    FloatingTextState s;
    s.text = p.text;
    s.age = age;
    s.color = p.color;
    // Full strength for the first half, then fades out.
    s.color.a *= t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) * 2.0f;
    // The rise is fast at first: halfway through the lifetime the ease gives 0.75, so a riseHeight
    // of 1.5 has already lifted the text 1.125 units.
    s.worldPosition = p.origin + glm::vec3(0, riseHeight * EaseOutQuad(t), 0);
    // Pops in over the first 0.15 s.
    s.scale = 0.6f + 0.4f * std::min(age / 0.15f, 1.0f);
    out.push_back(s);
  }
  return out;
}

void FloatingText::Clear() { Popups().clear(); }

}  // namespace grocer
