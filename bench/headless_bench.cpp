// Frames per second of the headless host: the program itself plays the
// ten-minute game of tests/data/ten_minutes/ten_minutes.txt in a fresh
// temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Runs the script once; the frames it presented, or -1 if the run failed.
long play(const std::string& dir) {
  std::string cmd = "cd '" + dir + "' && '" GULPNIKS_BIN "' --headless --seed 3 --script '" +
                    GULP_SOURCE_DIR
                    "/tests/data/ten_minutes/ten_minutes.txt' --scores hiscores.dat";
  std::FILE* out = popen(cmd.c_str(), "r");
  if (out == nullptr) return -1;
  std::string last;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) last.append(buf, n);
  if (pclose(out) != 0) return -1;
  // The script ends with a state line: its frame count.
  size_t start = last.rfind('\n', last.size() > 1 ? last.size() - 2 : 0);
  nlohmann::json state = nlohmann::json::parse(
      last.substr(start == std::string::npos ? 0 : start + 1), nullptr, false);
  return state.is_object() ? state.value("frame", -1L) : -1;
}

void BM_HeadlessTenMinutes(benchmark::State& st) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "gulpniks-bench-XXXXXX").string();
  std::string dir = mkdtemp(tmpl.data());
  long frames = 0;
  for (auto _ : st) {
    std::filesystem::remove(dir + "/hiscores.dat");  // every run starts from the same tables
    auto t0 = std::chrono::steady_clock::now();
    long n = play(dir);
    auto t1 = std::chrono::steady_clock::now();
    if (n < 0) {
      st.SkipWithError("the headless run failed");
      break;
    }
    frames += n;
    st.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  std::filesystem::remove_all(dir);
  st.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessTenMinutes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
