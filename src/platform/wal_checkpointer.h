// WalCheckpointer: copies the saved progress's write-ahead log back into prefs.db on a thread of
// its own, over its own connection, so the disk sync a checkpoint needs never stalls a frame.
// The store's frames keep appending to the log meanwhile; what they committed is safe in the log
// whether or not a checkpoint has run, so a kill at any moment loses nothing committed.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace grocer {

class WalCheckpointer {
 public:
  // Opens its own connection to the existing store at `database`. When that fails it logs a
  // warning and stays idle: the log then only folds back when the game closes.
  explicit WalCheckpointer(const std::filesystem::path& database);
  ~WalCheckpointer();  // waits for a running checkpoint, then closes its connection

  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Asks for a checkpoint soon; returns at once. Asks made while one runs fold into one more.
  void Request();
  // Checkpoints finished so far (for tests and benchmarks).
  int completed() const;

 private:
  void Run();

  sqlite3* db_ = nullptr;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool stopping_ = false;
  int completed_ = 0;
  std::thread thread_;
};

}  // namespace grocer
