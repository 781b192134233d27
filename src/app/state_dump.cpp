#include "app/state_dump.h"

#include <cmath>
#include <unordered_map>

#include "app/stock_ledger.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "platform/ui/ui_element_report.h"
#include "quests/quest_manager.h"
#include "ui/store_pause.h"

namespace grocer {

namespace {

// Length of the valid UTF-8 sequence at the start of `text`, 0 if none starts there. The ranges
// are the ones JSON readers accept: no overlong forms, no surrogates, nothing past U+10FFFF.
size_t ValidSequenceLength(std::string_view text) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead == 0xE0) length = 3, low = 0xA0;
  else if (lead == 0xED) length = 3, high = 0x9F;
  else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
  else if (lead == 0xF0) length = 4, low = 0x90;
  else if (lead == 0xF4) length = 4, high = 0x8F;
  else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
  else return 0;
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

// Where each element of the interface is on the screen, by its object.
// The dump lists objects by the scene's tree; "order" is the place in drawing, for the world
// labels, which are drawn far ones first.
struct DrawnElement {
  UIElementReport report;
  int order;
};
using UIReports = std::unordered_map<const GameObject*, DrawnElement>;

UIReports ReportInterface() {
  UIReports reports;
  int order = 0;
  for (const UINode& node : UILayout::BuildForScreen())
    if (auto r = UIElementReport::Of(node, Input::screenHeight()))
      reports.emplace(node.object, DrawnElement{*r, order++});
  return reports;
}

double Tenth(float v) { return std::round(static_cast<double>(v) * 10) / 10; }

nlohmann::json UIJson(const DrawnElement& e) {
  const UIElementReport& r = e.report;
  glm::vec2 size = r.rect.size();
  return {{"rect", {Tenth(r.rect.min.x), Tenth(r.rect.min.y), Tenth(size.x), Tenth(size.y)}},
          {"layer", UILayerName(r.layer)},
          {"textFits", r.textFits},
          {"order", e.order}};
}

void DumpObject(const GameObject& object, nlohmann::json& list, bool shownOnly, const UIReports& ui) {
  // What is hidden hides its children too.
  if (shownOnly && !object.activeInHierarchy()) return;
  nlohmann::json entry;
  entry["path"] = object.transform().Path();
  entry["active"] = object.activeInHierarchy();
  glm::vec3 p = object.transform().position();
  entry["position"] = {p.x, p.y, p.z};
  for (const auto& c : object.components())
    if (!c->IsDestroyed()) c->Describe(entry);
  if (auto it = ui.find(&object); it != ui.end()) entry["ui"] = UIJson(it->second);
  list.push_back(std::move(entry));
  for (const Transform* child : object.transform().children()) DumpObject(child->gameObject(), list, shownOnly, ui);
}

}  // namespace

nlohmann::json DumpState(DumpScope scope) {
  const bool shownOnly = scope == DumpScope::Shown;
  nlohmann::json state;
  state["frame"] = Time::frameCount;
  state["time"] = Time::time;
  state["timeScale"] = Time::timeScale;
  state["pauses"] = StorePause::Describe();
  state["scene"] = Engine::Instance().activeScenePath();
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& [key, value] : PlayerPrefs::All()) {
    std::string shown = EscapeInvalidUtf8(key);
    if (value.type == PrefValue::Type::Int) prefs[shown] = {{"type", "int"}, {"value", value.i}};
    else prefs[shown] = {{"type", "float"}, {"value", value.f}};
  }
  state["prefs"] = std::move(prefs);
  // The guided quest the player is on, so a script can walk to its goal.
  if (const QuestManager* quests = Engine::Instance().scene().FindObjectOfType<QuestManager>(true))
    state["quest"] = quests->QuestState();
  // Where this session's crates, products and notes are, and whether each line balances.
  state["ledger"] = LedgerJson(ReadLedger(Engine::Instance().scene()));
  nlohmann::json objects = nlohmann::json::array();
  const UIReports ui = ReportInterface();
  for (const GameObject* root : Engine::Instance().scene().roots()) DumpObject(*root, objects, shownOnly, ui);
  state["objects"] = std::move(objects);
  return state;
}

std::string DumpStateText(int indent) {
  // Keys are escaped above; replacing is the last guard for any other text (a label's text).
  return DumpState().dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string EscapeInvalidUtf8(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    size_t length = ValidSequenceLength(text);
    if (length > 0) {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
      continue;
    }
    auto bad = static_cast<unsigned char>(text[0]);
    out += "\\x";
    out += kHex[bad >> 4];
    out += kHex[bad & 0xF];
    text.remove_prefix(1);
  }
  return out;
}

}  // namespace grocer
