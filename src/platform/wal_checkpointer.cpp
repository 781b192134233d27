#include "platform/wal_checkpointer.h"

#include <sqlite3.h>

#include "platform/log.h"

namespace grocer {

WalCheckpointer::WalCheckpointer(const std::filesystem::path& database) {
  // No CREATE: the store made the file; a checkpointer must never make an empty one.
  int rc = sqlite3_open_v2(database.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    Log::Warning("Saved progress \"" + database.string() + "\" cannot be checkpointed in the background (" +
                 (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)) + "); its log is folded back when the game closes");
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // Closing this connection must not checkpoint: the store's own connection does that last.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  thread_ = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
  sqlite3_close(db_);
}

void WalCheckpointer::Request() {
  if (!db_) return;
  {
    std::lock_guard lock(mutex_);
    requested_ = true;
  }
  wake_.notify_one();
}

int WalCheckpointer::completed() const {
  std::lock_guard lock(mutex_);
  return completed_;
}

void WalCheckpointer::Run() {
  // A fresh connection learns the file uses a log only once it has read the file; until then a
  // checkpoint does nothing.
  sqlite3_exec(db_, "PRAGMA schema_version", nullptr, nullptr, nullptr);
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return requested_ || stopping_; });
    if (stopping_) return;
    requested_ = false;
    lock.unlock();
    // Passive: takes no lock a frame's transaction waits for, and copies only what no reader
    // still needs. A busy result just leaves the rest for the next request.
    sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    lock.lock();
    ++completed_;
  }
}

}  // namespace grocer
