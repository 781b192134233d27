#include "platform/navigation/nav_mesh_data.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/mat3x3.hpp>

namespace grocer {

namespace {

// Floors above one another in the same tile that are kept; it also sizes the tile tables of the
// cache and the mesh.
constexpr int kLayersPerTile = 4;
constexpr int kQueryNodes = 4096;

// Layers are stored as they are: they are small, and a store is baked in milliseconds.
struct PlainCompressor : dtTileCacheCompressor {
  // A plain copy never grows, so the input size is room enough.
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override {
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

// Recast areas are area index + 1 (0 is "not walkable" there); Detour polygons carry the area
// index itself and the flag bit 1 << area, which is what area masks filter on.
struct AreaFlags : dtTileCacheMeshProcess {
  // Recast area 3, for example, becomes index 2 with flag 4. The clamp to 15 keeps the shifted bit
  // inside the 16-bit flags.
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i) {
      int area = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? 0 : std::clamp(polyAreas[i] - 1, 0, 15);
      polyAreas[i] = static_cast<unsigned char>(area);
      polyFlags[i] = static_cast<unsigned short>(1u << area);
    }
  }
};

// Smallest power of two not below v: 5 gives 8, and 1 or less gives 1.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
// Rounded down: 8 gives 3, 9 gives 3 as well, and anything below 2 gives 0.
int Log2(int v) {
  int r = 0;
  while ((1 << (r + 1)) <= v) ++r;
  return r;
}

// Triangles of every source, with their Recast areas, and the ground plan of each obstacle.
struct Geometry {
  // Three floats per corner; tris holds three corner indices per triangle and areas one entry per
  // triangle, so the three must grow together.
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  struct Piece {
    Aabb bounds;
    int firstTri, triCount;
    bool walkable;
    std::array<float, 12> footprint;  // four corners (x, y, z) of an obstacle's plan
  };
  std::vector<Piece> pieces;

