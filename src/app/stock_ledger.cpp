/*
 * Adds up counters held by the scene's components and checks that goods coming in equal goods
 * accounted for. ReadLedger starts from zero and fills crates, products and notes in three passes
 * over the scene; it changes nothing there. LedgerProblems then compares the sums, and LedgerJson
 * writes them out with its findings. A new way for goods to come or go needs a counter read here
 * and a term in the matching balance, or that line will report a difference.
 */
#include "app/stock_ledger.h"

#include <nlohmann/json.hpp>

#include "checkout/check_out.h"
#include "checkout/money_area.h"
#include "customers/customer.h"
#include "customers/customer_manager.h"
#include "platform/scene.h"
#include "player/player_trigger.h"
#include "player/stack_objects.h"
#include "products/automat.h"
#include "products/meat_area.h"
#include "products/poses.h"
#include "products/shelves.h"
#include "products/trash_bin.h"
#include "products/vehicle_product_manager.h"
#include "staff/hauler.h"

namespace grocer {

namespace {

// Mixes two kinds of figures: running totals such as crates delivered or emptied, and what is
// there at this moment, such as filled spots and carried stacks. Both must be read at the same
// moment for the sums to agree.
void ReadCrates(Scene& scene, StockLedger& l) {
  for (VehicleProductManager* vehicle : scene.FindObjectsOfType<VehicleProductManager>(true)) l.cratesDelivered += vehicle->cratesDelivered;
  for (Poses* spot : scene.FindObjectsOfType<Poses>(true)) {
    l.cratesRestored += spot->crateRestored ? 1 : 0;
    // A spot holds one crate at most for this count: it adds 1 unless it is empty.
    l.cratesOnSpots += spot->isEmpty ? 0 : 1;
  }
  for (StackObjects* stack : scene.FindObjectsOfType<StackObjects>(true)) {
    l.cratesRestored += stack->cratesRestored;
    l.cratesCarried += stack->Carried();
  }
  for (PlayerTrigger* player : scene.FindObjectsOfType<PlayerTrigger>(true)) l.cratesEmptied += player->cratesEmptied;
  for (Hauler* hauler : scene.FindObjectsOfType<Hauler>(true)) {
    l.cratesEmptied += hauler->cratesEmptied;
    l.cratesDropped += hauler->cratesDropped;
  }
  for (TrashBin* bin : scene.FindObjectsOfType<TrashBin>(true)) l.cratesThrown += bin->Thrown();
}

void ReadProducts(Scene& scene, StockLedger& l) {
  for (Shelves* shelf : scene.FindObjectsOfType<Shelves>(true)) {
    // A vending machine or recycle bin always looks full: its items are no delivered products.
    if (dynamic_cast<Automat*>(shelf)) continue;
    l.productsRestored += shelf->flow.restored;
    l.productsStocked += shelf->flow.stocked;
    l.productsOnShelves += shelf->AvaibleCount();
    l.productsTaken += shelf->flow.taken;
    l.productsCleared += shelf->flow.cleared;
    // A counter is a shelf as well, so its display has been counted above; this adds the pieces
    // that were taken from it but have not reached a customer's basket.
    if (auto* counter = dynamic_cast<MeatArea*>(shelf)) {
      // A busy counter stands for exactly one piece in preparation.
      l.piecesAtCounters += counter->Busy() ? 1 : 0;
      l.piecesReturned += counter->piecesReturned;
      l.piecesLost += counter->piecesLost;
    }
  }
  for (CheckOut* till : scene.FindObjectsOfType<CheckOut>(true)) l.productsSold += till->itemsSold;
  // Customers who have paid are left out, because their goods are already in the tills' sold count
  // and would be counted twice.
  for (Customer* customer : scene.FindObjectsOfType<Customer>(true))
    if (!customer->paid) l.productsInBaskets += customer->TotalGetItem;
  for (CustomerManager* roster : scene.FindObjectsOfType<CustomerManager>(true)) l.productsWalkedOut += roster->itemsWalkedOut;
}

void ReadNotes(Scene& scene, StockLedger& l) {
  for (MoneyArea* pile : scene.FindObjectsOfType<MoneyArea>(true)) {
    l.notesRestored += pile->flow.restored;
    l.notesPaid += pile->flow.paid;
    l.notesBanked += pile->flow.banked;
    l.notesOnPiles += pile->FilledCount();
    l.notesDropped += pile->flow.dropped;
    l.notesLanding += pile->flow.landing;
    // Overlaps with the notes on piles and landing, so it is kept out of the notes balance.
    l.notesSaved += pile->SavedCount();
  }
}

}  // namespace

StockLedger ReadLedger(Scene& scene) {
  StockLedger l;
  ReadCrates(scene, l);
  ReadProducts(scene, l);
  ReadNotes(scene, l);
  return l;
}

std::vector<std::string> LedgerProblems(const StockLedger& l) {
  std::vector<std::string> problems;
  // Adds a line only on a difference, in either direction: 12 in and 11 accounted for gives
  // "crates: 12 came in, 11 accounted for".
  auto balance = [&](const char* what, int in, int accounted) {
    if (in != accounted)
      problems.push_back(std::string(what) + ": " + std::to_string(in) + " came in, " + std::to_string(accounted) +
                         " accounted for");
  };
  balance("crates", l.cratesDelivered + l.cratesRestored,
          l.cratesOnSpots + l.cratesCarried + l.cratesEmptied + l.cratesThrown + l.cratesDropped);
  // productsTaken is a way out here and the incoming side of the next balance, so the two lines
  // together follow a product from stocking to its end.
  balance("products on shelves", l.productsRestored + l.productsStocked, l.productsOnShelves + l.productsTaken + l.productsCleared);
  // For example, 10 taken balance as 6 sold, 3 in baskets and 1 at a counter.
  balance("products taken", l.productsTaken,
          l.productsSold + l.productsInBaskets + l.productsWalkedOut + l.piecesAtCounters + l.piecesReturned + l.piecesLost);
  // Notes still landing count as accounted for, so a ledger read in the middle of a payment
  // balances too.
  balance("notes", l.notesRestored + l.notesPaid, l.notesBanked + l.notesOnPiles + l.notesDropped + l.notesLanding);
  return problems;
}

// The pieces at counters, returned and lost go under "products", since they belong to the taken
// products. "problems" is an empty array when the lines balance.
nlohmann::json LedgerJson(const StockLedger& l) {
  return {{"crates",
           {{"delivered", l.cratesDelivered}, {"restored", l.cratesRestored}, {"onSpots", l.cratesOnSpots},
            {"carried", l.cratesCarried}, {"emptied", l.cratesEmptied}, {"thrown", l.cratesThrown}, {"dropped", l.cratesDropped}}},
          {"products",
           {{"restored", l.productsRestored}, {"stocked", l.productsStocked}, {"onShelves", l.productsOnShelves},
            {"taken", l.productsTaken}, {"cleared", l.productsCleared}, {"sold", l.productsSold},
            {"inBaskets", l.productsInBaskets}, {"walkedOut", l.productsWalkedOut}, {"atCounters", l.piecesAtCounters},
            {"returned", l.piecesReturned}, {"lost", l.piecesLost}}},
          {"notes",
           {{"restored", l.notesRestored}, {"paid", l.notesPaid}, {"banked", l.notesBanked}, {"onPiles", l.notesOnPiles},
            {"dropped", l.notesDropped}, {"landing", l.notesLanding}}},
          {"problems", LedgerProblems(l)}};
}

}  // namespace grocer
