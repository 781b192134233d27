// WorkersManager: the rosters of hired staff (cashiers and haulers) and the spot where a newly
// hired hauler appears. The carry stack reads the hauler roster so that a crate taken by anyone
// drops out of every hauler's list of crates to fetch.
#pragma once

#include <vector>

#include "core/singleton.h"

namespace grocer {

class Cashier;
class Hauler;
class RayonWorker;

class WorkersManager : public Singleton<WorkersManager> {
 public:
  std::vector<Ref<Cashier>> cashierList;  ///< hired cashiers; nothing reads it
  std::vector<Ref<Hauler>> hauler;        ///< hired haulers
  std::vector<Ref<RayonWorker>> rayonWorkers;  ///< hired counter attendants; nothing reads it
  Ref<Transform> spawnPoint;              ///< where a hauler stands when it is hired

  // Each adds once: a hire zone and the worker itself both report a start that finds it hired.
  void AddCashier(Cashier& cashier);
  void AddHauler(Hauler& hauler);
  void AddRayonWorker(RayonWorker& attendant);

  void Describe(nlohmann::json& out) const override;
};

}  // namespace grocer
