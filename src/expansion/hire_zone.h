// The part the two staff purchase zones (HireCashier, HireHauler) share: before anything starts,
// the zone's bought flag and its worker's hire flag are read together, and a save in which they
// disagree or hold a value other than 0 and 1 is settled one way, reported in one line.
#pragma once

namespace grocer {

class BuyTrigger;
class Worker;

// True when the worker counts as hired. Rewrites the flag that lost (see ReconcileHire).
bool SettleHireFlags(BuyTrigger& zone, Worker* worker);

}  // namespace grocer
