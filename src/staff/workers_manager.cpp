/*
 * Keeps one roster per kind of staff, all filled through a single helper that clears out empty
 * references and refuses duplicates, and reports their sizes to the state dump.
 */
#include "staff/workers_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/component_type.h"
#include "platform/scene.h"
#include "staff/cashier.h"
#include "staff/hauler.h"
#include "staff/rayon_worker.h"

namespace grocer {

namespace {
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
  // Workers are told apart by address, not by name, so two with the same name are both listed,
  // while a repeated report of one changes nothing.
  if (std::none_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.Get() == &item; })) list.emplace_back(&item);
}
}  // namespace

void WorkersManager::AddCashier(Cashier& cashier) { AddOnce(cashierList, cashier); }
void WorkersManager::AddHauler(Hauler& h) { AddOnce(hauler, h); }
void WorkersManager::AddRayonWorker(RayonWorker& attendant) { AddOnce(rayonWorkers, attendant); }

void WorkersManager::Describe(nlohmann::json& out) const {
  out["workers"] = {{"cashiers", cashierList.size()}, {"haulers", hauler.size()}, {"attendants", rayonWorkers.size()}};
}

}  // namespace grocer

using grocer::WorkersManager;
GROCER_COMPONENT(WorkersManager, t) { t.Field("spawnPoint", &WorkersManager::spawnPoint); }
