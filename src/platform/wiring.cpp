// The seed, the signal handlers and the reset.
#include "platform/wiring.h"

#ifdef _WIN32
#include <csignal>
#else
#include <signal.h>
#endif

#include <ctime>

#include "platform/host.h"
#include "platform/platform.h"
#include "platform/router.h"
#include "platform/score_store.h"
#ifdef _WIN32
#include "platform/windows/console.h"
#endif

static bool seed_given = false;
static uint32_t seed_value = 0;
static std::optional<uint32_t> script_seed;

static std::optional<int8_t> given_grade;
static std::optional<int8_t> script_grade;
static std::optional<int8_t> remembered_grade;
static grade_keeper keep_grade = nullptr;

static void on_signal(int) { plat_note_signal(); }

#ifdef _WIN32
// The C runtime's signals, which the console's Ctrl+C and close reach
// through its handler; Windows has no SIGHUP, SIGPIPE or SIGXFSZ.
void plat_install_signal_handlers() {
  for (int sig : {SIGINT, SIGTERM}) std::signal(sig, on_signal);
  win_watch_console();
}
#else
void plat_install_signal_handlers() {
  // Without SA_RESTART, so that a blocking call returns (EINTR) and the
  // request to close is seen.
  struct sigaction quit_action = {};
  quit_action.sa_handler = on_signal;
  sigemptyset(&quit_action.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &quit_action, nullptr);
  // A closed output pipe and a file size limit become failed writes that
  // the caller handles, instead of ending the program unsaved.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int sig : {SIGPIPE, SIGXFSZ}) sigaction(sig, &ignore, nullptr);
}
#endif

void plat_set_seed(uint32_t seed) {
  seed_given = true;
  seed_value = seed;
}

void plat_set_script_seed(std::optional<uint32_t> seed) { script_seed = seed; }

uint32_t plat_seed() {
  if (seed_given) return seed_value;
  if (script_seed) return *script_seed;
  // The clock's seconds, of which the low 16 bits seed the generator.
  return static_cast<uint32_t>(std::time(nullptr)) & 0xffffu;
}

void plat_set_grade(int8_t grade) { given_grade = grade; }
void plat_set_script_grade(std::optional<int8_t> grade) { script_grade = grade; }
void plat_set_remembered_grade(std::optional<int8_t> grade) { remembered_grade = grade; }
void plat_set_grade_keeper(grade_keeper keeper) { keep_grade = keeper; }

int8_t plat_start_grade() {
  for (const auto& g : {given_grade, script_grade, remembered_grade})
    if (g && *g >= grade_lowest && *g <= grade_highest) return *g;
  return grade_lowest;
}

void plat_grade_chosen(int8_t grade) {
  if (keep_grade != nullptr) keep_grade(grade);
}

void plat_reset() {
  router_reset();
  plat_use_host(nullptr);
  // The store belongs to whoever chose it, and may be gone once it is reset.
  plat_use_score_store(nullptr);
  plat_set_emergency_save(nullptr);
  plat_set_state_source(nullptr);
  plat_set_screen_text_source(nullptr);
  seed_given = false;
  seed_value = 0;
  script_seed.reset();
  given_grade.reset();
  script_grade.reset();
  remembered_grade.reset();
  keep_grade = nullptr;
}
