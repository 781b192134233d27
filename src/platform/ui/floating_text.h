// FloatingText: a short-lived number that rises from a point in the store and fades ("+12" over
// a money pile, a payout over the vending machine). It animates on its own real-time clock, so it
// finishes even while the game is paused, and is drawn over the world labels by the interface.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/color.h"

namespace grocer {

struct FloatingTextState {
  std::string text;
  Color color;                ///< alpha already faded
  glm::vec3 worldPosition;    ///< where it is now (risen)
  float scale = 1;            ///< pop-in size, 0..1 of the full size
  float age = 0;              ///< seconds since it appeared
};

class FloatingText {
 public:
  static inline float lifetime = 1.0f;      ///< seconds
  static inline float riseHeight = 1.5f;    ///< world units risen over the lifetime
  static inline float fontSize = 64;        ///< reference-screen canvas units
  static inline size_t maxCount = 64;       ///< the oldest goes when more are spawned

  static void Spawn(const glm::vec3& worldPosition, const std::string& text, const Color& color = Color(1, 0.85f, 0.2f));
  // The numbers on screen now, oldest first; finished ones are dropped.
  static std::vector<FloatingTextState> Active();
  static void Clear();
};

}  // namespace grocer
