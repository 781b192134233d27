// StockLedger: where every crate, product and money note of this session is now, read from the
// counters the owning components keep. Each line of goods must balance (what came in, from the
// delivery, the save or a payment, is somewhere now or went out by a named way), so a soak or a
// tool reading the state dump can tell a product or a note that vanished.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace grocer {

class Scene;

struct StockLedger {
  // Crates: delivered + restored = on spots + carried + emptied + thrown + dropped.
  int cratesDelivered = 0;  ///< dropped by the delivery vehicle
  int cratesRestored = 0;   ///< put back from the save, on spots and in hands
  int cratesOnSpots = 0;
  int cratesCarried = 0;    ///< on the player's and the haulers' stacks
  int cratesEmptied = 0;    ///< used up on shelves
  int cratesThrown = 0;     ///< into the trash bin
  int cratesDropped = 0;    ///< still in a hauler's hands when its trip ended
  // Products on shelves: restored + stocked = on shelves + taken + cleared.
  int productsRestored = 0;
  int productsStocked = 0;
  int productsOnShelves = 0;
  int productsTaken = 0;    ///< by customers (or by a counter's attendant for one)
  int productsCleared = 0;  ///< emptied for a mini-game
  // Products taken: sold + in baskets + walked out + at counters + returned + lost.
  int productsSold = 0;
  int productsInBaskets = 0;   ///< customers in the store who have not paid yet
  int productsWalkedOut = 0;   ///< left with customers who never paid
  int piecesAtCounters = 0;    ///< being prepared by an attendant
  int piecesReturned = 0;      ///< back on a counter's display (counted as stocked again)
  int piecesLost = 0;          ///< with no free slot to go back to
  // Notes on money piles: restored + paid = banked + on piles + dropped + landing.
  int notesRestored = 0;
  int notesPaid = 0;
  int notesBanked = 0;
  int notesOnPiles = 0;
  int notesDropped = 0;  ///< found their pile full
  int notesLanding = 0;  ///< of a payment still dropping
  int notesSaved = 0;    ///< what the save keeps of the piles: on them and landing, as slots allow
};

// The counters of every component in `scene`, inactive ones included.
StockLedger ReadLedger(Scene& scene);
// One line for each line of goods that does not balance, empty when all do.
std::vector<std::string> LedgerProblems(const StockLedger& ledger);
nlohmann::json LedgerJson(const StockLedger& ledger);

}  // namespace grocer
