// ShelvesManager: the store's list of shelves, the crate template that deliveries and restored
// crate spots copy, and the table of product types with their icons (shown on a shelf's purchase
// zone and in customers' shopping lists).
#pragma once

#include <string>
#include <vector>

#include "core/shared_types.h"
#include "core/singleton.h"
#include "platform/field_names.h"
#include "platform/template_ref.h"

namespace grocer {

class Shelves;

// One product type and its icon.
struct ShelvesVaribles {
  ShelveType shelveType = ShelveType::Disable;
  std::string texture2D;  ///< the icon's name in the interface's icon set
  std::string shelveName() const { return EnumName(shelveType); }
};

template <>
struct StructFields<ShelvesVaribles> {
  template <class B>
  static void Describe(B& t) {
    t.Field("shelveType", &ShelvesVaribles::shelveType);
    t.Field("texture2D", &ShelvesVaribles::texture2D);
  }
};

class ShelvesManager : public Singleton<ShelvesManager> {
 public:
  std::vector<Ref<Shelves>> shelves;  ///< every started shelf, plus the locked ones their zones add
  TemplateRef baseCrate;              ///< the crate deliveries bring and crate spots restore
  std::vector<ShelvesVaribles> shelvesVaribles;

  // Adds a shelf once.
  void AddShelf(Shelves& shelf);
  // The first row of that type; null when the table has none.
  const ShelvesVaribles* VariblesOf(ShelveType type) const;
  // The icon of that type ("" when the table has none).
  std::string IconOf(ShelveType type) const;
};

}  // namespace grocer
