#include "app/session_replay.h"

#include "app/state_hash.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/pause_overlay.h"
#include "platform/ui/button.h"

namespace grocer {

namespace {

// A `lastGood` of -1 means no check has matched yet, and the message then leaves that part out.
ReplayResult Diverged(const std::string& label, int64_t frame, const std::string& how, int64_t lastGood) {
  ReplayResult result;
  result.diverged = true;
  result.frame = frame;
  result.message = label + ": the replay diverges at frame " + std::to_string(frame) + ": " + how +
                   (lastGood >= 0 ? " (the state still matched at frame " + std::to_string(lastGood) + ")" : "");
  return result;
}

// What the window and the script did between frames, in the order they do it.
std::string BetweenFrames(const RecordedFrame& frame) {
  for (int i = 0; i < frame.focusLosses; ++i) Engine::Instance().NotifyInterrupted();
  if (frame.paused != PauseOverlay::Shown()) frame.paused ? PauseOverlay::Show() : PauseOverlay::Hide();
  for (const std::string& path : frame.clicks) {
    GameObject* object = Engine::Instance().scene().Find(path);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button) return "the recorded click on " + path + " finds no button there";
    button->Click();
  }
  return "";
}

ReplayResult ReplayRecorded(const Recording& recording, const std::string& label) {
  Engine& engine = Engine::Instance();
  auto check = recording.checks.begin();
  int64_t frame = 0, lastGood = -1;
  for (const RecordedFrame& recorded : recording.frames) {
    for (int64_t i = 0; i < recorded.count; ++i, ++frame) {
      InputFeed feed = recorded.feed;
      if (i == 0) {
        if (std::string problem = BetweenFrames(recorded); !problem.empty()) return Diverged(label, frame, problem, lastGood);
      } else {
        feed.taps = {};  // a tap belongs to the first frame of a run only
      }
      if (check != recording.checks.end() && check->frame == frame) {
        StateHash now = HashState();
        if (!(now == check->hash)) return Diverged(label, frame, "not as recorded in " + DescribeDifference(check->hash, now), lastGood);
        lastGood = frame;
        ++check;
      }
      Input::Feed(feed);
      engine.Frame(recorded.step);
    }
  }
  StateHash now = HashState();
  if (!(now == recording.end.hash))
    return Diverged(label, frame, "after the last frame, not as recorded in " + DescribeDifference(recording.end.hash, now), lastGood);
  ReplayResult result;
  result.frame = frame;
  result.message = label + ": replayed " + std::to_string(frame) + " frames with no divergence";
  return result;
}

// The same frames, the same input: a state that differs on another build is that build's
// arithmetic, not the game's behaviour, and the player is told so instead of a frame to debug.
ReplayResult Explained(ReplayResult result, const Recording& recording, const std::string& label,
                       const std::string& build) {
  if (!result.diverged) {
    if (!recording.start.build.empty() && recording.start.build != build)
      result.message += " (recorded by another build: " + recording.start.build + ")";
    return result;
  }
  if (recording.start.build.empty()) {
    result.message += "; the recording does not say which build made it, and one made by another build diverges too";
  } else if (recording.start.build != build) {
    result.otherBuild = true;
    result.message = label + ": recorded by another build (" + recording.start.build + "; this game is " + build +
                     "), and its state differs on this one from frame " + std::to_string(result.frame) +
                     ": a recording replays to the same state only on the build that made it";
  }
  return result;
}

}  // namespace

ReplayResult ReplayFrames(const Recording& recording, const std::string& label, const std::string& build) {
  return Explained(ReplayRecorded(recording, label), recording, label, build);
}

}  // namespace grocer