  // Appends one source as a box of 8 corners and 12 triangles, and records which triangles are its
  // own so that a tile can rasterise just the pieces it touches.
  void Add(const NavMeshSource& source, float cosSlope) {
    Shape box = source.shape;
    if (box.kind == Shape::Kind::Capsule) {
      // Round things are baked as the upright box around them.
      glm::vec3 c = (box.bounds.min + box.bounds.max) * 0.5f;
      box = Shape::Box(c, glm::quat(1, 0, 0, 0), (box.bounds.max - box.bounds.min) * 0.5f);
    }
    glm::mat3 axes = glm::mat3_cast(box.rotation);
    glm::vec3 ex = axes[0] * box.halfExtents.x, ey = axes[1] * box.halfExtents.y, ez = axes[2] * box.halfExtents.z;
    glm::vec3 corner[8];
    // The bits of i choose the side on x, y and z: corner 5 (binary 101) is +x, -y, +z. The face
    // table below relies on this numbering.
    for (int i = 0; i < 8; ++i)
      corner[i] = box.center + ((i & 1) ? ex : -ex) + ((i & 2) ? ey : -ey) + ((i & 4) ? ez : -ez);
    int base = static_cast<int>(verts.size() / 3);
    for (const glm::vec3& v : corner) verts.insert(verts.end(), {v.x, v.y, v.z});
    // Faces as corner indices with the face's outward direction.
    struct Face {
      int a, b, c, d;
      glm::vec3 out;
    };
    // The four corners of a face share one bit, as 2, 6, 7 and 3 do for the top, and are listed
    // going round the face so that it splits cleanly into two triangles.
    const Face faces[6] = {{0, 4, 6, 2, -ex}, {1, 3, 7, 5, ex}, {0, 1, 5, 4, -ey},
                           {2, 6, 7, 3, ey},  {0, 2, 3, 1, -ez}, {4, 5, 7, 6, ez}};
    Piece piece;
    piece.bounds = box.bounds;
    piece.firstTri = static_cast<int>(tris.size() / 3);
    piece.triCount = 12;
    piece.walkable = source.walkable;
    for (const Face& f : faces) {
      // A box with no extent along this axis gives a zero normal instead of NaN, and such a face
      // then fails the slope test.
      glm::vec3 n = glm::length(f.out) > 1e-6f ? glm::normalize(f.out) : glm::vec3(0);
      unsigned char area = RC_NULL_AREA;
      // The shift by one keeps area 0 apart from RC_NULL_AREA. With a 45 degree slope limit n.y
      // must reach about 0.707, so walls and undersides stay unwalkable.
      if (source.walkable && n.y >= cosSlope) area = static_cast<unsigned char>(std::clamp(source.area, 0, 15) + 1);
      tris.insert(tris.end(), {base + f.a, base + f.b, base + f.c, base + f.a, base + f.c, base + f.d});
      areas.insert(areas.end(), {area, area});
    }
    // The plan: the box's turned rectangle when it stands upright, else its bounds.
    bool upright = std::abs(axes[1].y) > 0.999f;
    glm::vec2 plan[4];
    if (upright) {
      // Upright allows a tilt of about 2.5 degrees, so dropping y from the side axes hardly
      // changes the rectangle.
      glm::vec2 c(box.center.x, box.center.z), px(ex.x, ex.z), pz(ez.x, ez.z);
      // The corners go round the outline in order; a crossed order would not be the convex polygon
      // that the area marking expects.
      plan[0] = c - px - pz;
      plan[1] = c + px - pz;
      plan[2] = c + px + pz;
      plan[3] = c - px + pz;
    } else {
      plan[0] = {box.bounds.min.x, box.bounds.min.z};
      plan[1] = {box.bounds.max.x, box.bounds.min.z};
      plan[2] = {box.bounds.max.x, box.bounds.max.z};
      plan[3] = {box.bounds.min.x, box.bounds.max.z};
    }
    for (int i = 0; i < 4; ++i) {
      piece.footprint[i * 3 + 0] = plan[i].x;
      piece.footprint[i * 3 + 1] = box.bounds.min.y;
      piece.footprint[i * 3 + 2] = plan[i].y;
    }
    pieces.push_back(piece);
  }
};

// The area a bake covers around the walkable ground: a margin of two cells, and headroom above.
Aabb BakedArea(const Aabb& walkable, const NavMeshBuildSettings& s) {
  return {walkable.min - glm::vec3(s.cellSize * 2, s.cellHeight * 2, s.cellSize * 2),
          walkable.max + glm::vec3(s.cellSize * 2, s.agentHeight + s.cellHeight * 2, s.cellSize * 2)};
}

std::string BakeMeasure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

std::string NavBakeProblem(const Aabb& walkable, const NavMeshBuildSettings& s) {
  if (!(s.cellSize > 0) || !(s.cellHeight > 0) || s.tileSize < 8 || !(s.agentHeight > 0) || !(s.agentRadius >= 0) ||
      !(s.agentClimb >= 0))
    return "cell size, cell height, tile size and agent height must be positive";
  if (s.maxObstacles > kMaxNavObstacles)
    return "maxObstacles " + std::to_string(s.maxObstacles) + " is more than a surface may carve at once (" +
           std::to_string(kMaxNavObstacles) + ")";
  // Counted in doubles: a huge area or a tiny cell would overflow the voxel counts themselves.
  const double agentVoxels[] = {std::ceil(s.agentRadius / s.cellSize), std::ceil(s.agentHeight / s.cellHeight),
                                std::floor(s.agentClimb / s.cellHeight)};
  for (double voxels : agentVoxels)
    if (!std::isfinite(voxels) || voxels > kMaxNavAgentVoxels)
      return "the agent (radius " + BakeMeasure(s.agentRadius) + ", height " + BakeMeasure(s.agentHeight) + ", climb " +
             BakeMeasure(s.agentClimb) + ") is more than " + std::to_string(kMaxNavAgentVoxels) +
             " cells across or up; make the cells larger";
  const Aabb area = BakedArea(walkable, s);
  const glm::vec3 size = area.max - area.min;
  const double cellsX = std::ceil(static_cast<double>(size.x) / s.cellSize);
  const double cellsZ = std::ceil(static_cast<double>(size.z) / s.cellSize);
  const int ts = std::min(s.tileSize, 200);
  const double tiles = std::ceil(cellsX / ts) * std::ceil(cellsZ / ts);
  const std::string extent = BakeMeasure(size.x) + " x " + BakeMeasure(size.z) + " units";
  if (!std::isfinite(size.x) || !std::isfinite(size.z) || !std::isfinite(size.y))
    return "the walkable area is not a finite size";
  if (cellsX * cellsZ > static_cast<double>(kMaxNavCells) || tiles > static_cast<double>(kMaxNavTiles))
    return "the walkable area is too large to bake: " + extent + " is " + BakeMeasure(cellsX * cellsZ) + " cells in " +
           BakeMeasure(tiles) + " tiles, and a surface may hold " + std::to_string(kMaxNavCells) + " cells in " +
           std::to_string(kMaxNavTiles) + " tiles (a floor too large, or its cells too small)";
  return "";
}

// The tile cache keeps pointers to these, so they live on the heap beside it and must outlast it.
struct NavMeshData::Processes {
  dtTileCacheAlloc alloc;
  PlainCompressor compressor;
  AreaFlags areaFlags;
};

// The body runs before the members are destroyed, so the cache goes while its processes still
// exist. The query is freed before the mesh it reads.
NavMeshData::~NavMeshData() {
  dtFreeTileCache(tileCache_);
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(navMesh_);
}

int NavMeshData::tileCount() const {
  if (!navMesh_) return 0;
  int count = 0;
  // Detour's public getTile is the const one, hence the const pointer.
  const dtNavMesh* mesh = navMesh_;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (tile && tile->header) ++count;
  }
  return count;
}

// Joins the boxes of the filled tile slots into one; hasTiles_ stays false when there are none.
void NavMeshData::MeasureTiles() {
  hasTiles_ = false;
  if (!navMesh_) return;
  const dtNavMesh* mesh = navMesh_;
  const dtNavMeshParams* params = mesh->getParams();
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (!tile || !tile->header) continue;
    const dtMeshHeader& h = *tile->header;
    // The cell as well as the tile's own box: searches pick tiles by cell.
    const glm::vec3 cellMin(params->orig[0] + static_cast<float>(h.x) * params->tileWidth, h.bmin[1],
                            params->orig[2] + static_cast<float>(h.y) * params->tileHeight);
    // With origin 10, tile width 5 and h.x 2, the cell runs from 20 to 25 in x. The header's y
    // counts tiles along world z.
    const glm::vec3 cellMax(cellMin.x + params->tileWidth, h.bmax[1], cellMin.z + params->tileHeight);
    const Aabb box{glm::min(glm::vec3(h.bmin[0], h.bmin[1], h.bmin[2]), cellMin),
                   glm::max(glm::vec3(h.bmax[0], h.bmax[1], h.bmax[2]), cellMax)};
    // The first tile replaces the old box outright, so bounds from an earlier measurement cannot
    // linger.
    tileBounds_ = hasTiles_ ? Aabb{glm::min(tileBounds_.min, box.min), glm::max(tileBounds_.max, box.max)} : box;
    hasTiles_ = true;
  }
}

