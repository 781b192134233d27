#include "platform/ui/ui_icons.h"

#include <algorithm>

#include "platform/color.h"

namespace grocer {

namespace {

const std::vector<std::string> kNames = {
    // shapes
    "rounded", "circle", "ring", "bar",
    // HUD symbols
    "arrow", "coin", "cash", "lock", "check", "cross", "plus", "star", "gear", "sound", "soundOff", "vibration",
    "vibrationOff", "cart", "clock", "megaphone", "skate", "worker", "hand", "box", "speed",
    // product types
    "Vegetable", "BreakFast", "CleningProduct", "Fruit", "Meat", "Fish", "Drink", "Chicken", "Frozen", "Automat",
    "Recycle"};

}  // namespace

bool UIIcons::Has(const std::string& name) { return std::find(kNames.begin(), kNames.end(), name) != kNames.end(); }

const std::vector<std::string>& UIIcons::Names() { return kNames; }

std::string UIIcons::NameList() {
  std::string out;
  for (const auto& n : kNames) out += (out.empty() ? "" : ", ") + n;
  return out;
}

bool UIIcons::Stretches(const std::string& name) { return name.empty() || name == "rounded" || name == "bar"; }

}  // namespace grocer
