// The page's entry: the page passes the query's seed, start grade and
// script name as arguments (--seed N, --grade N, --script NAME) and has
// fetched the script already.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/browser/browser_host.h"
#include "platform/browser/page.h"
#include "platform/browser/page_store.h"
#include "platform/memory_store.h"
#include "platform/recorder.h"
#include "platform/wiring.h"
#include "shell/shell.h"

namespace {

// A number from 0 to 4294967295 (a seed, a grade).
bool parse_seed(const char* text, uint32_t* out) {
  char* end = nullptr;
  unsigned long long v = std::strtoull(text, &end, 10);
  if (end == text || *end != '\0' || text[0] == '-' || v > 4294967295ULL) return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

int run(int argc, char** argv) {
  std::string script_name;
  for (int i = 1; i + 1 < argc; i += 2) {
    uint32_t seed = 0;
    if (std::strcmp(argv[i], "--seed") == 0) {
      if (!parse_seed(argv[i + 1], &seed)) {
        std::fprintf(stderr, "gulpniks: seed needs a number from 0 to 4294967295\n");
        return 2;
      }
      plat_set_seed(seed);
    } else if (std::strcmp(argv[i], "--grade") == 0) {
      uint32_t grade = 0;
      if (!parse_seed(argv[i + 1], &grade) || grade < grade_lowest || grade > grade_highest) {
        std::fprintf(stderr, "gulpniks: grade needs a number from 3 to 8\n");
        return 2;
      }
      plat_set_grade(static_cast<int8_t>(grade));
    } else if (std::strcmp(argv[i], "--script") == 0) {
      script_name = argv[i + 1];
    }
  }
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
    h = make_browser_test_host(text, script_name, &script_seed);
    plat_set_script_seed(script_seed);
    scores = &test_scores;
  }
  if (!h) return 2;
  plat_use_host(h.get());
  plat_use_score_store(scores);
  int status = gulp_main();
  int host_status = h->finish();
  if (status == 0) status = host_status;
  plat_use_score_store(nullptr);
  plat_use_host(nullptr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  int status = run(argc, argv);
  std::fflush(stdout);
  std::fflush(stderr);
  page_done(status);
  return status;
}
