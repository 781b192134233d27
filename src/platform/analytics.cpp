#include "platform/analytics.h"

#include <system_error>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/own_file.h"
#include "platform/time.h"

namespace grocer {

std::string AnalyticsLine(const AnalyticsEvent& event) {
  nlohmann::json line = {{"event", event.name}, {"fields", event.fields}, {"time", event.time}};
  // Replacing bad UTF-8 keeps one odd object name from making the whole line unreadable.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// With a bound of 100, a file of 90 bytes still takes a line of 10, but a line of 11 rotates it
// first.
bool AnalyticsNeedsRotation(size_t fileBytes, size_t lineBytes, size_t maxBytes) {
  return fileBytes > 0 && fileBytes + lineBytes > maxBytes;
}

namespace {

// What was sent this run, kept for tests: a fresh engine (a test, a restart) forgets it.
struct SentAnalytics : EngineService {
  std::vector<AnalyticsEvent> events;
  void Reset() override { events.clear(); }
};

std::vector<AnalyticsEvent>& SentEvents() {
  static std::vector<AnalyticsEvent>& events = Engine::Services().Get<SentAnalytics>().events;
  return events;
}

// The file, which stays open across engine resets until closed.
struct AnalyticsState {
  std::filesystem::path file;
  OwnFile out;  // never through a link planted in the save folder
  size_t fileBytes = 0;
  size_t maxBytes = Analytics::kDefaultMaxFileBytes;
  bool writing = false;
};

AnalyticsState& TheAnalytics() {
  static AnalyticsState s;
  return s;
}

void StopWriting(const std::string& why) {
  Log::Warning("Analytics: " + why + " (" + TheAnalytics().file.string() + "); reports are kept in memory only");
  std::string ignored;
  TheAnalytics().out.Close(ignored);
  TheAnalytics().writing = false;
}

void Rotate() {
  AnalyticsState& s = TheAnalytics();
  std::string why;
  s.out.Close(why);
  std::error_code error;
  std::filesystem::rename(s.file, Analytics::RotatedFile(s.file), error);
  if (error) return StopWriting("cannot rotate the file: " + error.message());
  s.fileBytes = 0;
  if (!s.out.Open(s.file, OwnFile::Mode::CreateNew, why))
    StopWriting("cannot reopen the file after rotating it: " + why);
}

void Write(const std::string& line) {
  AnalyticsState& s = TheAnalytics();
  if (!s.writing) return;
  if (AnalyticsNeedsRotation(s.fileBytes, line.size(), s.maxBytes)) Rotate();
  if (!s.writing) return;
  std::string why;
  // Written straight to the file: a crash loses no report that was sent.
  if (!s.out.Write(line, why)) return StopWriting("cannot write the file: " + why);
  s.fileBytes += line.size();
}

}  // namespace

void Analytics::Send(const std::string& name, nlohmann::json fields) {
  AnalyticsEvent event{name, fields.is_null() ? nlohmann::json::object() : std::move(fields), Time::time};
  Write(AnalyticsLine(event));
  std::vector<AnalyticsEvent>& sent = SentEvents();
  if (sent.size() >= kMemoryEvents) sent.erase(sent.begin(), sent.begin() + kMemoryEvents / 2);
  sent.push_back(std::move(event));
}

void Analytics::OpenFile(const std::filesystem::path& file, size_t maxBytes) {
  CloseFile();
  AnalyticsState& s = TheAnalytics();
  s.file = file;
  s.maxBytes = maxBytes;
  std::string why;
  if (!s.out.Open(file, OwnFile::Mode::Append, why)) return StopWriting("cannot open the file: " + why);
  s.fileBytes = static_cast<size_t>(s.out.Size());
  s.writing = true;
}

void Analytics::CloseFile() {
  std::string ignored;
  TheAnalytics().out.Close(ignored);
  TheAnalytics().writing = false;
}

std::filesystem::path Analytics::RotatedFile(const std::filesystem::path& file) {
  std::filesystem::path rotated = file;
  rotated.replace_extension();
  return rotated.string() + ".1" + file.extension().string();
}

const std::vector<AnalyticsEvent>& Analytics::Sent() { return SentEvents(); }

std::vector<AnalyticsEvent> Analytics::SentNamed(const std::string& name) {
  std::vector<AnalyticsEvent> named;
  for (const AnalyticsEvent& e : SentEvents())
    if (e.name == name) named.push_back(e);
  return named;
}

void Analytics::ClearSent() { SentEvents().clear(); }

}  // namespace grocer
