/*
 * Runs the game between installing and removing its host and store; a failed last_words turns the
 * host's status into 1.
 */
#include "programs/run_program.h"

#include "shell/shell.h"

int run_program(host& h, score_store& store, const std::function<bool()>& last_words) {
  plat_use_host(&h);
  plat_use_score_store(&store);
  int status = gulp_main();
  int host_status = h.finish();
  if (last_words && !last_words()) host_status = 1;
  if (status == 0) status = host_status;
  plat_use_score_store(nullptr);
  plat_use_host(nullptr);
  return status;
}
