#include "support/null_host.h"

#ifdef _WIN32
#include "stores/windows/win_store.h"
#else
#include "stores/posix/score_file.h"
#endif
#include "platform/setup.h"

null_host_scope::null_host_scope() {
  plat_reset();
  plat_use_host(&h);
#ifdef _WIN32
  plat_use_score_store(&win_score_store());
#else
  plat_use_score_store(&file_score_store());
#endif
}

null_host_scope::~null_host_scope() { plat_reset(); }
