// The system's sleep to a moment of the steady clock. The C++ library's
// sleep here counts whole milliseconds, rounded down, and its sleep_until
// then spins through the rest: up to a millisecond of a core a sleep, two
// sleeps a frame. Windows' own sleep under Sleep, NtDelayExecution, takes
// tenths of a microsecond (under Wine it sleeps to the microsecond; on
// Windows to the timer's tick, which SDL sets to a millisecond).
#include <windows.h>

#include <chrono>

#include "hosts/desktop/sdl_clock.h"

namespace {

using delay_call = LONG(WINAPI*)(BOOLEAN alertable, LARGE_INTEGER* interval);

delay_call find_delay() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  FARPROC found = ntdll != nullptr ? GetProcAddress(ntdll, "NtDelayExecution") : nullptr;
  // Through the generic function pointer type: the call's own type is not FARPROC's.
  return reinterpret_cast<delay_call>(reinterpret_cast<void (*)()>(found));
}

}  // namespace

void sdl_clock::system_sleep_until(clock::time_point t) {
  static const delay_call delay = find_delay();
  using ticks = std::chrono::duration<LONGLONG, std::ratio<1, 10'000'000>>;
  for (;;) {
    auto left = t - clock::now();
    if (left <= clock::duration::zero()) return;
    if (delay != nullptr) {
      // Negative: an interval from now, rounded up so as not to wake early.
      LARGE_INTEGER interval;
      interval.QuadPart = -std::chrono::ceil<ticks>(left).count();
      delay(FALSE, &interval);
    } else {
      Sleep(static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
  }
}
