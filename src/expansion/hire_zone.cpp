/*
 * Settles the zone's bought flag and the worker's hire flag before StartKind relies on them. Both
 * are read before either is written, and ReconcileHire decides the outcome.
 */
#include "expansion/hire_zone.h"

#include "core/saved_keys.h"
#include "expansion/buy_trigger.h"
#include "platform/log.h"
#include "staff/worker.h"

namespace grocer {

bool SettleHireFlags(BuyTrigger& zone, Worker* worker) {
  const std::string zoneKey = SavedKeys::ZoneBought(zone.name(), SavedKeys::StageNameOf(zone.gameObject()), zone.triggerType);
  const SavedFlag zoneFlag = ReadSavedFlag(zoneKey);
  // A zone without a worker is reconciled against a default SavedFlag.
  const SavedFlag workerFlag = worker ? ReadSavedFlag(worker->HireKey()) : SavedFlag{};
  if (worker) worker->hireChecked = true;
  const HireRecord record = ReconcileHire(zoneFlag, workerFlag);
  if (!record.consistent)
    Log::Warning("Saved hire flags of " + zone.transform().Path() + " disagree: '" + zoneKey + "' is " +
                 zoneFlag.Describe() + ", '" + (worker ? worker->HireKey() : std::string("(no worker)")) + "' is " +
                 workerFlag.Describe() +
                 (record.hired ? "; the worker is hired and both flags are set again"
                               : "; the worker counts as not hired until it is hired again"));
  // Nothing but 1 is written here, so a flag that is not marked for writing keeps its saved value.
  if (record.writeZone) zone.SetUnlock(1);
  if (record.writeWorker && worker) worker->SetUnlock(1);
  return record.hired;
}

}  // namespace grocer
