// The rules of the sort puzzle on plain data: spirals of up to four props, front first. The
// controller plays them with animations; the solver proves that a start position can be finished,
// which every start position the game uses must be.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/field_names.h"

namespace grocer {

enum class PropKind { Chips, Cola, Grape, Juice };

inline constexpr int kSpiralCapacity = 4;     ///< props a spiral holds
inline constexpr int kSortedToFinish = 4;     ///< sorted spirals that end the puzzle

using SpiralProps = std::vector<PropKind>;    // front first

// Props from the front that match the front prop (0 for an empty spiral).
int SamePropCount(const SpiralProps& spiral);
// Four props of one kind.
bool IsSorted(const SpiralProps& spiral);
int SortedCount(const std::vector<SpiralProps>& spirals);

// What a second tap on `target` does with the run lifted from `selected`.
enum class SecondTap { PutDown, Move };
SecondTap ResolveSecondTap(const SpiralProps& selected, const SpiralProps& target, bool sameSpiral);
// Props that a move from `from` to `to` carries: as many of the run as fit.
int MoveCount(const SpiralProps& from, const SpiralProps& to);
// Plays a first tap on `from` and a second on `to`; false when it only puts the run down.
bool ApplyMove(std::vector<SpiralProps>& spirals, int from, int to);

struct SortMove {
  int from = 0, to = 0;
};
// A shortest list of moves that sorts four spirals, or none when the position cannot be finished.
// Sorted spirals count from the start, as in the game.
std::optional<std::vector<SortMove>> SolveSort(const std::vector<SpiralProps>& start);

std::string DescribeSpirals(const std::vector<SpiralProps>& spirals);  // "[Cola Cola] [] ..."

}  // namespace grocer

GROCER_ENUM_NAMES(grocer::PropKind, "Chips", "Cola", "Grape", "Juice");
