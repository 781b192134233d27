#include "platform/scene_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace grocer {

namespace {

using nlohmann::json;

const std::array<const char*, 4> kGridKeys = {"grid", "position", "cell", "cells"};
const std::array<const char*, 4> kGridShapeKeys = {"name", "count", "step", "fastest"};

std::array<double, 3> Triple(const json& v, const char* field, LoadContext& ctx) {
  ctx.field = field;
  if (!v.is_array() || v.size() != 3) ctx.Fail("expected three numbers [x, y, z]");
  std::array<double, 3> out{};
  for (size_t i = 0; i < 3; ++i) {
    if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) ctx.Fail("expected three finite numbers [x, y, z]");
    out[i] = v[i].get<double>();
  }
  return out;
}

std::array<int, 3> Counts(const json& v, LoadContext& ctx) {
  ctx.field = "grid.count";
  if (!v.is_array() || v.size() != 3) ctx.Fail("expected three whole numbers [x, y, z]");
  std::array<int, 3> out{};
  long long cells = 1;
  for (size_t i = 0; i < 3; ++i) {
    if (!v[i].is_number_integer() || v[i].get<long long>() < 1 || v[i].get<long long>() > kMaxGridCells)
      ctx.Fail("expected three whole numbers from 1 to " + std::to_string(kMaxGridCells));
    out[i] = static_cast<int>(v[i].get<long long>());
    cells *= out[i];
  }
  if (cells > kMaxGridCells)
    ctx.Fail(std::to_string(cells) + " cells; a grid stands for at most " + std::to_string(kMaxGridCells));
  return out;
}

// The axes in counting order, fastest first: "zxy" counts z, then x, then y.
std::array<int, 3> Order(const json& shape, LoadContext& ctx) {
  ctx.field = "grid.fastest";
  std::string axes = "xyz";
  if (auto it = shape.find("fastest"); it != shape.end()) {
    if (!it->is_string()) ctx.Fail("expected the three axes, fastest first, as in \"zxy\"");
    axes = it->get<std::string>();
  }
  std::string sorted = axes;
  std::sort(sorted.begin(), sorted.end());
  if (sorted != "xyz") ctx.Fail("'" + axes + "' is not the three axes x, y and z, fastest first");
  return {axes[0] - 'x', axes[1] - 'x', axes[2] - 'x'};
}

void CheckKeys(const json& object, const auto& known, const std::string& where, LoadContext& ctx) {
  for (auto it = object.begin(); it != object.end(); ++it)
    if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
      ctx.field = where;
      ctx.Fail("unknown key '" + it.key() + "'");
    }
}

std::vector<json> CellDescriptions(const json& entry, LoadContext& ctx) {
  const bool one = entry.contains("cell"), several = entry.contains("cells");
  ctx.field = "grid";
  if (one == several) ctx.Fail("a grid is built from either \"cell\" or \"cells\"");
  std::vector<json> cells = one ? std::vector<json>{entry["cell"]} : entry["cells"].get<std::vector<json>>();
  ctx.field = one ? "cell" : "cells";
  if (cells.empty()) ctx.Fail("expected at least one cell");
  for (const json& cell : cells) {
    if (!cell.is_object()) ctx.Fail("expected an object description");
    if (cell.contains("name") || cell.contains("position"))
      ctx.Fail("a cell takes its name and position from the grid");
  }
  return cells;
}

}  // namespace

bool IsGridEntry(const json& entry) { return entry.is_object() && entry.contains("grid"); }

std::vector<json> ExpandGrid(const json& entry, LoadContext& ctx) {
  CheckKeys(entry, kGridKeys, "grid", ctx);
  const json& shape = entry["grid"];
  ctx.field = "grid";
  if (!shape.is_object()) ctx.Fail("expected {\"name\", \"count\", \"step\", \"fastest\"}");
  CheckKeys(shape, kGridShapeKeys, "grid", ctx);
  ctx.field = "grid.name";
  if (!shape.contains("name") || !shape["name"].is_string() || shape["name"].get<std::string>().empty())
    ctx.Fail("expected the cells' name, to which each adds its number");
  if (!shape.contains("count")) ctx.Fail("expected \"count\": [x, y, z]");
  const std::string name = shape["name"].get<std::string>();
  const std::array<int, 3> count = Counts(shape["count"], ctx);
  const std::array<double, 3> step =
      shape.contains("step") ? Triple(shape["step"], "grid.step", ctx) : std::array<double, 3>{};
  const std::array<double, 3> first =
      entry.contains("position") ? Triple(entry["position"], "position", ctx) : std::array<double, 3>{};
  const std::array<int, 3> order = Order(shape, ctx);
  const std::vector<json> cells = CellDescriptions(entry, ctx);
  ctx.field.clear();

  std::vector<json> out;
  out.reserve(static_cast<size_t>(count[0]) * count[1] * count[2]);
  std::array<int, 3> at{};  // the cell's place along x, y and z
  for (int slow = 0; slow < count[order[2]]; ++slow)
    for (int middle = 0; middle < count[order[1]]; ++middle)
      for (int fast = 0; fast < count[order[0]]; ++fast) {
        at[order[2]] = slow;
        at[order[1]] = middle;
        at[order[0]] = fast;
        json cell = cells[static_cast<size_t>(at[0] + at[1] + at[2]) % cells.size()];
        cell["name"] = name + std::to_string(out.size());
        cell["position"] = {first[0] + step[0] * at[0], first[1] + step[1] * at[1], first[2] + step[2] * at[2]};
        out.push_back(std::move(cell));
      }
  return out;
}

}  // namespace grocer
