// Fuzzes the headless host's script reader. An input is read whole or
// refused with a line number and a message of printable text; a timeline
// that was read is in order of time, within its end, and its key steps
// carry real key codes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hosts/script/script.h"

namespace {

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "script_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  script_result r = parse_script(text);
  if (r.error_line != 0) {
    check(r.error_line > 0 && !r.error.empty(), "a refusal without line or reason");
    for (char c : r.error)
      check(static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127,
            "a message with a byte a terminal would not show");
    check(r.timeline.steps.empty(), "a refused script with steps");
    return 0;
  }
  int64_t last = 0;
  for (const script_step& s : r.timeline.steps) {
    check(s.at >= last && s.at <= r.timeline.end, "steps out of order or past the end");
    last = s.at;
    if (s.kind == step_kind::key_down || s.kind == step_kind::key_up ||
        s.kind == step_kind::raw_code)
      check(s.code != 0, "a key step with code 0");
    if (s.kind == step_kind::shot) check(!s.file.empty(), "a shot without a file");
    check(s.line >= 1, "a step without its line");
  }
  uint8_t make = 0;
  int ch = 0;
  if (script_key(text, &make, &ch)) check(make != 0, "a key name with make code 0");
  return 0;
}
