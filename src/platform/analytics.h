// Analytics: the reports the game sends about how it is played: design events (a new area, a
// mini-game), level events of the guided quests, advert events. Each report is one JSON line
// (event name, fields, game time) appended to analytics.jsonl in the save folder, which is
// rotated to analytics.1.jsonl before it grows past its bound; the last reports are also kept in
// memory, so tests read what a run sent.
#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace grocer {

struct AnalyticsEvent {
  std::string name;
  nlohmann::json fields = nlohmann::json::object();
  double time = 0;  ///< seconds of game time when it was sent
};

// The line written for one report.
std::string AnalyticsLine(const AnalyticsEvent& event);
// True when a line of `lineBytes` no longer fits a file of `fileBytes` bounded by `maxBytes`
// (a line longer than the bound on its own goes into an empty file rather than nowhere).
bool AnalyticsNeedsRotation(size_t fileBytes, size_t lineBytes, size_t maxBytes);

class Analytics {
 public:
  static constexpr size_t kDefaultMaxFileBytes = 1 << 20;  ///< bytes per file before it rotates
  static constexpr size_t kMemoryEvents = 1000;            ///< reports kept in memory, the newest

  // Event names of the publisher's SDK reports.
  static constexpr const char* kMainMenuLoaded = "MainMenuLoaded";
  static constexpr const char* kGameplayStarted = "GameplayStarted";
  static constexpr const char* kLevelStarted = "LevelStarted";      ///< field "level"
  static constexpr const char* kLevelCompleted = "LevelCompleted";  ///< field "level"
  static constexpr const char* kAdEvent = "AdEvent";  ///< "action", "adType", "network", "placement"

  static void Send(const std::string& name, nlohmann::json fields = nlohmann::json::object());

  // Starts writing to `file` (its folder must exist); an unwritable file is reported once in the
  // log and the reports stay in memory only.
  static void OpenFile(const std::filesystem::path& file, size_t maxBytes = kDefaultMaxFileBytes);
  static void CloseFile();
  static std::filesystem::path RotatedFile(const std::filesystem::path& file);  ///< analytics.1.jsonl

  static const std::vector<AnalyticsEvent>& Sent();
  static std::vector<AnalyticsEvent> SentNamed(const std::string& name);
  static void ClearSent();
};

}  // namespace grocer
