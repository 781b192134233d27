// How much the saved progress costs a frame: writes go through PlayerPrefs to the SQLite store and
// the frame ends with one commit.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/player_prefs.h"
#include "platform/sqlite_prefs_store.h"

namespace grocer {
namespace {

namespace fs = std::filesystem;

// A fresh save folder with the store attached for the length of one benchmark.
class BenchSave {
 public:
  explicit BenchSave(const char* name)
      : dir_(fs::temp_directory_path() / ("grocer-prefs-bench-" + std::string(name) + "-" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    PrefsOpenResult opened = SqlitePrefsStore::Open(dir_);
    store_ = std::move(opened.store);
    PlayerPrefs::Attach(store_.get(), std::move(opened.values));
  }
  ~BenchSave() {
    PlayerPrefs::Save();
    PlayerPrefs::Detach();
    store_.reset();
    fs::remove_all(dir_);
  }

 private:
  fs::path dir_;
  std::unique_ptr<SqlitePrefsStore> store_;
};

void BM_PrefsFrameOf100WritesAndSave(benchmark::State& state) {
  BenchSave save("frame");
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) keys.push_back("BaseItemListShelveUnlockArea" + std::to_string(i) + "Shelf");
  int value = 0;
  for (auto _ : state) {
    ++value;
    for (const std::string& key : keys) PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PrefsFrameOf100WritesAndSave)->Unit(benchmark::kMicrosecond);

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Ten minutes of busy frames (100 changed keys each, 60 a second): the worst frame's store work,
// which is where a checkpoint syncing the disk inside a commit would show.
void BM_PrefsWorstFrameOfTenMinutes(benchmark::State& state) {
  BenchSave save("worst");
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) keys.push_back("BaseItemListShelveUnlockArea" + std::to_string(i) + "Shelf");
  constexpr int kFrames = 10 * 60 * 60;
  double worstMs = 0;
  double worstCpuMs = 0;
  int framesOver2Ms = 0;
  int value = 0;
  for (auto _ : state) {
    for (int frame = 0; frame < kFrames; ++frame) {
      auto start = std::chrono::steady_clock::now();
      const double cpuStart = ThreadCpuMs();
      ++value;
      for (const std::string& key : keys) PlayerPrefs::SetInt(key, value);
      PlayerPrefs::Save();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      worstMs = std::max(worstMs, ms);
      worstCpuMs = std::max(worstCpuMs, ThreadCpuMs() - cpuStart);
      framesOver2Ms += ms > 2 ? 1 : 0;
      std::this_thread::sleep_for(std::chrono::microseconds(state.range(0)));  // the rest of the frame
    }
  }
  state.counters["worst_frame_ms"] = worstMs;
  // The game thread's own work in that frame: a wall time far above it is the machine running
  // something else, not the store.
  state.counters["worst_frame_cpu_ms"] = worstCpuMs;
  state.counters["frames_over_2ms"] = framesOver2Ms;
}
BENCHMARK(BM_PrefsWorstFrameOfTenMinutes)->Arg(0)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PrefsGetIntOfSavedKey(benchmark::State& state) {
  BenchSave save("read");
  for (int i = 0; i < 500; ++i) PlayerPrefs::SetInt("Pos" + std::to_string(i) + "TypeIndex", i % 12);
  PlayerPrefs::Save();
  const std::string key = "Pos250TypeIndex";
  for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt(key));
}
BENCHMARK(BM_PrefsGetIntOfSavedKey);

}  // namespace
}  // namespace grocer
