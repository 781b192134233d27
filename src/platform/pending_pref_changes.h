// PendingPrefChanges: saved values changed but not yet written to the save file, each key's
// newest change only. A frame's changes gather in one; handing the frame to the save's writer
// merges it into the writer's, so however long the disk keeps the writer waiting, what waits
// never grows past one entry a key.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/player_prefs.h"

namespace grocer {

struct PendingPrefChanges {
  bool deleteAll = false;  ///< every saved row goes before `values` are written
  std::map<std::string, std::optional<PrefValue>, std::less<>> values;  ///< nullopt: the key is deleted

  void Write(const std::string& key, const PrefValue& value) { values[key] = value; }
  void Delete(const std::string& key) { values[key] = std::nullopt; }
  void DeleteAll() {
    values.clear();
    deleteAll = true;
  }
  bool empty() const { return !deleteAll && values.empty(); }

  // `later` happened after everything here.
  void Merge(PendingPrefChanges&& later) {
    if (later.deleteAll) {
      *this = std::move(later);
      return;
    }
    for (auto& [key, value] : later.values) values.insert_or_assign(key, std::move(value));
  }
};

}  // namespace grocer
