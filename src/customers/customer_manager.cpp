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

namespace grocer {

namespace {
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

void CustomerManager::RemoveCustomer(Customer& customer) {
  Drop(activeCustomers, &customer);
  Drop(passiveCustomers, &customer);
}

void CustomerManager::SetActive(Customer& customer, bool bound) {
  Drop(bound ? passiveCustomers : activeCustomers, &customer);
  (bound ? activeCustomers : passiveCustomers).emplace_back(customer);
}

int CustomerManager::InsideCount() {
  std::erase_if(insideCustomers, [](const Ref<Customer>& r) { return !r; });
  return static_cast<int>(insideCustomers.size());
}

void CustomerManager::UpdateAgentPosition(GameObject& agent, const glm::vec3& point) {
  agentPositions[agent.InstanceId()] = point;
}

void CustomerManager::RemoveAgent(GameObject& agent) { agentPositions.erase(agent.InstanceId()); }

glm::vec3 CustomerManager::RandomNavmeshLocation(float radius, GameObject& agent, Transform& targetTransform) {
  auto sample = [](const glm::vec3& candidate, float maxDistance, glm::vec3& out) {
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(candidate, maxDistance, 1 << NavMesh::WalkableArea, hit)) return false;
    out = hit.position;
    return true;
  };
  // Every handed-out spot counts, the asking agent's own included.
  auto taken = [this](const glm::vec3& p) {
    for (const auto& [id, spot] : agentPositions)
      if (glm::distance(spot, p) < minDistance) return true;
    return false;
  };
  FreeSpot spot = SearchFreeSpot(targetTransform.position(), targetTransform.forward(), radius, sample, taken);
  // A failed search hands out nothing: recording the zero vector would only block the origin.
  if (spot.found && !spot.occupied) UpdateAgentPosition(agent, spot.point);
  return spot.point;
}

void CustomerManager::FindCheckOutForCustomer(Customer& customer) { StartRoutine(FindCheckOut(Ref<Customer>(customer))); }

Routine CustomerManager::FindCheckOut(Ref<Customer> customer) {
  bool waitingSpotDrawn = false;
  for (;;) {
    // A customer who gave up meanwhile is not sent to a queue any more.
    if (!customer || customer->customerStates == CustomerStates::Exit) co_return;
    std::vector<CheckOut*> tills = CheckOutManager::Instance() ? CheckOutManager::Instance()->Open()
                                                               : std::vector<CheckOut*>{};
    std::vector<CheckOutCandidate> candidates;
    for (CheckOut* till : tills)
      candidates.push_back({till->CurrentCustomerCount(),
                            glm::distance(till->transform().position(), customer->transform().position()),
                            till->IsEmpty()});
    int chosen = ChooseCheckOut(candidates);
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
GROCER_COMPONENT(CustomerManager, t) {
  t.Field("enter", &CustomerManager::enter);
  t.Field("exits", &CustomerManager::exits);
  t.Field("minDistance", &CustomerManager::minDistance);
}
