// The arithmetic of a dirt spot's level, kept apart so a table of cases can pin it down: how a
// write decides whether the spot may be mopped, what is stored, and how a damaged saved level is
// read back.
#pragma once

namespace grocer {

inline constexpr float kCleanableLevel = 0.5f;   ///< a spot written at or above this may be mopped
inline constexpr float kCandidateLevel = 0.3f;   ///< only spots below this are chosen to collect dirt
inline constexpr float kDirtPerItem = 0.05f;     ///< added to the collecting spot per item taken

// Whether a write makes the spot cleanable: decided by the level stored before the write, so a
// spot becomes cleanable on the first write after it has reached 0.5.
inline bool CleanableAfterWrite(float storedBefore) { return storedBefore >= kCleanableLevel; }

// What a write stores: the level capped to 0..1 (a NaN counts as clean).
float StoredDirtLevel(float written);

// A level read from the save: in 0..1 as it is; out of range clamped, NaN reset to 0. `damaged`
// tells whether it needed that.
float RestoredDirtLevel(float saved, bool& damaged);

}  // namespace grocer
