// The page's entry: the page passes the query's seed, start grade and
// script name as arguments (--seed N, --grade N, --script NAME) and has
// fetched the script already.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "hosts/browser/browser_host.h"
#include "hosts/script/recorder.h"
#include "os/browser/page.h"
#include "platform/setup.h"
#include "programs/command_line.h"
#include "programs/run_program.h"
#include "stores/browser/page_store.h"
#include "stores/memory/memory_store.h"

namespace {

int run(int argc, char** argv) {
  command_line line;
  if (std::optional<int> status = parse_page_command_line(argc, argv, &line)) return *status;
  if (line.opts.seed) plat_set_seed(*line.opts.seed);
  if (line.grade) plat_set_grade(*line.grade);
  const std::string& script_name = line.opts.script;
  std::unique_ptr<host> h;
  // A script's test run keeps its scores apart from the player's.
  memory_store test_scores;
  score_store* scores = &page_score_store();
  if (script_name.empty()) {
    // The session is recorded for the page's Download recording button, with
    // the clock's seed fixed now so that the recording can name it.
    plat_set_seed(plat_seed());
    plat_set_grade_keeper([](int8_t grade) { page_keep_grade(grade); });
    h = make_recording_host(make_browser_host(), plat_seed(), [](const std::string& text) {
      page_record(text.c_str());
      return true;
    });
  } else {
    size_t size = 0;
    uint8_t* bytes = page_script(&size);
    std::string text(reinterpret_cast<const char*>(bytes), bytes != nullptr ? size : 0);
    std::free(bytes);
    std::optional<uint32_t> script_seed;
    h = make_page_headless_host(text, script_name, &script_seed);
    plat_set_script_seed(script_seed);
    scores = &test_scores;
  }
  if (!h) return 2;
  return run_program(*h, *scores);
}

}  // namespace

int main(int argc, char** argv) {
  int status = run(argc, argv);
  std::fflush(stdout);
  std::fflush(stderr);
  page_done(status);
  return status;
}
