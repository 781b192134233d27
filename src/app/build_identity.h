// BuildIdentity: which compiler and standard library made this game, as a recording names it.
// Float arithmetic (contractions, library maths, distributions) differs between builds, so a
// recording replays to the same state only on the build that recorded it.
#pragma once

#include <string>

namespace grocer {

// "gcc 12.2.0, libstdc++ 20220819, x86_64": one line, the same for every run of one binary.
std::string BuildIdentity();

}  // namespace grocer
