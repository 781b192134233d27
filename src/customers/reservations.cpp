#include "customers/reservations.h"

namespace grocer {

std::vector<std::size_t> VisitsToGiveBack(const std::vector<int>& reserved, const std::vector<int>& taken) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < reserved.size(); ++i)
    if (i >= taken.size() || taken[i] != reserved[i]) out.push_back(i);
  return out;
}

}  // namespace grocer
