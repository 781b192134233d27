// WorldView: what the autoplaying player sees of the store, read from a state dump: where the
// shopkeeper stands and what they carry, the current quest, the shelves, crates, money piles,
// purchase zones, staff, dirt and mini-games. It is plain data, so the planner that decides on it
// can be tested with a few hand-written objects.
#pragma once

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace grocer::autoplay {

struct QuestView {
  int level = -1;
  bool freePlay = false;
  bool flying = false;       ///< the camera is flying to the goal; the player cannot move
  std::string kind;          ///< the step's component type ("UnlockShelfQuest", "MoneyControl" ...)
  std::string step;          ///< path of the step's object
  std::string target;        ///< path of the object the marker points at
  bool spend = false;        ///< a money step that counts spending, not earning
  std::string upgradeButton; ///< an upgrade step: the panel button that buys it
  float upgradeCost = 0;     ///< an upgrade step: money units for the card's next level
};

struct ShelfView {
  std::string path;
  std::string type;          ///< product type name ("Vegetable")
  std::string refillZone;    ///< what to walk into to stock it
  int stocked = 0, slots = 0;
  int Empty() const { return slots - stocked; }
};

struct CrateView {
  std::string path;
  std::string type;
  glm::vec3 position{0};
};

struct CheckoutView {
  std::string path;
  std::string playerPoint;   ///< where the player stands to serve
  int queue = 0;
  bool cashierAwake = false;
};

struct PileView {
  std::string path;
  int notes = 0;
};

struct ZoneView {
  std::string path;
  std::string standOn;       ///< the sign to stand on
  std::string caption{};     ///< what it buys ("Shelves", "Worker", "NewArea" ...)
  float price = 0;           ///< money units still to pay
  glm::vec3 position{0};
  bool free = false;         ///< the sign reads FREE: given away, or for watching an advert
};

struct WorkerView {
  std::string path;
  bool sleeping = false;
};

struct DirtView {
  std::string path;
  float level = 0;           ///< 0..1
};

struct ButtonView {
  std::string path;
  bool interactable = false;
};

// One upgrade on the upgrade panel.
struct UpgradeView {
  std::string button;
  std::string name;          ///< the upgrade, from the button's object ("Speed", "DeliveryTime" ...)
  float cost = 0;            ///< money units for the next level; infinite at the top level
};

struct WorldView {
  double time = 0;                 ///< game seconds
  float timeScale = 1;
  float balance = 0;               ///< money units
  int stage = 0;                   ///< the store stage open
  int stages = 0;                  ///< how many the store has (0: not shown)
  glm::vec3 player{0};
  int cratesHeld = 0;
  bool holdingMop = false;
  bool holdingBascet = false;      ///< a stray basket picked up: it goes back to a basket return
  bool transferring = false;       ///< products are flying from the stack onto a shelf
  QuestView quest;
  std::vector<ShelfView> shelves;        ///< shelves on sale (bought, active)
  std::vector<CrateView> crates;         ///< crates lying on their spots
  std::vector<CheckoutView> checkouts;   ///< open tills
  std::vector<PileView> piles;           ///< money piles with notes on them
  std::vector<ZoneView> zones;           ///< purchase zones on offer
  std::vector<WorkerView> workers;       ///< hired staff
  std::vector<DirtView> dirt;            ///< spots that can be mopped now
  std::string mopStand;                  ///< empty: no mop to take
  std::string basketReturn;              ///< where stray baskets are handed in; empty: none shown
  std::vector<glm::vec3> strayBaskets;   ///< baskets lying about to be gathered
  std::string runningMinigame;           ///< path of the mini-game being played, empty: none
  std::vector<std::string> minigameSpots;  ///< rings that open a mini-game this player plays
  std::vector<ButtonView> buttons;       ///< every button on screen, with whether it takes a tap
  std::vector<UpgradeView> upgrades;     ///< the upgrade panel's buttons
  std::vector<std::string> carriedTypes; ///< product types of the crates the player carries
  nlohmann::json* raw = nullptr;         ///< the dump itself, for the mini-game players (not owned)

  const ButtonView* Button(const std::string& path) const;
  // Does the dump show this object at all (active)?
  bool Shows(const std::string& path) const;
  // World position of a shown object (the first of that path); false when not shown.
  bool PositionOf(const std::string& path, glm::vec3& out) const;
  // The text a shown label holds; empty when none.
  std::string TextOf(const std::string& path) const;

  struct Shown {
    std::string path;
    glm::vec3 position{0};
    std::string text{};
    bool operator<(const Shown& o) const { return path < o.path; }
  };
  std::vector<Shown> shown;              ///< active objects, sorted by path
};

// Reads `state` (a DumpState object). Objects that are inactive are left out.
WorldView ReadWorld(nlohmann::json& state);

// "$950" -> 950, "$1.5K" -> 1500, "2M" -> 2e6, "FREE" -> 0: the money on zone signs and upgrade prices.
float ParseCompactMoney(const std::string& text);

}  // namespace grocer::autoplay
