// Log: the engine log. Lines go to stderr and are kept in memory so tests can read what the game
// reported about bad data or refused actions; debug lines reach stderr only in a verbose run. Lines logged on another thread (the save's writer)
// wait in a mailbox until the game's own thread next logs or reads the log, so the kept lines are
// only ever touched by one thread.
#pragma once

#include <string>
#include <vector>

namespace grocer {

enum class LogLevel { Info, Warning, Error, Debug };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(const std::string& text);
  static void Warning(const std::string& text);
  static void Error(const std::string& text);
  // A developer's line (a mini-game's exit, each advert event): kept for tests like every line,
  // but printed and written to the log file only when the run is verbose.
  static void Debug(const std::string& text);
  static void SetVerbose(bool verbose);

  static const std::vector<LogLine>& Lines();
  static bool Contains(const std::string& fragment);
  static void Clear();
  // The game's thread takes in the lines other threads posted (every other call does it too).
  static void DeliverPosted();
  // Tests silence stderr; lines are still kept.
  static void SetEcho(bool echo);
  // Every line from now on is also appended to `path` (the desktop's log file); "" stops it.
  // False, with the reason in `error`, when the file cannot be opened.
  static bool SetFile(const std::string& path, std::string* error = nullptr);
};

}  // namespace grocer
