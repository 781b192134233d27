#include "autoplay/autoplay_run.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "platform/time.h"

namespace grocer {

namespace {

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}

}  // namespace

AutoplayRun::AutoplayRun(bool enabled, std::ostream& out)
    : enabled_(enabled), out_(out), started_(std::chrono::steady_clock::now()) {
  // The callback holds this object's address, which stays valid because copying is deleted.
  if (std::getenv("GROCER_AUTOPLAY_TRACE")) player_.log = [this](const std::string& line) { out_ << line << "\n"; };
}

void AutoplayRun::BeforeFrame() {
  player_.BeforeFrame();
  const autoplay::Progress& now = player_.progress();
  if (now.questLevel > reported_.questLevel && reported_.questLevel >= 0)
    out_ << "autoplay: quest " << now.questLevel << (now.freePlay ? " (free play)" : "") << " at " << Seconds(Time::time)
         << " of game time\n";
  if (!now.stuck.empty() && reported_.stuck.empty())
    out_ << "autoplay: stuck at " << Seconds(Time::time) << " of game time: " << now.stuck << "\n";
  if (now.stage > reported_.stage) out_ << "autoplay: stage " << now.stage << " open at " << Seconds(Time::time) << " of game time\n";
  reported_ = now;
}

AutoplayRun::~AutoplayRun() {
  if (!enabled_) return;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  const autoplay::Progress& p = player_.progress();
  out_ << "autoplay: " << (p.complete ? "complete" : "not complete") << ", quest " << p.questLevel
       << (p.freePlay ? " (free play)" : "") << ", stage " << p.stage << ", balance " << static_cast<long long>(p.balance)
       << ", " << Seconds(Time::time) << " of game time in " << Seconds(wall) << " of wall time (" << player_.looks()
       << " looks at the state, " << Seconds(player_.lookSeconds()) << ")\n";
}

}  // namespace grocer
