#include "app/session_recorder.h"

#include <utility>

#include "app/state_hash.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/pause_overlay.h"

namespace grocer {

namespace {

SessionRecorder* recording = nullptr;  // the one listening, if any

std::vector<std::string>& PendingClicks() {
  static std::vector<std::string> clicks;
  return clicks;
}

}  // namespace

bool SessionRecorder::Start(const std::string& path, const RecordingStart& start, bool overwrite, std::string& error) {
  if (!writer_.Open(path, start, overwrite, error)) return false;
  checkEvery_ = start.checkEvery;
  frames_ = 0;
  PendingClicks().clear();
  recording = this;
  Engine::Instance().onFrameInput = [this](float realSeconds) { OnFrame(realSeconds); };
  return true;
}

void SessionRecorder::OnFrame(float realSeconds) {
  // The check comes first: the state as this frame begins, after whatever was done between frames.
  if (frames_ % checkEvery_ == 0) writer_.Check({frames_, HashState()});
  RecordedFrame frame;
  frame.step = realSeconds;
  frame.feed = Input::Fed();
  frame.paused = PauseOverlay::Shown();
  frame.focusLosses = Engine::Instance().TakeFocusLosses();
  // The exchange empties the list, so a click is written with one frame only.
  frame.clicks = std::exchange(PendingClicks(), {});
  writer_.Frame(frame);
  ++frames_;
}

bool SessionRecorder::Finish(std::string& error) {
  if (recording == this) recording = nullptr;
  Engine::Instance().onFrameInput = nullptr;
  if (!writer_.IsOpen()) return true;
  return writer_.Close({frames_, HashState()}, error);
}

SessionRecorder::~SessionRecorder() {
  // A recorder that is not the one listening must leave the callback alone, as it may belong to
  // another.
  if (recording != this) return;
  recording = nullptr;
  Engine::Instance().onFrameInput = nullptr;
}

void SessionRecorder::NoteClick(const std::string& path) {
  if (recording) PendingClicks().push_back(path);
}

}  // namespace grocer
