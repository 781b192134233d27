#include "autoplay/till_player.h"

#include <cstdlib>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "autoplay/screen_lookup.h"

namespace grocer::autoplay {

namespace {

using nlohmann::json;

Goal TapObject(const WorldView& world, const std::string& path, const std::string& why, float settle) {
  const json* object = FindInDump(world, path);
  glm::vec2 at;
  if (!object || !ScreenPointOf(*object, at)) return WaitFor(settle, path + " is out of sight");
  return TapAt(at, why);
}

// The key of the keypad whose label reads `label` ("7", "C", "OK"); empty when none shows it.
std::string KeyLabelled(const WorldView& world, const std::string& keypad, const std::string& label) {
  for (const WorldView::Shown& s : world.shown)
    if (IsUnder(s.path, keypad) && s.path.ends_with("/Label/Text") && s.text == label)
      return s.path.substr(0, s.path.size() - std::string("/Label/Text").size());
  return {};
}

// The key of the keypad the tutorial hand stands over; empty when it shows none.
std::string KeyUnderHand(const WorldView& world, const std::string& till) {
  constexpr float kOverKey = 0.01f;  // world units: the keys stand 0.05 apart
  const json* hand = nullptr;
  for (const json& o : (*world.raw)["objects"])
    if (o.contains("tutorialHand") && o.value("active", false) && IsUnder(o["path"].get<std::string>(), till))
      hand = &o;
  if (!hand) return {};
  const json& p = (*hand)["tutorialHand"]["pointsAt"];
  const glm::vec3 at(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
  const std::string keypad = till + "/Terminal/Keypad";
  for (const WorldView::Shown& s : world.shown)
    if (IsUnder(s.path, keypad) && s.path.find('/', keypad.size() + 1) == std::string::npos &&
        glm::distance(s.position, at) < kOverKey)
      return s.path;
  return {};
}

// The next key towards `due` on a display reading `display`: a digit while the display is on the
// way there, C while it is not, OK once it reads the amount.
std::string NextKey(const std::string& display, const std::string& due) {
  if (display == due) return "OK";
  if (display == "0" || display.empty()) return due.substr(0, 1);
  if (due.starts_with(display)) return due.substr(display.size(), 1);
  return "C";
}

Goal Keypad(const WorldView& world, const std::string& till, const json& terminal, float settle) {
  const std::string due = std::to_string(terminal.value("due", 0));
  const std::string display = terminal.value("display", "0");
  const std::string shows = " (" + display + " of " + due + ")";
  // The tutorial hand lets only the key it stands over be pressed. (Over anything else, say the
  // card it showed before, it is no key to follow.)
  if (std::string key = KeyUnderHand(world, till); !key.empty())
    return TapObject(world, key, "press the key the hand points at" + shows, settle);
  const std::string label = NextKey(display, due);
  const std::string key = KeyLabelled(world, till + "/Terminal/Keypad", label);
  if (key.empty()) return WaitFor(settle, "the keypad shows no key " + label);
  return TapObject(world, key, "press " + label + " on the terminal" + shows, settle);
}

// The drawer's compartment of the largest piece not above `owed`; empty when none fits.
std::string PieceFor(const WorldView& world, const std::string& drawer, int owed) {
  std::string best;
  int bestValue = 0;
  for (const WorldView::Shown& s : world.shown) {
    if (!IsUnder(s.path, drawer) || !s.path.ends_with("/Value/Text")) continue;
    const int value = std::atoi(s.text.c_str());
    if (value > bestValue && value <= owed) {
      bestValue = value;
      best = s.path.substr(0, s.path.size() - std::string("/Value/Text").size());
    }
  }
  return best;
}

Goal Drawer(const WorldView& world, const std::string& till, const json& count, float settle) {
  const int counted = count.value("counted", 0), due = count.value("due", 0);
  if (counted == due) return WaitFor(settle, "the customer takes the change");
  if (counted > due) {
    const bool bill = count.value("bills", 0) > 0;
    return TapObject(world, till + (bill ? "/Till/ReturnBill" : "/Till/ReturnCoin"),
                     std::string("give a ") + (bill ? "bill" : "coin") + " back", settle);
  }
  const std::string piece = PieceFor(world, till + "/Till/Drawer", due - counted);
  if (piece.empty()) return WaitFor(settle, "the drawer has nothing that fits");
  return TapObject(world, piece,
                   "count out " + piece.substr(piece.rfind('/') + 1) + " (" + std::to_string(counted) + " of " +
                       std::to_string(due) + ")",
                   settle);
}

}  // namespace

Goal PlayTill(const WorldView& world, float settle) {
  const std::string& till = world.runningMinigame;
  const json* game = FindInDump(world, till);
  if (!game || !game->value("minigame", json::object()).value("takesTaps", false))
    return WaitFor(settle, "the till's view settles");
  const json* terminal = FindInDump(world, till + "/Terminal");
  if (terminal && terminal->value("terminal", json::object()).value("cardIn", false)) {
    if (!world.Shows(till + "/Cameras/PosCam")) return WaitFor(settle, "the card goes into the terminal");
    return Keypad(world, till, (*terminal)["terminal"], settle);
  }
  const json* drawer = FindInDump(world, till + "/Till");
  if (drawer && drawer->value("cashCount", json::object()).value("counting", false)) {
    if (!world.Shows(till + "/Cameras/CashCam")) return WaitFor(settle, "the drawer opens");
    return Drawer(world, till, (*drawer)["cashCount"], settle);
  }
  // A card just paid shows APPROVED until it is back in the customer's hand.
  if (world.Shows(till + "/Terminal/Screen/Approved")) return WaitFor(settle, "the card comes back out");
  for (const json& o : (*world.raw)["objects"]) {
    auto customer = o.find("tillCustomer");
    if (customer == o.end() || !customer->value("atCounter", false)) continue;
    const std::string item =
        o["path"].get<std::string>() + (customer->value("cash", false) ? "/Figure/Money" : "/Figure/Card");
    if (world.Shows(item))
      return TapObject(world, item, "take the customer's " + item.substr(item.rfind('/') + 1), settle);
  }
  return WaitFor(settle, "the next customer comes to the counter");
}

}  // namespace grocer::autoplay
