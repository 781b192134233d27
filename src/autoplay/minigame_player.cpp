#include "autoplay/minigame_player.h"

#include <nlohmann/json.hpp>

#include "autoplay/screen_lookup.h"
#include "autoplay/till_player.h"
#include "minigames/sort_rules.h"
#include "platform/input.h"
#include "platform/time.h"

namespace grocer::autoplay {

namespace {

using nlohmann::json;

const json* Find(const WorldView& world, const std::string& path) { return FindInDump(world, path); }
bool Under(const std::string& path, const std::string& root) { return IsUnder(path, root); }
bool OnScreen(const json& object, glm::vec2& out) { return ScreenPointOf(object, out); }

// Takes shares of the screen with y counted from the top, and flips it: 0.8 on a screen 1000
// pixels high becomes y = 200.
glm::vec2 Screen(float x, float yFromTop) {
  return {x * static_cast<float>(Input::screenWidth()), (1 - yFromTop) * static_cast<float>(Input::screenHeight())};
}

bool ParseKind(const std::string& name, PropKind& out) {
  for (PropKind k : {PropKind::Chips, PropKind::Cola, PropKind::Grape, PropKind::Juice})
    if (name == EnumName(k)) return out = k, true;
  return false;
}

}  // namespace

Goal MinigamePlayer::NextMove(const WorldView& world) {
  // The clock of a play starts when its mini-game opens; one that never ends is given up.
  if (world.runningMinigame != playing_) {
    playing_ = world.runningMinigame;
    playingSince_ = Time::unscaledTime;
  }
  if (!playing_.empty() && Time::unscaledTime - playingSince_ > kGiveUpSeconds && gaveUp_.empty())
    gaveUp_ = "the mini-game " + playing_ + " has not ended after " + std::to_string(static_cast<int>(kGiveUpSeconds)) +
              " s of play";
  if (!gaveUp_.empty()) return WaitFor(kSettle, gaveUp_);
  const json* game = Find(world, world.runningMinigame);
  if (!game) return WaitFor(kSettle, "the mini-game gets ready");
  // The vacuum is steered by drags once the trash is gone, while its taps are off.
  if (game->contains("vacuum")) return Vacuum(world);
  if (game->contains("register")) return PlayTill(world, kSettle);
  if (!game->value("minigame", json::object()).value("canTouch", false)) return WaitFor(kSettle, "the mini-game gets ready");
  if (game->contains("sort")) return Sort(world);
  if (auto it = game->find("shelfFill"); it != game->end()) {
    if (!it->value("canTap", false)) return WaitFor(kSettle, "the shelf game gets ready");
    return TapAt(Screen(0.5f, 0.5f), "throw a product onto the shelf");
  }
  gaveUp_ = "a mini-game this player cannot play: " + world.runningMinigame;
  return WaitFor(kSettle, gaveUp_);
}

Goal MinigamePlayer::Sort(const WorldView& world) {
  std::vector<SpiralProps> spirals;
  std::vector<const json*> objects;
  for (const json& o : (*world.raw)["objects"]) {
    if (!o.contains("spiral") || !Under(o["path"].get<std::string>(), world.runningMinigame)) continue;
    SpiralProps props;
    for (const json& name : o["spiral"]["props"]) {
      PropKind kind;
      if (ParseKind(name.get<std::string>(), kind)) props.push_back(kind);
    }
    spirals.push_back(props);
    objects.push_back(&o);
  }
  const json* game = Find(world, world.runningMinigame);
  const std::string selected = game ? game->value("sort", json::object()).value("selected", "") : "";
  auto moves = SolveSort(spirals);
  // Stuck (a visit cut short at a dead end, say): the puzzle's own button lays it out afresh.
  if (!moves && game && game->value("sort", json::object()).value("deadEnd", false))
    return TapButton(world.runningMinigame + "/UI/StartOver/Button", "start the puzzle over", kSettle);
  if (!moves || moves->empty()) return WaitFor(kSettle, "the puzzle is sorted");
  glm::vec2 at;
  const SortMove first = moves->front();
  // A run lifted from the spiral the solution starts with goes where it says; any other is put back.
  if (!selected.empty()) {
    int lifted = -1;
    for (size_t i = 0; i < objects.size(); ++i)
      if (Under((*objects[i])["path"].get<std::string>(), world.runningMinigame) &&
          (*objects[i])["path"].get<std::string>().ends_with("/" + selected))
        lifted = static_cast<int>(i);
    const int to = lifted == first.from ? first.to : lifted;
    if (to < 0 || !OnScreen(*objects[static_cast<size_t>(to)], at)) return WaitFor(kSettle, "the spiral is off screen");
    return TapAt(at, "put the props on " + (*objects[static_cast<size_t>(to)])["path"].get<std::string>());
  }
  if (!OnScreen(*objects[static_cast<size_t>(first.from)], at)) return WaitFor(kSettle, "the spiral is off screen");
  return TapAt(at, "lift the props of " + (*objects[static_cast<size_t>(first.from)])["path"].get<std::string>());
}

Goal MinigamePlayer::Vacuum(const WorldView& world) {
  // The trash first: a tap picks each piece up (it stays in place, hidden), so the count says
  // which piece is next.
  const json& game = *Find(world, world.runningMinigame);
  const int picked = game.value("vacuum", json::object()).value("trash", 0);
  const std::string trash = world.runningMinigame + "/Trash";
  int piece = 0;
  const bool tapsOn = game.value("minigame", json::object()).value("canTouch", false);
  for (const json& o : (*world.raw)["objects"]) {
    const std::string path = o["path"].get<std::string>();
    // Direct children count as pieces: "Trash/Can" is one, "Trash/Can/Lid" is passed over.
    if (!Under(path, trash) || path.find('/', trash.size() + 1) != std::string::npos) continue;
    // With 2 picked, pieces 0 and 1 are passed over and the third is tapped; this relies on the
    // dump keeping its order.
    if (piece++ < picked) continue;
    if (!tapsOn) return WaitFor(kSettle, "the trash can be tapped soon");
    glm::vec2 at;
    if (OnScreen(o, at)) return TapAt(at, "pick up " + path);
  }
  if (!game.value("vacuum", json::object()).value("canClean", false)) return WaitFor(kSettle, "the vacuum gets ready");
  // Then up and down the room in six lanes with a step aside between them, and back again.
  constexpr int kLanes = 6, kMovesPerPass = 2 * kLanes - 1;
  // Even moves are lanes and odd ones side steps, 11 to a pass: move 10 ends pass 0 on the sixth
  // lane, and move 11 starts pass 1, whose steps go left.
  const int move = moves_ % kMovesPerPass, pass = moves_ / kMovesPerPass;
  ++moves_;
  if (move % 2 == 1) {
    const bool right = pass % 2 == 0;
    return right ? DragAcross(Screen(0.4f, 0.8f), Screen(0.65f, 0.8f), 0.23f, "step right")
                 : DragAcross(Screen(0.65f, 0.8f), Screen(0.4f, 0.8f), 0.23f, "step left");
  }
  // Up and down alternate across passes: the sixth sweep goes down and the seventh up, back along
  // the same lane.
  const bool up = (sweeps_++ % 2) == 0;
  return up ? DragAcross(Screen(0.5f, 0.8f), Screen(0.5f, 0.55f), 1.8f, "sweep up")
            : DragAcross(Screen(0.5f, 0.55f), Screen(0.5f, 0.8f), 1.8f, "sweep down");
}

}  // namespace grocer::autoplay
