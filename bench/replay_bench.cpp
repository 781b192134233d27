// A long session recorded and replayed: BM_RecordedSessionReplays plays MINUTES of the store
// headless (the first day's purchases, then serving, carrying crates, banking and calling
// customers in a loop) with --record, then --replay of that file. The goal is no divergence over
// 30 minutes (it stops with an error naming the frame otherwise); it reports the recording's size
// and how many simulated seconds the replay plays per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/app.h"
#include "platform/log.h"

namespace grocer {
namespace {

std::string SessionScript() {
  std::string script = "wait 5.5\n";
  for (int i = 0; i < 6; ++i) script += "key Up\n";
  script +=
      "walkto Store/Stage0/ShelveZone_Fruit/BuyMark\nwait 2\nwalkto Store/Stage0/ShelveZone_Vegetable/BuyMark\nwait 1.5\n"
      "walkto Store/Stage0/CheckOutZone_0\nwait 1.5\n";
  for (int i = 0; i < 200; ++i)
    script +=
        "walkto Store/Stage0/TillArea/PlayerPoint\nwait 20\nwalkto Store/Delivery/Spots/Pos\njoystick 0 1\nwait 0.7\nrelease\n"
        "walkto Store/Stage0/ShelveZone_Vegetable/Shelf/RefillZone\nwait 1.5\nwalkto Store/Stage0/TillArea/MoneyArea\nwait 3\n"
        "tap 0.5 0.5\nkey K\nwalkto Store/Stage0/ShelveZone_Fruit/Shelf/RefillZone\nwait 1\n";
  return script;
}

int Run(const std::vector<std::string>& args, std::string& err) {
  std::ostringstream out, errors;
  int code = RunApp(args, out, errors);
  err = errors.str();
  return code;
}

void BM_RecordedSessionReplays(benchmark::State& state) {
  Log::SetEcho(false);
  const std::string minutes = std::to_string(state.range(0));
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("grocer-replay-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "session.txt") << SessionScript();
  const std::string recording = (dir / "session.rec").string();
  std::string err;
  if (Run({"--headless", "--script", (dir / "session.txt").string(), "--seconds", std::to_string(state.range(0) * 60),
           "--save-dir", (dir / "save").string(), "--set-int", "QuestLevel=1000", "--record", recording},
          err) != 0) {
    state.SkipWithError(("the recorded run failed: " + err).c_str());
    return;
  }
  double wall = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (Run({"--replay", recording}, err) != 0) {
      state.SkipWithError(err.c_str());
      break;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["recording_kib"] = static_cast<double>(std::filesystem::file_size(recording)) / 1024.0;
  state.counters["simulated_s_per_wall_s"] = wall > 0 ? static_cast<double>(state.range(0)) * 60.0 * state.iterations() / wall : 0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RecordedSessionReplays)->Arg(30)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace grocer
