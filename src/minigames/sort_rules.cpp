/*
 * Plays and solves the sort puzzle on plain vectors, without scene objects. ApplyMove is the one
 * function here that carries out a move: it asks ResolveSecondTap whether anything moves and
 * MoveCount how much. SolveSort searches breadth first through ApplyMove, so a solution contains
 * only moves the rules allow.
 */
#include "minigames/sort_rules.h"

#include <algorithm>
#include <deque>
#include <map>

namespace grocer {

int SamePropCount(const SpiralProps& spiral) {
  int n = 0;
  while (n < static_cast<int>(spiral.size()) && spiral[n] == spiral.front()) ++n;
  return n;
}

bool IsSorted(const SpiralProps& spiral) {
  return static_cast<int>(spiral.size()) == kSpiralCapacity && SamePropCount(spiral) == kSpiralCapacity;
}

int SortedCount(const std::vector<SpiralProps>& spirals) {
  return static_cast<int>(std::count_if(spirals.begin(), spirals.end(), IsSorted));
}

SecondTap ResolveSecondTap(const SpiralProps& selected, const SpiralProps& target, bool sameSpiral) {
  // A full target refuses the run even when its front matches, so a move has at least one free
  // place.
  if (IsSorted(target) || static_cast<int>(target.size()) >= kSpiralCapacity) return SecondTap::PutDown;
  if (sameSpiral || selected.empty()) return SecondTap::PutDown;
  if (target.empty() || target.front() == selected.front()) return SecondTap::Move;
  return SecondTap::PutDown;
}

int MoveCount(const SpiralProps& from, const SpiralProps& to) {
  // With three props on the target and a run of two, min(4 - 3, 2) carries one and the other stays
  // behind.
  return std::min(kSpiralCapacity - static_cast<int>(to.size()), SamePropCount(from));
}

bool ApplyMove(std::vector<SpiralProps>& spirals, int from, int to) {
  SpiralProps& a = spirals[from];
  SpiralProps& b = spirals[to];
  if (IsSorted(a)) return false;  // a sorted spiral cannot be picked up
  // Tapping the same spiral twice ends here, so a and b are different vectors in the loop below.
  if (ResolveSecondTap(a, b, from == to) == SecondTap::PutDown) return false;
  int count = MoveCount(a, b);
  // Each arriving prop takes the front place, so the run ends up in B in the same order.
  for (int i = 0; i < count; ++i) {
    b.insert(b.begin(), a.front());
    a.erase(a.begin());
  }
  return count > 0;
}

std::optional<std::vector<SortMove>> SolveSort(const std::vector<SpiralProps>& start) {
  // Breadth first over positions; the puzzle has 16 props, so the reachable set is small.
  std::map<std::vector<SpiralProps>, std::pair<std::vector<SpiralProps>, SortMove>> cameFrom;
  std::deque<std::vector<SpiralProps>> open{start};
  // The from of -1 marks the start, where the walk back through cameFrom stops.
  cameFrom[start] = {start, {-1, -1}};
  while (!open.empty()) {
    std::vector<SpiralProps> position = std::move(open.front());
    open.pop_front();
    // The first finished position taken from the queue needs the fewest moves; a start that is
    // already finished gives an empty list, not nullopt.
    if (SortedCount(position) >= kSortedToFinish) {
      std::vector<SortMove> moves;
      for (auto at = position; cameFrom[at].second.from >= 0; at = cameFrom[at].first) moves.push_back(cameFrom[at].second);
      std::reverse(moves.begin(), moves.end());
      return moves;
    }
    const int n = static_cast<int>(position.size());
    for (int from = 0; from < n; ++from)
      for (int to = 0; to < n; ++to) {
        std::vector<SpiralProps> next = position;
        // Positions are recorded when first queued, so each is queued once and the search ends.
        if (!ApplyMove(next, from, to) || cameFrom.count(next)) continue;
        cameFrom[next] = {position, {from, to}};
        open.push_back(std::move(next));
      }
  }
  return std::nullopt;
}

std::string DescribeSpirals(const std::vector<SpiralProps>& spirals) {
  std::string out;
  for (const SpiralProps& spiral : spirals) {
    if (!out.empty()) out += ' ';
    out += '[';
    for (size_t i = 0; i < spiral.size(); ++i) out += (i ? " " : "") + std::string(EnumName(spiral[i]));
    out += ']';
  }
  return out;
}

}  // namespace grocer
