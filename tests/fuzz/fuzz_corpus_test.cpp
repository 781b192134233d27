// Every seed and every input a fuzzer once broke the game with (fuzz/corpus/TARGET/) replayed
// through the fuzz target's body on each change: a fixed crash stays fixed without libFuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "fuzz/fuzz_targets.h"
#include "support/case_names.h"

namespace grocer {
namespace {

struct FuzzTarget {
  // Serves both as the folder name under fuzz/corpus and as the source of the test's name.
  const char* name;
  std::function<void(const uint8_t*, size_t)> run;
};
// GoogleTest finds this overload through the type's namespace and prints the name, where it would
// otherwise dump the struct's raw bytes.
void PrintTo(const FuzzTarget& t, std::ostream* os) { *os << t.name; }

class FuzzCorpus : public ::testing::TestWithParam<FuzzTarget> {};

// Nothing is asserted about what a target makes of its input: getting through all the files is the
// test.
TEST_P(FuzzCorpus, EveryInputIsHandledWithoutACrash) {
  const std::filesystem::path folder = std::filesystem::path(GROCER_ASSETS_DIR) / ".." / "fuzz" / "corpus" / GetParam().name;
  // Stops here when the folder is absent, because the directory iterator would throw on it.
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    // The string is built from iterators, so zero bytes inside an input are kept and its size is
    // the file's full length.
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++inputs;
  }
  // An empty folder would skip the loop and pass without having tried anything.
  EXPECT_GT(inputs, 0) << "every target keeps seeds";
  // The engine and the preferences outlive a single test, so they are let go before their
  // temporary folders are deleted. Removing a folder that this target never created does nothing.
  Engine::Instance().Reset();
  PlayerPrefs::Detach();
  for (const char* used : {"scene", "prefs"}) std::filesystem::remove_all(fuzz::TempFolder(used));
}

// A new target needs an entry here and a corpus folder of the same name with at least one file in
// it.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus,
                         ::testing::Values(FuzzTarget{"scene_loader", fuzz::FuzzSceneLoader},
                                           FuzzTarget{"prefs_store", fuzz::FuzzPrefsStore},
                                           FuzzTarget{"script_parser", fuzz::FuzzScriptParser},
                                           FuzzTarget{"command_line", fuzz::FuzzCommandLine},
                                           FuzzTarget{"recording_file", fuzz::FuzzRecordingFile}),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return testing::CaseName(info.param.name); });

}  // namespace
}  // namespace grocer