std::unique_ptr<NavMeshData> NavMeshData::Build(const std::vector<NavMeshSource>& sources,
                                                const NavMeshBuildSettings& s, std::string& error) {
  Geometry geometry;
  const float cosSlope = std::cos(glm::radians(std::clamp(s.agentSlope, 0.0f, 89.0f)));
  Aabb bounds;
  bool any = false;
  for (const NavMeshSource& source : sources) {
    if (!source.walkable) continue;
    bounds = any ? Aabb{glm::min(bounds.min, source.shape.bounds.min), glm::max(bounds.max, source.shape.bounds.max)}
                 : source.shape.bounds;
    any = true;
  }
  if (!any) {
    error = "nothing walkable to bake (mark the floor's collider \"navigation\": \"Walkable\")";
    return nullptr;
  }
  // Everything below is sized from the area: refused here, before anything is allocated.
  if (error = NavBakeProblem(bounds, s); !error.empty()) return nullptr;
  for (const NavMeshSource& source : sources) geometry.Add(source, cosSlope);

  auto data = std::unique_ptr<NavMeshData>(new NavMeshData());
  data->settings_ = s;
  data->processes_ = std::make_unique<Processes>();
  const float cs = s.cellSize, ch = s.cellHeight;
  const int ts = std::min(s.tileSize, 200);
  const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
  const int walkableClimb = static_cast<int>(std::floor(s.agentClimb / ch));
  const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
  const int border = walkableRadius + 3;

  const Aabb area = BakedArea(bounds, s);
  const glm::vec3 bmin = area.min, bmax = area.max;
  const int gridW = static_cast<int>(std::ceil((bmax.x - bmin.x) / cs));
  const int gridH = static_cast<int>(std::ceil((bmax.z - bmin.z) / cs));
  const int tw = (gridW + ts - 1) / ts, th = (gridH + ts - 1) / ts;

  dtTileCacheParams tcp{};
  dtVcopy(tcp.orig, &bmin.x);
  tcp.cs = cs;
  tcp.ch = ch;
  tcp.width = ts;
  tcp.height = ts;
  tcp.walkableHeight = s.agentHeight;
  tcp.walkableRadius = s.agentRadius;
  tcp.walkableClimb = s.agentClimb;
  tcp.maxSimplificationError = 1.3f;
  tcp.maxTiles = tw * th * kLayersPerTile;
  tcp.maxObstacles = std::max(s.maxObstacles, 1);
  data->tileCache_ = dtAllocTileCache();
  if (!data->tileCache_ || dtStatusFailed(data->tileCache_->init(&tcp, &data->processes_->alloc,
                                                                 &data->processes_->compressor,
                                                                 &data->processes_->areaFlags))) {
    error = "the tile cache could not be set up";
    return nullptr;
  }

  dtNavMeshParams nmp{};
  dtVcopy(nmp.orig, &bmin.x);
  nmp.tileWidth = ts * cs;
  nmp.tileHeight = ts * cs;
  int tileBits = std::min(Log2(NextPow2(tw * th * kLayersPerTile)), 14);
  nmp.maxTiles = 1 << tileBits;
  nmp.maxPolys = 1 << (22 - tileBits);
  data->navMesh_ = dtAllocNavMesh();
  if (!data->navMesh_ || dtStatusFailed(data->navMesh_->init(&nmp))) {
    error = "the navigation mesh could not be set up (area too large for its tiles?)";
    return nullptr;
  }
  data->query_ = dtAllocNavMeshQuery();
  if (!data->query_ || dtStatusFailed(data->query_->init(data->navMesh_, kQueryNodes))) {
    error = "the mesh query could not be set up";
    return nullptr;
  }

  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = s.agentSlope;
  cfg.walkableHeight = walkableHeight;
  cfg.walkableClimb = walkableClimb;
  cfg.walkableRadius = walkableRadius;
  cfg.tileSize = ts;
  cfg.borderSize = border;
  cfg.width = ts + border * 2;
  cfg.height = ts + border * 2;

  for (int ty = 0; ty < th; ++ty) {
    for (int tx = 0; tx < tw; ++tx) {
      // Stage 1: voxelise the pieces touching this tile (and its border), ground first so an
      // obstacle's top never inherits the floor's walkable mark.
      cfg.bmin[0] = bmin.x + (tx * ts - border) * cs;
      cfg.bmin[1] = bmin.y;
      cfg.bmin[2] = bmin.z + (ty * ts - border) * cs;
      cfg.bmax[0] = bmin.x + ((tx + 1) * ts + border) * cs;
      cfg.bmax[1] = bmax.y;
      cfg.bmax[2] = bmin.z + ((ty + 1) * ts + border) * cs;
      Aabb tileBox{{cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]}, {cfg.bmax[0], cfg.bmax[1], cfg.bmax[2]}};

      rcHeightfield* solid = rcAllocHeightfield();
      rcCompactHeightfield* chf = rcAllocCompactHeightfield();
      rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
      bool ok = solid && chf && layers &&
                rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cs, ch);
      bool touched = false;
      for (int pass = 0; ok && pass < 2; ++pass)
        for (const auto& piece : geometry.pieces) {
          if (piece.walkable != (pass == 0) || !piece.bounds.Overlaps(tileBox)) continue;
          touched |= piece.walkable;
          ok = rcRasterizeTriangles(&ctx, geometry.verts.data(), static_cast<int>(geometry.verts.size() / 3),
                                    &geometry.tris[static_cast<size_t>(piece.firstTri) * 3],
                                    &geometry.areas[static_cast<size_t>(piece.firstTri)], piece.triCount, *solid,
                                    walkableClimb);
          if (!ok) break;
        }
      if (ok && touched) {
        // Stage 2: drop what cannot be stood on, then mark obstacles' plans unwalkable and
        // keep an agent's radius away from every edge.
        rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);
        ok = rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf);
        for (const auto& piece : geometry.pieces) {
          if (!ok || piece.walkable || !piece.bounds.Overlaps(tileBox)) continue;
          rcMarkConvexPolyArea(&ctx, piece.footprint.data(), 4, piece.bounds.min.y - s.agentClimb - ch,
                               piece.bounds.max.y + ch, RC_NULL_AREA, *chf);
        }
        ok = ok && rcErodeWalkableArea(&ctx, walkableRadius, *chf);
        // Stage 3: height layers, stored in the tile cache.
        ok = ok && rcBuildHeightfieldLayers(&ctx, *chf, border, walkableHeight, *layers);
        for (int i = 0; ok && i < std::min(layers->nlayers, kLayersPerTile); ++i) {
          const rcHeightfieldLayer& layer = layers->layers[i];
          dtTileCacheLayerHeader header{};
          header.magic = DT_TILECACHE_MAGIC;
          header.version = DT_TILECACHE_VERSION;
          header.tx = tx;
          header.ty = ty;
          header.tlayer = i;
          dtVcopy(header.bmin, layer.bmin);
          dtVcopy(header.bmax, layer.bmax);
          header.width = static_cast<unsigned char>(layer.width);
          header.height = static_cast<unsigned char>(layer.height);
          header.minx = static_cast<unsigned char>(layer.minx);
          header.maxx = static_cast<unsigned char>(layer.maxx);
          header.miny = static_cast<unsigned char>(layer.miny);
          header.maxy = static_cast<unsigned char>(layer.maxy);
          header.hmin = static_cast<unsigned short>(layer.hmin);
          header.hmax = static_cast<unsigned short>(layer.hmax);
          unsigned char* tileData = nullptr;
          int tileSize = 0;
          if (dtStatusFailed(dtBuildTileCacheLayer(&data->processes_->compressor, &header, layer.heights,
                                                   layer.areas, layer.cons, &tileData, &tileSize))) {
            ok = false;
            break;
          }
          if (dtStatusFailed(data->tileCache_->addTile(tileData, tileSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
            dtFree(tileData);
        }
      }
      rcFreeHeightfieldLayerSet(layers);
      rcFreeCompactHeightfield(chf);
      rcFreeHeightField(solid);
      if (!ok) {
        error = "tile " + std::to_string(tx) + "," + std::to_string(ty) + " could not be baked";
        return nullptr;
      }
      data->tileCache_->buildNavMeshTilesAt(tx, ty, data->navMesh_);
    }
  }
  data->MeasureTiles();
  return data;
}

