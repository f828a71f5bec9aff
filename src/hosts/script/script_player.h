// Plays script steps on a virtual clock for a host without a display: each
// present moves the clock to the next 70 Hz slot, delays and waits move it
// on instead of sleeping, and the steps and the held key's repeats happen
// at the first call into the host at or after their time.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "hosts/script/script.h"

struct script_player_hooks {
  std::function<void()> grow;                     // may add steps, before each look at the next
  std::function<bool()> complete;                 // no more steps will be added
  std::function<void(const script_step&)> other;  // a shot or a state step
  std::function<bool()> halted;                   // runs no more steps
};

class script_player {
 public:
  static constexpr int64_t never = std::numeric_limits<int64_t>::max();

  explicit script_player(script_player_hooks hooks) : hooks_(std::move(hooks)) {}

  std::vector<script_step> steps;  // in order of time
  int64_t end = 0;                 // the script's end: then the program is asked to close
  bool autorepeat = true;
  size_t next = 0;  // the first step not yet done
  int64_t clock = 0;
  int64_t* clock_out = nullptr;  // where the clock is told after each run

  void present();
  void delay(int ms);
  void wait_event();
  void wait_char();

 private:
  script_player_hooks hooks_;
  script_repeat repeat_;    // the key pressed last, while it is held
  int64_t idles_done_ = 0;  // waits the idle step under way has ended so far

  int64_t next_due();
  bool run_due();
  void run(const script_step& s);
};
