#include "customers/customer_manager.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "checkout/check_out.h"
#include "checkout/check_out_manager.h"
#include "checkout/checkout_choice.h"
#include "customers/customer.h"
#include "customers/free_spot.h"
#include "platform/component_type.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/tween.h"
#include "products/shelves.h"

namespace grocer {

namespace {
// Sweeps out empty references along with the given customer, so callers need no separate cleanup.
void Drop(std::vector<Ref<Customer>>& list, const Customer* c) {
  std::erase_if(list, [&](const Ref<Customer>& r) { return !r || r.Get() == c; });
}
}  // namespace

// Nothing animated in an earlier scene lives on into the store.
void CustomerManager::Awake() { Tweens::KillAll(false); }

void CustomerManager::Start() { agentPositions.clear(); }

void CustomerManager::AddCustomer(Customer& customer) {
  insideCustomers.emplace_back(customer);
  passiveCustomers.emplace_back(customer);
}

// Leaves insideCustomers alone; InsideCount drops that entry once its reference is empty.
void CustomerManager::RemoveCustomer(Customer& customer) {
  Drop(activeCustomers, &customer);
  Drop(passiveCustomers, &customer);
}

// Clears only the opposite roster before appending, so call it on a change of state: repeating the
// same value would list the customer twice.
void CustomerManager::SetActive(Customer& customer, bool bound) {
  Drop(bound ? passiveCustomers : activeCustomers, &customer);
  (bound ? activeCustomers : passiveCustomers).emplace_back(customer);
}

int CustomerManager::InsideCount() {
  std::erase_if(insideCustomers, [](const Ref<Customer>& r) { return !r; });
  return static_cast<int>(insideCustomers.size());
}

// One entry per agent: a new spot overwrites the old one, which frees the old place for others.
void CustomerManager::UpdateAgentPosition(GameObject& agent, const glm::vec3& point) {
  agentPositions[agent.InstanceId()] = point;
}

void CustomerManager::RemoveAgent(GameObject& agent) { agentPositions.erase(agent.InstanceId()); }

namespace {

// Writes out only on success. The area index is shifted into a bit mask, limiting hits to walkable
// ground.
bool SampleWalkable(const glm::vec3& candidate, float maxDistance, glm::vec3& out) {
  NavMeshHit hit;
  if (!NavMesh::SamplePosition(candidate, maxDistance, 1 << NavMesh::WalkableArea, hit)) return false;
  out = hit.position;
  return true;
}

}  // namespace

glm::vec3 ShelfFront(const Shelves& shelf, float* pointsAhead) {
  const glm::vec3 origin = shelf.transform().position();
  glm::vec3 sum(0);
  int n = 0;
  // Averages the offsets of the points that are set: (1,0,2) and (-1,0,2) give (0,0,2), so ahead
  // is 2 and the returned direction (0,0,1).
  for (const CustomerPoints& p : shelf.customerPoints)
    if (p.point) {
      sum += p.point->position() - origin;
      ++n;
    }
  glm::vec3 front = n ? glm::vec3(sum.x, 0, sum.z) / static_cast<float>(n) : glm::vec3(0);
  float ahead = glm::length(front);
  // No points, or points that cancel out around the shelf, give no usable direction, so forward is
  // used and ahead reports 0.
  if (ahead <= 1e-3f) {
    glm::vec3 f = shelf.transform().forward();
    front = glm::vec3(f.x, 0, f.z);
    ahead = 0;
  }
  if (pointsAhead) *pointsAhead = ahead;
  // A forward that points straight up or down flattens to zero length; +Z then avoids a division
  // by zero.
  float length = glm::length(front);
  return length > 1e-5f ? front / length : glm::vec3(0, 0, 1);
}

bool CustomerManager::SpotTaken(const glm::vec3& p) const {
  // Every handed-out spot counts, the asking agent's own included.
  for (const auto& [id, spot] : agentPositions)
    if (glm::distance(spot, p) < minDistance) return true;
  return false;
}

// The point is returned even when occupied, but then it is not recorded and the agent's earlier
// entry stays.
glm::vec3 CustomerManager::Hand(GameObject& agent, const FreeSpot& spot) {
  // A failed search hands out nothing: recording the zero vector would only block the origin.
  if (spot.found && !spot.occupied) UpdateAgentPosition(agent, spot.point);
  return spot.point;
}

glm::vec3 CustomerManager::RandomNavmeshLocation(float radius, GameObject& agent, Transform& targetTransform) {
  auto taken = [this](const glm::vec3& p) { return SpotTaken(p); };
  return Hand(agent, SearchFreeSpot(targetTransform.position(), targetTransform.forward(), radius, SampleWalkable, taken));
}

glm::vec3 CustomerManager::RandomSpotInFrontOf(float radius, GameObject& agent, const Shelves& shelf) {
  float pointsAhead = 0;
  glm::vec3 front = ShelfFront(shelf, &pointsAhead);
  // Clearance never exceeds the distance of the shelf's own points: points 0.5 ahead give 0.5,
  // points 2 ahead give 0.8, and 0 (no direction from points) gives 0.8.
  float minAhead = pointsAhead > 0 ? std::min(kShelfClearance, pointsAhead) : kShelfClearance;
  auto taken = [this](const glm::vec3& p) { return SpotTaken(p); };
  return Hand(agent,
              SearchFreeSpotInFront(shelf.transform().position(), front, minAhead, radius, SampleWalkable, taken));
}

namespace {

// The tills as a customer weighs them; `current` (the till it queues at) takes no part.
std::vector<CheckOutCandidate> TillCandidates(const std::vector<CheckOut*>& tills, const Customer& customer,
                                              const CheckOut* current) {
  std::vector<CheckOutCandidate> candidates;
  for (CheckOut* till : tills)
    candidates.push_back({till->CurrentCustomerCount(),
                          glm::distance(till->transform().position(), customer.transform().position()),
                          till != current && till->IsEmpty(), till->Worked()});
  return candidates;
}

std::vector<CheckOut*> OpenTills() {
  CheckOutManager* manager = CheckOutManager::Instance();
  return manager ? manager->Open() : std::vector<CheckOut*>{};
}

}  // namespace

CheckOut* CustomerManager::WorkedTillFor(const Customer& customer, const CheckOut* current) const {
  // Asked every frame by each customer queueing where nobody serves: mostly no till is worked,
  // and that is told without building the lists.
  CheckOutManager* manager = CheckOutManager::Instance();
  if (!manager || std::none_of(manager->checkOuts.begin(), manager->checkOuts.end(), [&](const Ref<CheckOut>& t) {
        return t && t.Get() != current && t->Worked() && t->IsEmpty();
      }))
    return nullptr;
  const std::vector<CheckOut*> tills = OpenTills();
  const int chosen = ChooseCheckOut(TillCandidates(tills, customer, current), /*onlyWorked=*/true);
  return chosen < 0 ? nullptr : tills[static_cast<size_t>(chosen)];
}

void CustomerManager::FindCheckOutForCustomer(Customer& customer) { StartRoutine(FindCheckOut(Ref<Customer>(customer))); }

Routine CustomerManager::FindCheckOut(Ref<Customer> customer) {
  bool waitingSpotDrawn = false;
  for (;;) {
    // A customer who gave up meanwhile is not sent to a queue any more.
    if (!customer || customer->customerStates == CustomerStates::Exit) co_return;
    std::vector<CheckOut*> tills = OpenTills();
    int chosen = ChooseCheckOut(TillCandidates(tills, *customer, nullptr));
    if (chosen < 0) {
      // Wait near the end of the first till's queue; one spot per wait, not a new one each frame.
      if (!waitingSpotDrawn && !tills.empty() && !tills.front()->orderTransforms.empty() &&
          tills.front()->orderTransforms.back()) {
        customer->targetPos =
            RandomNavmeshLocation(kQueueWaitRadius, customer->gameObject(), *tills.front()->orderTransforms.back());
        waitingSpotDrawn = glm::dot(customer->targetPos, customer->targetPos) > 1e-10f;
      }
      co_await Wait::NextFrame();
      continue;
    }
    CheckOut& till = *tills[static_cast<size_t>(chosen)];
    till.AddCustomer(*customer);
    customer->SetCheckOut(till);
    co_await Wait::NextFrame();
    co_return;
  }
}

}  // namespace grocer

using grocer::CustomerManager;
// Only the setup values are registered; rosters and spots are built up while running.
GROCER_COMPONENT(CustomerManager, t) {
  t.Field("enter", &CustomerManager::enter);
  t.Field("exits", &CustomerManager::exits);
  t.Field("minDistance", &CustomerManager::minDistance);
}
