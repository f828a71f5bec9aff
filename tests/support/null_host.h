// The null host for unit tests: a scope that installs it around a test.
#pragma once

#include <memory>
#include <string>

#include "hosts/null/null_host.h"
#include "stores/score_save.h"

// Installs a fresh null host, with the score file as its store, for the
// lifetime of the object, and forgets all the platform's state around it.
struct null_host_scope {
  null_host h;
  std::unique_ptr<file_score_store> store;
  null_host_scope();
  ~null_host_scope();
  // The score file from now on (a fresh store: nothing said yet).
  void use_scores(const std::string& path);
};
