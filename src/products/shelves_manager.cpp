/*
 * Holds the shelves that have registered and answers lookups in the table of product types by a
 * plain scan from the top.
 */
#include "products/shelves_manager.h"

#include <algorithm>

#include "platform/component_type.h"
#include "products/shelves.h"

namespace grocer {

void ShelvesManager::AddShelf(Shelves& shelf) {
  // Shelves destroyed since the last call are dropped here, so until then the list can hold dead
  // references.
  std::erase_if(shelves, [](const Ref<Shelves>& s) { return !s; });
  if (std::none_of(shelves.begin(), shelves.end(), [&](const Ref<Shelves>& s) { return s.Get() == &shelf; }))
    shelves.emplace_back(&shelf);
}

// Points into the table itself, so the result must not be kept across a change to shelvesVaribles.
const ShelvesVaribles* ShelvesManager::VariblesOf(ShelveType type) const {
  for (const ShelvesVaribles& row : shelvesVaribles)
    if (row.shelveType == type) return &row;
  return nullptr;
}

std::string ShelvesManager::IconOf(ShelveType type) const {
  const ShelvesVaribles* row = VariblesOf(type);
  return row ? row->texture2D : "";
}

}  // namespace grocer

using grocer::ShelvesManager;
GROCER_COMPONENT(ShelvesManager, t) {
  t.Field("baseCrate", &ShelvesManager::baseCrate);
  t.Field("shelvesVaribles", &ShelvesManager::shelvesVaribles);
}
