// CustomerManager: the store's customers as a whole: the entrance and exit points, the rosters
// (everyone inside; those bound to a shelf; the others), the spots handed out to walking agents
// so that two never stand on one, and the search that sends a finished shopper to a checkout.
#pragma once

#include <glm/vec3.hpp>
#include <unordered_map>
#include <vector>

#include "core/singleton.h"

namespace grocer {

class CheckOut;
class Customer;
class Shelves;
struct FreeSpot;

// The horizontal direction a shelf's customers stand in (from the shelf towards its customer
// points; the shelf's forward when it has none). `pointsAhead`: how far ahead they stand.
glm::vec3 ShelfFront(const Shelves& shelf, float* pointsAhead = nullptr);

class CustomerManager : public Singleton<CustomerManager> {
 public:
  static constexpr float kQueueWaitRadius = 3;  ///< world units around the first till's queue end
  static constexpr float kShelfClearance = 0.8f; ///< world units: wander spots lie at least this far in front of a shelf

  std::vector<Ref<Transform>> enter;  ///< entrances; entrance i opens at store area level i
  std::vector<Ref<Transform>> exits;
  int targetWantedProductLevel = 0;   ///< never used
  int itemsWalkedOut = 0;  ///< items taken by customers who left unpaid, this session (the stock ledger)
  std::vector<Ref<Customer>> insideCustomers;   ///< from its start until it turns to leave
  std::vector<Ref<Customer>> passiveCustomers;  ///< walking, wandering, queueing
  std::vector<Ref<Customer>> activeCustomers;   ///< bound to a shelf
  std::unordered_map<uint64_t, glm::vec3> agentPositions;  ///< the last free spot of each agent, by object id
  float minDistance = 1;  ///< world units between two handed-out spots

  void Awake() override;
  void Start() override;

  void AddCustomer(Customer& customer);
  void RemoveCustomer(Customer& customer);
  void ShoppingEnd(Customer& customer) { FindCheckOutForCustomer(customer); }
  void FindCheckOutForCustomer(Customer& customer);
  // A till somebody works with room in its queue, other than `current`, for a customer queueing
  // where nobody serves; null when there is none.
  CheckOut* WorkedTillFor(const Customer& customer, const CheckOut* current) const;
  // Roster moves when a customer reserves a shelf and when its visit ends.
  void SetActive(Customer& customer, bool bound);

  // A spot near `targetTransform` that no other agent holds (zero when none was found).
  glm::vec3 RandomNavmeshLocation(float radius, GameObject& agent, Transform& targetTransform);
  // The same near a shelf, on the side its customers stand (the shelf's own forward may face the
  // wall behind it).
  glm::vec3 RandomSpotInFrontOf(float radius, GameObject& agent, const Shelves& shelf);
  void UpdateAgentPosition(GameObject& agent, const glm::vec3& point);
  void RemoveAgent(GameObject& agent);

  int InsideCount();  ///< customers inside now (the crowd cap counts these)

 private:
  Routine FindCheckOut(Ref<Customer> customer);
  bool SpotTaken(const glm::vec3& p) const;
  glm::vec3 Hand(GameObject& agent, const FreeSpot& spot);
};

}  // namespace grocer
