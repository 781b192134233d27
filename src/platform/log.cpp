#include "platform/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/own_file.h"

namespace grocer {

namespace {
std::vector<LogLine> lines;
bool echo = true;
bool verbose = false;
constexpr size_t kMaxKeptLines = 10000;
OwnFile file;  // the desktop's log file, appended to; never through a link

// The thread that started the program logs directly; lines from any other thread are posted.
const std::thread::id kLogGameThread = std::this_thread::get_id();
// Guards postedLines alone. The kept lines, the echo flag and the file have no lock and belong to
// the game thread.
std::mutex postedLinesMutex;
std::vector<LogLine> postedLines;

void KeepLine(LogLevel level, const std::string& text) {
  const bool shown = level != LogLevel::Debug || verbose;
  if (echo && shown) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
  }
  if (file.IsOpen() && shown) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::string ignored;  // a log that cannot be written has nowhere to say so but the screen
    file.Write(prefix + text + "\n", ignored);
  }
  if (lines.size() >= kMaxKeptLines) lines.erase(lines.begin(), lines.begin() + kMaxKeptLines / 2);
  lines.push_back({level, text});
}

bool OnLogGameThread() { return std::this_thread::get_id() == kLogGameThread; }

void Write(LogLevel level, const std::string& text) {
  if (!OnLogGameThread()) {
    std::lock_guard lock(postedLinesMutex);
    postedLines.push_back({level, text});
    return;
  }
  // Waiting lines go first, so they are kept ahead of this later one.
  Log::DeliverPosted();
  KeepLine(level, text);
}
}  // namespace

void Log::DeliverPosted() {
  if (!OnLogGameThread()) return;
  std::vector<LogLine> arrived;
  {
    std::lock_guard lock(postedLinesMutex);
    // Swapping empties the queue in one short step, so other threads are not held up while the
    // lines are written out.
    arrived.swap(postedLines);
  }
  for (const LogLine& line : arrived) KeepLine(line.level, line.text);
}

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }
void Log::Debug(const std::string& text) { Write(LogLevel::Debug, text); }
void Log::SetVerbose(bool value) { verbose = value; }
const std::vector<LogLine>& Log::Lines() {
  DeliverPosted();
  return lines;
}
void Log::Clear() {
  DeliverPosted();
  lines.clear();
}
void Log::SetEcho(bool value) { echo = value; }

bool Log::SetFile(const std::string& path, std::string* error) {
  std::string why;
  file.Close(why);
  if (path.empty()) return true;
  if (file.Open(path, OwnFile::Mode::Append, why)) return true;
  if (error) *error = path + ": " + why;
  return false;
}

bool Log::Contains(const std::string& fragment) {
  DeliverPosted();
  for (const auto& line : lines)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace grocer
