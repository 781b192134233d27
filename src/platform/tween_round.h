// Which round of a looping tween a moment falls in. Every running tween asks this every frame,
// so the usual answer (still the round it was in last frame, or the next) is checked with two
// multiplications instead of a division; near a round's edge the division decides, as always.
#pragma once

namespace grocer {

// floor(seconds / roundSeconds) for seconds >= 0 and roundSeconds > 0, exactly as the division
// would give it. `hint` is a guess (last frame's round); a wrong guess costs only the division.
int RoundOf(double seconds, double roundSeconds, int hint);

}  // namespace grocer
