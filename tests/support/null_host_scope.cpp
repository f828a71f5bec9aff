/*
 * Puts the null host and a score file store under the platform for one test, with a platform reset
 * before and after.
 */
#include "platform/score_store.h"
#include "platform/setup.h"
#include "stores/save_layer.h"
#include "support/null_host.h"

null_host_scope::null_host_scope() {
  plat_reset();
  plat_use_host(&h);
  use_scores("hiscores.dat");
}

void null_host_scope::use_scores(const std::string& path) {
  // Detached first, because the next line destroys the old store.
  plat_use_score_store(nullptr);
  store = std::make_unique<file_score_store>(system_score_fs(), score_save::store_config{path});
  plat_use_score_store(store.get());
}

null_host_scope::~null_host_scope() { plat_reset(); }
