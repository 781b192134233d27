// CustomerSoak: the first store of the game's own scene played headless for a long stretch from
// one random seed, with both shelves and the first till bought, the shelves restocked as they run
// low and the shopkeeper working the first till. It watches every customer and that till and
// reports what a player would notice: a customer frozen in place without its patience running,
// a queue that goes without a sale, a shelf offering products it does not hold.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "checkout/check_out.h"
#include "customers/customer.h"
#include "customers/customer_manager.h"
#include "customers/customer_spawn.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/time.h"
#include "products/shelves.h"
#include "products/shelves_manager.h"
#include "upgrades/upgrade_kinds.h"
#include "upgrades/upgrade_manager.h"

namespace grocer::testing {

struct SoakReport {
  double seconds = 0;                  ///< simulated
  int entered = 0, left = 0, sales = 0;
  int itemsPaid = 0;                   ///< items charged at any till
  int itemsWalkedOut = 0;              ///< items taken out of the store unpaid
  std::vector<std::string> frozen;     ///< customers that stood still too long without patience
  std::vector<std::string> saleGaps;   ///< stretches in which the worked queue sold nothing too long
  std::vector<std::string> phantoms;   ///< shelves that offered products they do not hold
};

struct SoakOptions {
  uint32_t seed = 1;
  double seconds = 300;         ///< simulated
  double frozenSeconds = 8;     ///< standing still this long without patience is a freeze
  double walkUpSeconds = 15;    ///< allowance for the front customer to walk up to the till
  bool secondTill = false;      ///< the first store's second till is bought too (nobody works it)
};

namespace soak_detail {

inline void Restock() {
  ShelvesManager* manager = ShelvesManager::Instance();
  if (!manager) return;
  for (auto& s : manager->shelves) {
    if (!s || !s->gameObject().activeInHierarchy() || s->filling) continue;
    std::vector<Transform*> empty = s->EmptySlots();
    if (empty.size() < 3) continue;
    // As a refill does it: the incoming products are reservable at once.
    s->SetToGettingItemCount(s->toGettingItemCount() + static_cast<int>(empty.size()));
    for (Transform* slot : empty) {
      s->AddItem(slot);
      slot->gameObject().SetActive(true);
    }
  }
}

inline std::string Where(const Customer& c) {
  glm::vec3 p = c.transform().position();
  static const char* kStates[] = {"Walking", "Idle", "Shopping", "Buy", "Exit"};
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ") " +
         kStates[static_cast<int>(c.customerStates)];
}

struct Watch {
  glm::vec3 anchor{0};
  double since = 0;
  float waitTime = 0;
  bool reported = false;
};

}  // namespace soak_detail

inline SoakReport RunCustomerSoak(const SoakOptions& o) {
  using namespace soak_detail;
  Log::SetEcho(false);
  PlayerPrefs::Detach();
  Engine::Instance().Reset();
  Random::InitState(o.seed);
  for (const char* key : {"ShelveZone_VegetableStage0Shelves", "ShelveZone_FruitStage0Shelves",
                          "CheckOutZone_0Stage0CheckOut"})
    PlayerPrefs::SetInt(key, 1);
  if (o.secondTill) PlayerPrefs::SetInt("CheckOutZone_1Stage0CheckOut", 1);
  PlayerPrefs::SetInt("QuestLevel", 3);
  Engine& engine = Engine::Instance();
  engine.LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
  engine.Frame(Time::kFixedStep);
  Scene& scene = engine.scene();
  if (GameObject* player = scene.Find("Player"))
    if (GameObject* post = scene.Find("Store/Stage0/TillArea/PlayerPoint"))
      player->transform().SetPosition(post->transform().position());
  CheckOut* till = nullptr;
  if (GameObject* t = scene.Find("Store/Stage0/TillArea")) till = t->GetComponent<CheckOut>();

  SoakReport report;
  std::map<uint64_t, Watch> watched;
  const double start = Time::time;
  double lastSale = start, frontSince = start;
  const Customer* front = nullptr;
  int salesSeen = 0;
  bool gapReported = false;
  const int frames = static_cast<int>(o.seconds / Time::kFixedStep);
  for (int frame = 0; frame < frames; ++frame) {
    if (frame % 60 == 0) Restock();
    engine.Frame(Time::kFixedStep);
    const double now = Time::time;

    // Customers: each either walks on, or stands with its patience running, or leaves.
    std::map<uint64_t, Watch> still;
    for (Customer* c : scene.FindObjectsOfType<Customer>()) {
      const uint64_t id = c->gameObject().InstanceId();
      auto it = watched.find(id);
      if (it == watched.end()) {
        ++report.entered;
        it = watched.emplace(id, Watch{c->transform().position(), now, c->waitTime, false}).first;
      }
      Watch w = it->second;
      const bool moved = glm::distance(c->transform().position(), w.anchor) > 0.25f;
      const bool patienceRuns = c->waitTime > w.waitTime;
      if (moved || patienceRuns || c->Leaving()) {
        w.anchor = c->transform().position();
        w.since = now;
      }
      w.waitTime = c->waitTime;
      if (!w.reported && now - w.since > o.frozenSeconds) {
        w.reported = true;
        report.frozen.push_back("seed " + std::to_string(o.seed) + ": customer at " + Where(*c) +
                                " stood without patience since " + std::to_string(w.since) + " s");
      }
      still.emplace(id, w);
    }
    for (const auto& [id, w] : watched)
      if (!still.count(id)) ++report.left;
    watched = std::move(still);

    // The worked till: its front customer is served within its items' time plus a walk up.
    if (till) {
      if (till->sales != salesSeen) {
        salesSeen = till->sales;
        lastSale = now;
        gapReported = false;
      }
      const Customer* nowFront = till->customers.empty() ? nullptr : till->customers.front().Get();
      if (nowFront != front) {
        front = nowFront;
        frontSince = now;
        gapReported = false;
      }
      if (front && !gapReported) {
        float perItem = 1;
        if (UpgradeManager* upgrades = UpgradeManager::Instance())
          if (auto* speed = upgrades->GetUpgrade<CashierSpeedUpgrade>()) perItem = speed->CurrentValue();
        const double allowed = front->TotalGetItem * perItem + o.walkUpSeconds;
        const double waited = now - std::max(lastSale, frontSince);
        if (waited > allowed) {
          gapReported = true;
          report.saleGaps.push_back("seed " + std::to_string(o.seed) + ": no sale for " + std::to_string(waited) +
                                    " s at " + std::to_string(now) + " s, front customer at " + Where(*front));
        }
      }
    }

    // Shelves: nothing reservable that is not there.
    if (ShelvesManager* shelves = ShelvesManager::Instance())
      for (auto& s : shelves->shelves)
        if (s && s->toGettingItemCount() > s->AvaibleCount() && report.phantoms.size() < 5)
          report.phantoms.push_back("seed " + std::to_string(o.seed) + " at " + std::to_string(now) + " s: " +
                                    s->gameObject().name + " reservable " + std::to_string(s->toGettingItemCount()) +
                                    " > stocked " + std::to_string(s->AvaibleCount()));
  }
  report.seconds = Time::time - start;
  report.sales = till ? till->sales : 0;
  for (CheckOut* t : scene.FindObjectsOfType<CheckOut>()) report.itemsPaid += t->itemsSold;
  if (CustomerManager* roster = CustomerManager::Instance()) report.itemsWalkedOut = roster->itemsWalkedOut;
  engine.Reset();
  PlayerPrefs::Detach();
  return report;
}

}  // namespace grocer::testing
