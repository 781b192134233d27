// PaintMask: the CPU grid behind a paintable floor patch (a dirt spot's cleaning mask). Cells are
// painted by round stamps in the patch's own 0..1 coordinates; the mask keeps the count of painted
// cells, so the painted share is known without a scan, and the rows changed since the renderer
// last looked, so only those go up to the GPU. Nothing here touches GL: headless runs paint too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace grocer {

class PaintMask {
 public:
  static constexpr uint8_t kPainted = 255;
  static constexpr uint8_t kClean = 0;

  explicit PaintMask(int resolution = 64);

  int resolution() const { return resolution_; }
  // Cells of row `y` (0 at v = 0), `resolution` bytes, kPainted or kClean.
  const uint8_t* Row(int y) const { return cells_.data() + static_cast<size_t>(y) * resolution_; }
  const std::vector<uint8_t>& cells() const { return cells_; }
  bool Painted(int x, int y) const { return cells_[static_cast<size_t>(y) * resolution_ + x] == kPainted; }

  // Paints every cell whose centre lies inside the ellipse at (u, v) with radii (ru, rv), all in
  // 0..1 patch coordinates (the brush is round in the world; a patch need not be square).
  // Returns how many cells were newly painted.
  int Stamp(float u, float v, float ru, float rv);
  void Clear();

  int paintedCount() const { return painted_; }
  float PaintedShare() const;  ///< 0..1

  // The rows changed since the last call, as [first, last]; false when none changed.
  bool TakeChangedRows(int& first, int& last);
  void MarkAllChanged();

 private:
  int resolution_;
  std::vector<uint8_t> cells_;
  int painted_ = 0;
  int changedFirst_ = 0, changedLast_ = -1;
};

}  // namespace grocer
