// Grids in scene files: one entry that stands for many children alike (the floor's tiles, the
// slots of a money pile), so a stage file says "a floor of 8 by 9 tiles" instead of typing out
// each one. The entry
//   {"grid": {"name": "Tile", "count": [8, 1, 9], "step": [1.5, 0, 1.5], "fastest": "zxy"},
//    "position": [-5.25, 0.002, -5.25], "cells": [{...light tile...}, {...dark tile...}]}
// becomes the children Tile0, Tile1, ... : cell (x, y, z) stands at position + step * (x, y, z);
// cells are numbered with the first axis of "fastest" counting fastest; each is built from "cell",
// or from "cells" in turn by x + y + z (a chequerboard of two).
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/field_names.h"

namespace grocer {

constexpr int kMaxGridCells = 10000;  ///< cells one grid entry may stand for

bool IsGridEntry(const nlohmann::json& entry);
// The children the entry stands for, each a whole object description with its name and
// position. A bad entry fails through `ctx`, naming the field.
std::vector<nlohmann::json> ExpandGrid(const nlohmann::json& entry, LoadContext& ctx);

}  // namespace grocer