// Queues a box turned about the vertical axis; the mesh stays as it was until Update. Returns 0
// when the cache refuses the request, and then nothing is marked as changed.
dtObstacleRef NavMeshData::AddObstacle(const glm::vec3& center, const glm::vec3& halfExtents, float yawRadians) {
  dtObstacleRef ref = 0;
  if (dtStatusFailed(tileCache_->addBoxObstacle(&center.x, &halfExtents.x, yawRadians, &ref))) return 0;
  obstaclesChanged_ = true;
  return ref;
}

// Ignores 0, so the result of a refused AddObstacle may be handed back as it is. The ground
// returns at the next Update.
void NavMeshData::RemoveObstacle(dtObstacleRef ref) {
  if (!ref) return;
  tileCache_->removeObstacle(ref);
  obstaclesChanged_ = true;
}

// One counter serves all meshes, so no two draws are equal. KeptSample compares the stamp and not
// the mesh, and would otherwise mistake one mesh for another.
uint64_t NavMeshData::NextChangeStamp() {
  static uint64_t last = 0;
  return ++last;
}

// Returns whether there was obstacle work to do; with none it costs one test and the stamp stays,
// so kept answers remain good.
bool NavMeshData::Update() {
  if (!obstaclesChanged_) return false;
  changeStamp_ = NextChangeStamp();
  bool upToDate = false;
  // One tile is rebuilt per call: go on until the queue is empty, so a carve shows this frame.
  for (int i = 0; i < 1024 && !upToDate; ++i)
    if (dtStatusFailed(tileCache_->update(0, navMesh_, &upToDate))) break;
  // If the loop hit its limit or an update failed, the flag stays set and the next call carries
  // on, with a fresh stamp for the tiles still to change.
  obstaclesChanged_ = !upToDate;
  // Rebuilt tiles may have gained or lost height or vanished, and searches are narrowed to these
  // bounds.
  MeasureTiles();
  return true;
}

}  // namespace grocer
