/*
 * Keeps a square grid of painted cells together with two running facts about it: how many are
 * painted and which span of rows changed. Stamp and Clear update both as they write, so any new
 * code that writes cells must do so too. A new mask counts as wholly changed, so its first reader
 * takes every row.
 */
#include "platform/paint/paint_mask.h"

#include <algorithm>
#include <cmath>

namespace grocer {

PaintMask::PaintMask(int resolution)
    : resolution_(std::clamp(resolution, 1, 1024)), cells_(static_cast<size_t>(resolution_) * resolution_, kClean) {
  MarkAllChanged();
}

int PaintMask::Stamp(float u, float v, float ru, float rv) {
  // The negated tests also turn away radii that are not a number.
  if (!(ru > 0) || !(rv > 0) || !std::isfinite(u) || !std::isfinite(v)) return 0;
  const float n = static_cast<float>(resolution_);
  // Cell (x, y) has its centre at ((x + 0.5) / n, (y + 0.5) / n).
  const int y0 = std::max(0, static_cast<int>(std::ceil((v - rv) * n - 0.5f)));
  // With n = 4, v = 0.5 and rv = 0.25 the rows run from ceil(0.5) = 1 to floor(2.5) = 2, centres
  // 0.375 and 0.625.
  const int y1 = std::min(resolution_ - 1, static_cast<int>(std::floor((v + rv) * n - 0.5f)));
  int added = 0;
  for (int y = y0; y <= y1; ++y) {
    const float dv = ((static_cast<float>(y) + 0.5f) / n - v) / rv;
    // Rounding can push dv just past 1 at the ellipse's tips; the max keeps the root real.
    const float halfWidth = ru * std::sqrt(std::max(0.0f, 1 - dv * dv));
    const int x0 = std::max(0, static_cast<int>(std::ceil((u - halfWidth) * n - 0.5f)));
    const int x1 = std::min(resolution_ - 1, static_cast<int>(std::floor((u + halfWidth) * n - 0.5f)));
    if (x0 > x1) continue;
    uint8_t* row = cells_.data() + static_cast<size_t>(y) * resolution_;
    int rowAdded = 0;
    for (int x = x0; x <= x1; ++x) {
      rowAdded += row[x] != kPainted;
      row[x] = kPainted;
    }
    if (rowAdded == 0) continue;
    added += rowAdded;
    // An empty span is first 0, last -1. Taking the min with that 0 would stretch the span to row
    // 0, so the first changed row replaces it.
    changedFirst_ = changedLast_ < changedFirst_ ? y : std::min(changedFirst_, y);
    changedLast_ = std::max(changedLast_, y);
  }
  painted_ += added;
  return added;
}

void PaintMask::Clear() {
  if (painted_ == 0) return;
  std::fill(cells_.begin(), cells_.end(), kClean);
  painted_ = 0;
  MarkAllChanged();
}

float PaintMask::PaintedShare() const { return static_cast<float>(painted_) / static_cast<float>(cells_.size()); }

bool PaintMask::TakeChangedRows(int& first, int& last) {
  if (changedLast_ < changedFirst_) return false;
  first = changedFirst_;
  last = changedLast_;
  changedFirst_ = 0;
  changedLast_ = -1;
  return true;
}

void PaintMask::MarkAllChanged() {
  changedFirst_ = 0;
  changedLast_ = resolution_ - 1;
}

}  // namespace grocer
