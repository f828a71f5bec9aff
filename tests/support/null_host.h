// The null host for unit tests: a scope that installs it around a test.
#pragma once

#include "hosts/null/null_host.h"

// Installs a fresh null host, with the score file as its store, for the
// lifetime of the object, and forgets all the platform's state around it.
struct null_host_scope {
  null_host h;
  null_host_scope();
  ~null_host_scope();
};
