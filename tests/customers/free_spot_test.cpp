// The free-spot search that walking agents use to find a place to stand.
#include "customers/free_spot.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "platform/random.h"

namespace grocer {
namespace {

// A flat floor from -20 to 20 on x and z: every candidate within reach snaps to y = 0.
bool Floor(const glm::vec3& c, float maxDistance, glm::vec3& out) {
  // The point is pulled to the nearest floor edge and to height 0, and that shift must fit in
  // maxDistance. A candidate at (23, 0, 0) snaps to (20, 0, 0), so it needs a reach of at least 3.
  // On failure out is left untouched.
  glm::vec3 p(std::clamp(c.x, -20.0f, 20.0f), 0, std::clamp(c.z, -20.0f, 20.0f));
  if (glm::distance(p, c) > maxDistance) return false;
  out = p;
  return true;
}

TEST(FreeSpot, TwoAgentsNeverGetSpotsCloserThanTheMinimumUnlessTheTriesRunOut) {
  Random::InitState(21);
  int exhausted = 0;
  for (int round = 0; round < 200; ++round) {
    std::vector<glm::vec3> handedOut;
    // The list is captured by reference, so the second agent's search sees the spot given to the
    // first.
    auto taken = [&](const glm::vec3& p) {
      for (const auto& q : handedOut)
        if (glm::distance(p, q) < 1.0f) return true;
      return false;
    };
    for (int agent = 0; agent < 2; ++agent) {
      FreeSpot spot = SearchFreeSpot(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), 3, Floor, taken);
      ASSERT_TRUE(spot.found);
      // An occupied result still counts as found, but it may lie within 1 of the other agent. It
      // is left out of the list so that the distance check compares only spots reported as free.
      if (spot.occupied) {
        ++exhausted;
      } else {
        handedOut.push_back(spot.point);
      }
    }
    if (handedOut.size() == 2) {
      EXPECT_GE(glm::distance(handedOut[0], handedOut[1]), 1.0f);
    }
  }
  EXPECT_LT(exhausted, 5) << "a radius of 3 leaves plenty of room for two";
}

TEST(FreeSpot, NoFloorInReachGivesTheZeroVector) {
  Random::InitState(2);
  int tries = 0;
  // A failed floor lookup uses up a try and does not end the search, so the count reaches the full
  // limit.
  FreeSpot spot = SearchFreeSpot(glm::vec3(100, 0, 100), glm::vec3(0, 0, 1), 2,
                                 [&](const glm::vec3&, float, glm::vec3&) {
                                   ++tries;
                                   return false;
                                 },
                                 [](const glm::vec3&) { return false; });
  EXPECT_FALSE(spot.found);
  EXPECT_EQ(spot.point, glm::vec3(0));
  EXPECT_EQ(tries, kFreeSpotTries);
}

TEST(FreeSpot, ACrowdedFloorEndsOnAnOccupiedSpotAfterTenTries) {
  Random::InitState(4);
  int asked = 0;
  // Floor succeeds on each try, so the occupancy test is asked once per try. When they run out the
  // caller gets a real floor point marked occupied, which is why it has to look at both flags.
  FreeSpot spot = SearchFreeSpot(glm::vec3(0), glm::vec3(1, 0, 0), 2, Floor, [&](const glm::vec3&) {
    ++asked;
    return true;
  });
  EXPECT_TRUE(spot.found);
  EXPECT_TRUE(spot.occupied);
  EXPECT_EQ(asked, kFreeSpotTries);
}

TEST(FreeSpot, TheFirstTryLiesInFrontOfTheTarget) {
  Random::InitState(8);
  for (int i = 0; i < 100; ++i) {
    // The floor is in reach and nothing is taken, so the first candidate is accepted and the
    // returned point is that first try.
    FreeSpot spot = SearchFreeSpot(glm::vec3(0), glm::vec3(0, 0, 1), 4, Floor, [](const glm::vec3&) { return false; });
    EXPECT_GT(spot.point.z, 0) << "2 x forward plus a point of the unit ball always points forwards";
  }
}

TEST(FreeSpot, AOneSidedSearchKeepsItsSpotsClearInFrontOfTheTarget) {
  Random::InitState(5);
  const glm::vec3 shelf(0, 0, 5), front(0, 0, -1);
  int found = 0;
  for (int i = 0; i < 300; ++i) {
    // The radius cycles from 1 to 6 in steps of 0.5. At the small end little room is left beyond
    // the 0.8 clearance, so a search may fail; up to 19 of the 300 are tolerated.
    float radius = 1 + 5 * (i % 11) / 10.0f;
    FreeSpot spot = SearchFreeSpotInFront(shelf, front, 0.8f, radius, Floor, [](const glm::vec3&) { return false; });
    if (!spot.found) continue;
    ++found;
    EXPECT_GE(DistanceAhead(shelf, front, spot.point), 0.8f) << "radius " << radius;
  }
  EXPECT_GT(found, 280) << "the front half has floor enough";
}

TEST(FreeSpot, AOneSidedSearchWithFloorOnlyBehindFindsNothing) {
  Random::InitState(6);
  auto behindOnly = [](const glm::vec3& c, float maxDistance, glm::vec3& out) {
    // The floor starts at z = 5.5, behind a target at z = 5 that faces -z. A candidate at z = 4.2
    // would snap 1.3 back to 5.5, half a unit behind the target, so the clearance has to hold for
    // the snapped point and not just for the candidate.
    glm::vec3 p(c.x, 0, std::max(c.z, 5.5f));
    if (glm::distance(p, c) > maxDistance) return false;
    out = p;
    return true;
  };
  FreeSpot spot = SearchFreeSpotInFront(glm::vec3(0, 0, 5), glm::vec3(0, 0, -1), 0.8f, 3, behindOnly,
                                        [](const glm::vec3&) { return false; });
  EXPECT_FALSE(spot.found);
  EXPECT_EQ(spot.point, glm::vec3(0));
}

}  // namespace
}  // namespace grocer
