// The JavaScript side of page.h. The page's script (web/js/gulp.js) defines
// the object Gulp before the program starts.
#include "os/browser/page.h"

#include <emscripten.h>

// clang-format off
EM_JS(double, page_now, (), { return performance.now(); });
EM_JS(double, page_clock_step, (), { return Gulp.clockStep; });

// handleSleep unwinds the C++ stack so the browser can run, and the call returns to C++ only once
// wake is called.
EM_JS(void, page_wait, (double until_ms), {
  Asyncify.handleSleep(function(wake) { Gulp.wait(until_ms, wake); });
});

EM_JS(void, page_yield, (), {
  Asyncify.handleSleep(function(wake) { Gulp.yieldNow(wake); });
});

// The array is a view of the program's own memory, not a copy, so it shows these pixels only until
// the buffer is next written. size counts bytes: 320 x 200 x 4 = 256000.
EM_JS(void, page_paint, (const uint8_t* rgba, int size), {
  Gulp.paint(new Uint8ClampedArray(HEAPU8.buffer, rgba, size));
});

EM_JS(void, page_presented, (double painted_ms), { Gulp.presented(painted_ms); });

// e[0] is the kind and the rest are fields, stored as doubles from fields[0] on: [1, 30, 1, 97]
// stores 30, 1, 97 and returns 1. The shift by 3 turns a byte address into an index of 8-byte
// doubles.
EM_JS(int, page_next_event, (double* fields), {
  var e = Gulp.nextEvent();
  if (!e) return 0;
  for (var i = 1; i < e.length; ++i) HEAPF64[(fields >> 3) + i - 1] = e[i];
  return e[0];
});
EM_JS(int, page_quit_asked, (), { return Gulp.quitAsked ? 1 : 0; });
EM_JS(int, page_paused, (), { return Gulp.paused ? 1 : 0; });
EM_JS(int, page_store_asked, (), { return Gulp.takeStoreAsked() ? 1 : 0; });
EM_JS(int, page_state_asked, (), { return Gulp.takeStateAsked() ? 1 : 0; });
EM_JS(void, page_set_typing, (int on), { Gulp.setTyping(on != 0); });

// *size is zeroed first, so it is valid when nothing is stored too. Bytes past cap are dropped
// without notice.
EM_JS(int, page_load_scores, (uint8_t* data, size_t cap, size_t* size), {
  var bytes = Gulp.loadScores();
  HEAPU32[size >> 2] = 0;
  if (bytes === null) return 0;
  bytes = bytes.subarray(0, cap);
  HEAPU8.set(bytes, data);
  HEAPU32[size >> 2] = bytes.length;
  return 1;
});

// slice copies, so the page can keep the bytes after data is reused.
EM_JS(int, page_save_scores, (const uint8_t* data, size_t size), {
  return Gulp.saveScores(HEAPU8.slice(data, data + size)) ? 1 : 0;
});

EM_JS(void, page_lock_scores, (), {
  Asyncify.handleSleep(function(wake) { Gulp.lockScores().then(function() { wake(); }); });
});
EM_JS(void, page_unlock_scores, (), { Gulp.unlockScores(); });

// The extra byte keeps the allocation above zero for an empty script. Without a script, *size
// stays unset.
EM_JS(uint8_t*, page_script, (size_t* size), {
  var bytes = Gulp.scriptBytes;
  if (!bytes) return 0;
  var p = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, p);
  HEAPU32[size >> 2] = bytes.length;
  return p;
});

EM_JS(void, page_state, (const char* line), { Gulp.state(UTF8ToString(line)); });

EM_JS(void, page_shot, (const char* file, const uint8_t* png, size_t size), {
  Gulp.shot(UTF8ToString(file), HEAPU8.slice(png, png + size));
});

EM_JS(void, page_record, (const char* text), { Gulp.record(UTF8ToString(text)); });

EM_JS(void, page_keep_grade, (int grade), { Gulp.keepGrade(grade); });

EM_JS(void, page_screen_text, (const char* text), { Gulp.screenText(UTF8ToString(text)); });

EM_JS(void, page_done, (int status), { Gulp.done(status); });
// clang-format on
