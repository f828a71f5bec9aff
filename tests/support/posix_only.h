// The end-to-end tests also run against the Windows program under Wine
// (tests/windows/run.sh configures them with GULP_E2E_WINDOWS=ON). A test
// that needs what only a POSIX system gives the program says so first, with
// why: there it is skipped.
#pragma once

#include <gtest/gtest.h>

#ifdef GULP_E2E_WINDOWS
#define POSIX_PROGRAM_ONLY(why) GTEST_SKIP() << "needs a POSIX program: " << (why)
#else
#define POSIX_PROGRAM_ONLY(why) static_cast<void>(why)
#endif
