// The rule every shelf keeps however a game goes: customers can reserve only products that are
// on it (its reservable count never exceeds its stock). Checked on the state dumps of whole games
// and, frame by frame, on the live shelves of a scene.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "products/shelves.h"
#include "support/app_runner.h"

namespace grocer::testing {

// "path: reservable R > stocked S" for each shelf of one state dump that offers missing items.
inline std::vector<std::string> ShelvesOfferingMissingItems(const nlohmann::json& state) {
  std::vector<std::string> out;
  if (!state.contains("objects")) return out;
  for (const nlohmann::json& o : state["objects"]) {
    if (!o.contains("shelf")) continue;
    int reservable = o["shelf"].value("reservable", 0), stocked = o["shelf"].value("stocked", 0);
    if (reservable > stocked)
      out.push_back(o.value("path", std::string("?")) + ": reservable " + std::to_string(reservable) + " > stocked " +
                    std::to_string(stocked));
  }
  return out;
}

// Every dump a script printed, and the final state when the run printed one.
inline void ExpectShelvesOfferOnlyWhatTheyHold(const AppRun& run) {
  std::vector<nlohmann::json> dumps = run.Dumps();
  for (size_t i = 0; i < dumps.size(); ++i)
    for (const std::string& bad : ShelvesOfferingMissingItems(dumps[i])) ADD_FAILURE() << "dump " << i << ": " << bad;
}

// The live shelves of a scene; empty when all keep the rule.
inline std::string LiveShelvesOfferingMissingItems(Scene& scene) {
  std::string out;
  for (Shelves* s : scene.FindObjectsOfType<Shelves>())
    if (s->toGettingItemCount() > s->AvaibleCount())
      out += s->gameObject().name + ": reservable " + std::to_string(s->toGettingItemCount()) + " > stocked " +
             std::to_string(s->AvaibleCount()) + "; ";
  return out;
}

}  // namespace grocer::testing
