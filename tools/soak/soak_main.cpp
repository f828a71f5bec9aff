// The soak: random key storms against the whole game on the soak host, seed
// after seed, each in a child process of its own (fresh globals, and a crash
// is caught and reported like any other finding). Score files go to a
// temporary folder, never to the working folder's hiscores.dat.
//
//   gulp_soak [--frames N] [--per-seed N] [--seed S] [--out DIR] [--stop-at N]
//
// A finding stops the soak with the seed, the frame, what was wrong and a
// script (DIR/soak-seed-S.txt) that replays it: in an empty folder,
//   gulpniks --headless --seed S --script soak-seed-S.txt
// whose last `state` line shows the frame that failed.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "hosts/script/script.h"
#include "invariants.h"
#include "platform/host.h"
#include "platform/setup.h"
#include "shell/shell.h"
#include "soak_host.h"
#include "stores/posix/score_file.h"

namespace {

namespace fs = std::filesystem;

// What a child reports: shared with the parent, so that a crash leaves it.
struct report {
  int64_t frames, game_frames, enemy_frames;
  int max_level, max_score;
  bool found;
  char what[512];
  char state[64 * 1024];
  char script[max_script_bytes + 1];
};

constexpr char stopped_as_asked[] = "stopped as asked";
// A seed plays in a few seconds, sanitized too; one still running after this
// long is caught in a loop.
constexpr unsigned hang_seconds = 600;

struct soak_options {
  int64_t frames = 100000;
  int64_t per_seed = 20000;
  uint32_t seed = 1;
  std::string out = ".";
  int64_t stop_at = -1;
};

void put(char* dst, size_t cap, const std::string& s) {
  size_t n = std::min(s.size(), cap - 1);
  std::memcpy(dst, s.data(), n);
  dst[n] = '\0';
}

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One seed's run, in the child.
int run_seed(uint32_t seed, const soak_options& o, report* r) {
  std::string tmpl = (fs::temp_directory_path() / "gulp-soak-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) return 2;
  fs::path dir = tmpl;
  file_score_store scores(system_score_fs(), {(dir / "hiscores.dat").string()});
  plat_set_seed(seed);
  soak_host h(seed, o.per_seed);
  h.stop_at = o.stop_at;
  h.mirror = r->script;
  h.mirror_cap = sizeof r->script;
  h.after_present = [r](null_host& n) { r->frames = n.presents; };  // survives a crash
  plat_use_host(&h);
  plat_use_score_store(&scores);
  int status = gulp_main();
  r->frames = h.presents;
  r->game_frames = h.game_frames;
  r->enemy_frames = h.enemy_frames;
  r->max_level = h.max_level;
  r->max_score = h.max_score;
  std::string what = h.violated;
  if (what.empty() && status != 0) what = "the program ended with status " + std::to_string(status);
  if (what.empty()) {
    what = check_saved_scores(read_all(dir / "hiscores.dat"));
    if (!what.empty()) what = "after the save: " + what;
  }
  fs::remove_all(dir);
  if (what.empty()) return 0;
  r->found = true;
  put(r->what, sizeof r->what, what);
  put(r->state, sizeof r->state, h.state);
  // For a violation seen at a frame, the script that stops there; else all of it.
  put(r->script, sizeof r->script, h.violated.empty() ? h.script : h.repro());
  return 0;
}

bool write_text(const fs::path& p, const char* text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
  return static_cast<bool>(f);
}

int usage(const char* why) {
  std::fprintf(stderr,
               "gulp_soak: %s\nusage: gulp_soak [--frames N] [--per-seed N] [--seed S] "
               "[--out DIR] [--stop-at N]\n",
               why);
  return 2;
}

bool number(const char* s, int64_t* v) {
  char* end = nullptr;
  long long n = std::strtoll(s, &end, 10);
  if (end == s || *end != '\0' || n < 1) return false;
  *v = n;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  soak_options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return usage(("missing value for " + a).c_str());
    const char* v = argv[++i];
    int64_t n = 0;
    bool ok = true;
    if (a == "--frames")
      ok = number(v, &o.frames);
    else if (a == "--per-seed")
      ok = number(v, &o.per_seed);
    else if (a == "--seed") {
      ok = number(v, &n) && n <= UINT32_MAX;
      o.seed = static_cast<uint32_t>(n);
    } else if (a == "--stop-at")
      ok = number(v, &o.stop_at);
    else if (a == "--out")
      o.out = v;
    else
      return usage(("unknown option " + a).c_str());
    if (!ok) return usage(("bad value for " + a).c_str());
  }

  void* mem =
      mmap(nullptr, sizeof(report), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mem == MAP_FAILED) return usage("no shared memory");
  report* r = static_cast<report*>(mem);

  auto t0 = std::chrono::steady_clock::now();
  int64_t total = 0, game = 0, enemies = 0;
  int seeds = 0, top_level = 0, top_score = 0;
  // --stop-at plays the one seed it names.
  for (uint32_t seed = o.seed; total < o.frames && (o.stop_at < 0 || seeds == 0); ++seed, ++seeds) {
    r->frames = r->game_frames = r->enemy_frames = 0;
    r->max_level = r->max_score = 0;
    r->found = false;
    r->script[0] = r->what[0] = r->state[0] = '\0';
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) return usage("cannot fork");
    if (pid == 0) {
      alarm(hang_seconds);  // a game that stops getting anywhere is a finding too
      _exit(run_seed(seed, o, r));
    }
    int st = 0;
    waitpid(pid, &st, 0);
    total += r->frames;
    game += r->game_frames;
    enemies += r->enemy_frames;
    top_level = std::max(top_level, r->max_level);
    top_score = std::max(top_score, r->max_score);
    std::string crash;
    if (WIFSIGNALED(st) && WTERMSIG(st) == SIGALRM)
      crash = "the run did not end within " + std::to_string(hang_seconds) + " s";
    else if (WIFSIGNALED(st))
      crash = "the run crashed (killed by signal " + std::to_string(WTERMSIG(st)) + ")";
    else if (WEXITSTATUS(st) != 0)
      crash = "the run crashed (exit status " + std::to_string(WEXITSTATUS(st)) + ")";
    if (!crash.empty() || r->found) {
      fs::path file = fs::path(o.out) / ("soak-seed-" + std::to_string(seed) + ".txt");
      bool saved = write_text(file, r->script);
      std::printf("soak: seed %u, frame %lld: %s\n", seed, static_cast<long long>(r->frames),
                  crash.empty() ? r->what : crash.c_str());
      if (r->state[0] != '\0') std::printf("soak: state %s\n", r->state);
      std::printf(
          "soak: %s %s; replay it in an empty folder with\n"
          "  gulpniks --headless --seed %u --script %s\n",
          saved ? "script" : "could not write the script", file.c_str(), seed, file.c_str());
      // --stop-at: the stop asked for is no finding; its state goes beside the script.
      bool asked = o.stop_at > 0 && r->found && std::strcmp(r->what, stopped_as_asked) == 0;
      if (asked)
        write_text(fs::path(file).replace_extension(".state.json"),
                   (r->state + std::string("\n")).c_str());
      return asked ? 0 : 1;
    }
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("soak: %lld frames, %d seeds from %u, %.1f s, %.0f frames/s, no findings\n",
              static_cast<long long>(total), seeds, o.seed, secs, total / secs);
  std::printf(
      "soak: %lld frames in games, %lld with an enemy on the board; level %d, score %d "
      "reached\n",
      static_cast<long long>(game), static_cast<long long>(enemies), top_level, top_score);
  if (o.stop_at < 0) return 0;
  std::fprintf(stderr, "gulp_soak: seed %u ended before frame %lld\n", o.seed,
               static_cast<long long>(o.stop_at));
  return 1;
}
