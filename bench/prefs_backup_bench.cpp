// What a rolling backup of the save costs the store's writer thread when it takes one (every few
// minutes of play): a frame's commit plus the online backup of a save of N keys into a fresh file
// and the renames. No frame of the game waits for it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/player_prefs.h"
#include "platform/sqlite_prefs_store.h"

namespace grocer {
namespace {

namespace fs = std::filesystem;

void BM_PrefsFrameWithBackup(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("grocer-backup-bench-" + std::to_string(getpid()));
  fs::remove_all(dir);
  {
    PrefsOpenResult opened = SqlitePrefsStore::Open(dir);
    PlayerPrefs::Attach(opened.store.get(), std::move(opened.values));
    const int keys = static_cast<int>(state.range(0));
    for (int i = 0; i < keys; ++i) PlayerPrefs::SetInt("BaseItemListShelveZone_Stage0Shelf" + std::to_string(i), i);
    PlayerPrefs::Save();
    opened.store->Flush();
    opened.store->backups().interval = std::chrono::milliseconds(0);  // every frame: the worst case
    int value = 0;
    for (auto _ : state) {
      PlayerPrefs::SetFloat("Currency", static_cast<float>(++value));
      PlayerPrefs::Save();
      opened.store->Flush();
    }
    state.counters["backups"] = opened.store->backups().taken();
    PlayerPrefs::Detach();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_PrefsFrameWithBackup)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace grocer
