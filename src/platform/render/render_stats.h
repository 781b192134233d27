// RenderStats: what the last rendered frame cost the GPU, for `--stats` and the render benchmark
// (a full store should stay well under 100 draw calls).
#pragma once

#include <cstdint>

namespace grocer {

struct RenderStats {
  int drawCalls = 0;        ///< GL draw calls of the 3D pass (overlays not counted)
  int64_t triangles = 0;    ///< triangles of those calls, all instances counted
  int batches = 0;          ///< instanced mesh batches
  int instances = 0;        ///< mesh copies drawn
  int culled = 0;           ///< mesh copies left out as out of view
  int shadows = 0;          ///< blob shadows drawn
  int particles = 0;        ///< particle sprites drawn
  int decals = 0;           ///< floor decals (dirt) drawn
  int lines = 0;            ///< debug lines drawn
};

// The numbers of the most recent frame drawn by the window or a screenshot.
RenderStats LastFrameStats();

}  // namespace grocer
