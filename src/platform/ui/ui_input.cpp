#include "platform/ui/ui_input.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/text.h"

namespace grocer {

namespace {

struct UIInputState : EngineService {
  Ref<Button> captured;    // pressed down on, waiting for the release
  Ref<Joystick> stick;     // dragged by the current press
  bool pressOnUI = false;
  void Reset() override { UIInput::Reset(); }
};

UIInputState& TheUIInput() {
  static UIInputState& s = Engine::Services().Get<UIInputState>();
  return s;
}

bool CatchesTouches(const GameObject& object) {
  if (auto* b = object.GetComponent<Button>(); b && b->enabled()) return true;
  if (auto* i = object.GetComponent<Image>(); i && i->enabled() && i->raycastTarget) return true;
  if (auto* t = object.GetComponent<Text>(); t && t->enabled() && t->raycastTarget) return true;
  return false;
}

// The button a touch on `node` belongs to: its own or the nearest one above it.
Button* OwningButton(const std::vector<UINode>& nodes, int node) {
  // Roots have parent -1, which ends the climb. A label or icon inside a button thus counts as
  // that button.
  for (int i = node; i >= 0; i = nodes[static_cast<size_t>(i)].parent)
    if (auto* b = nodes[static_cast<size_t>(i)].object->GetComponent<Button>(); b && b->enabled()) return b;
  return nullptr;
}

// Places the joysticks that are not being dragged at their rest point, for scripted sticks.
void PlaceRestingSticks(const std::vector<UINode>& nodes) {
  for (const UINode& node : nodes)
    if (auto* j = node.object->GetComponent<Joystick>(); j && j->enabled() && !j->dragging()) {
      // restPosition is a fraction of the rect: (0.5, 0.5) is its middle.
      glm::vec2 local = node.rect.min + node.rect.size() * j->restPosition;
      j->SetRestCentre(node.toScreen.Apply(local), node.PixelScale());
    }
}

}  // namespace

UIHit UIInput::Raycast(const std::vector<UINode>& nodes, glm::vec2 screen) {
  for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
    const UINode& node = nodes[static_cast<size_t>(i)];
    // A shown modal panel takes what its own elements let through: nothing below it is reached.
    if (node.modal && node.blocksRaycasts && node.alpha > 0.001f && node.Contains(screen)) return {nullptr, true, i};
    if (!node.blocksRaycasts || !CatchesTouches(*node.object) || !node.Contains(screen)) continue;
    if (Button* button = OwningButton(nodes, i)) {
      if (node.interactable && button->IsInteractable()) return {button, true, i};
      continue;  // a button that cannot be used lets the touch through
    }
    return {nullptr, true, i};
  }
  return {};
}

Joystick* UIInput::JoystickAt(const std::vector<UINode>& nodes, glm::vec2 screen, int* nodeIndex) {
  for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
    const UINode& node = nodes[static_cast<size_t>(i)];
    auto* j = node.object->GetComponent<Joystick>();
    if (!j || !j->enabled() || !node.blocksRaycasts || !node.Contains(screen)) continue;
    if (nodeIndex) *nodeIndex = i;
    return j;
  }
  return nullptr;
}

void UIInput::Route() {
  UIInputState& s = TheUIInput();
  const bool down = Input::GetMouseButtonDown();
  const bool held = Input::GetMouseButton();
  const bool up = Input::GetMouseButtonUp();
  if (!down && !held && !up) s.pressOnUI = false;  // the frame after a release
  if (!down && !held && !up && !Input::HasStickOverride()) return;  // nothing to route: no layout

  std::vector<UINode> nodes = UILayout::BuildForScreen();
  const glm::vec2 p = Input::mousePosition();
  if (Input::HasStickOverride()) PlaceRestingSticks(nodes);

  if (down) {
    s.captured.Reset();
    s.stick.Reset();
    UIHit hit = Raycast(nodes, p);
    s.pressOnUI = hit.onInterface;
    if (hit.button) {
      s.captured = hit.button;
      hit.button->pressed_ = true;
    } else if (!hit.onInterface) {
      int index = -1;
      if (Joystick* j = JoystickAt(nodes, p, &index)) {
        j->BeginDrag(p, nodes[static_cast<size_t>(index)].PixelScale());
        s.stick = j;
      }
    }
    return;
  }
  if (held) {
    // Sliding off the button releases its pressed look and sliding back restores it, while the
    // capture itself lasts until the release.
    if (Button* b = s.captured.Get()) b->pressed_ = Raycast(nodes, p).button == b;
    if (Joystick* j = s.stick.Get()) j->Drag(p);
    return;
  }
  if (up) {
    if (Button* b = s.captured.Get()) {
      // Decided by a fresh raycast, so a button that became unusable or covered during the press
      // gets no click.
      bool over = Raycast(nodes, p).button == b;
      b->pressed_ = false;
      if (over) b->Click();
    }
    if (Joystick* j = s.stick.Get()) j->EndDrag();
    s.captured.Reset();
    s.stick.Reset();
  }
}

bool UIInput::PointerOverUI() { return TheUIInput().pressOnUI; }

void UIInput::Reset() {
  UIInputState& s = TheUIInput();
  if (Button* b = s.captured.Get()) b->pressed_ = false;
  s.captured.Reset();
  s.stick.Reset();
  s.pressOnUI = false;
}

}  // namespace grocer
