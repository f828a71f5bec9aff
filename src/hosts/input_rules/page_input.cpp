/*
 * Turns the raw states a page reports into key events. A touch becomes its key in touch_codes, and
 * a gamepad's buttons and stick go to pads_, whose callback leads back here; both end in send, as
 * keyboard events do, where taps_ delivers the event or holds a release back. touched_ and seen_
 * keep the last reported states, so a button reported again unchanged makes no event. Repeats come
 * only from tick, with the time the caller passes in.
 */
#include "hosts/input_rules/page_input.h"

#include <algorithm>
#include <cmath>

#include "platform/pc/scancodes.h"

const char* const touch_button_names[touch_button_count] = {"up",  "down",  "left", "right",
                                                            "eat", "enter", "esc"};

namespace {

// The key a touch button stands for, typing what the keyboard's key types.
constexpr pad_key_code touch_codes[touch_button_count] = {
    {sc_up, -1},    {sc_down, -1},  {sc_left, -1}, {sc_right, -1},
    {sc_space, 32}, {sc_enter, 13}, {sc_esc, 27},
};

// The controls of the browser's standard gamepad mapping that count, by
// button number.
struct mapped_button {
  // Also the bit that pad tests in its buttons mask.
  int number;
  pad_button button;
};
constexpr mapped_button standard_buttons[] = {
    {0, pad_button::a},          {1, pad_button::b},           {8, pad_button::back},
    {9, pad_button::start},      {12, pad_button::dpad_up},    {13, pad_button::dpad_down},
    {14, pad_button::dpad_left}, {15, pad_button::dpad_right},
};

// An axis of the page (-1 to 1) in the range pad_stick's thresholds are in.
int axis_value(double v) {
  // std::clamp lets a NaN through and lround has no specified result for one, so it is taken out
  // first.
  if (std::isnan(v)) return 0;  // a pad that says nothing
  // 0.5 gives 16383.5, rounded to 16384; -3 is clamped and gives -32767.
  return static_cast<int>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
}

}  // namespace

page_input::page_input(tap_hold::deliver_fn deliver, tap_hold::raw_fn raw)
    : taps_(deliver, raw), pads_([this](pad_key k, bool pressed) {
        pad_key_code c = code_of(k);
        send(c.make, pressed, c.ch);
      }) {}

page_input::clock::time_point page_input::at_ms(double ms) {
  using std::chrono::duration;
  return clock::time_point(
      std::chrono::duration_cast<clock::duration>(duration<double, std::milli>(ms)));
}

double page_input::ms_of(clock::time_point t) {
  return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

void page_input::send(uint8_t make, bool pressed, int ch) {
  if (taps_.event(make, pressed, ch)) ++delivered_;
}

void page_input::release_held() { delivered_ += static_cast<uint32_t>(taps_.release_all()); }

void page_input::key(uint8_t make, bool pressed, int ch) { send(make, pressed, ch); }

void page_input::touch(int button, bool pressed, clock::time_point now) {
  if (button < 0 || button >= touch_button_count) return;
  auto b = static_cast<touch_button>(button);
  // Presses are dropped while away, but a release still passes, so that no key stays down.
  if (touched_[button] == pressed || (pressed && away_)) return;
  touched_[button] = pressed;
  const pad_key_code& c = touch_codes[button];
  send(c.make, pressed, pressed ? c.ch : -1);
  // Only one button repeats. With left held and right pressed after it, right takes over; letting
  // go of left leaves that running, and letting go of right does not bring left back.
  if (pressed)
    touch_repeat_.start(b, now);
  else if (touch_repeat_.key() == b)
    touch_repeat_.stop();
}

void page_input::let_go_touches() {
  for (int b = 0; b < touch_button_count; ++b)
    if (touched_[b]) touch(b, false, clock::time_point{});
}

void page_input::pad(int index, uint32_t buttons, double x, double y, clock::time_point now) {
  if (index < 0) return;
  auto same = [&](const pad_seen& p) { return p.index == index; };
  auto p = std::find_if(seen_.begin(), seen_.end(), same);
  if (p == seen_.end()) {
    // A record is filled only once pads_ has accepted the pad, so a refused pad is tried again at
    // its next report.
    p = std::find_if(seen_.begin(), seen_.end(), [](const pad_seen& s) { return s.index < 0; });
    if (p == seen_.end() || !pads_.add(index)) return;  // as many pads as count already
    *p = pad_seen{index, 0};
  }
  // A new record starts at 0, so buttons already down at the first report count as presses. From
  // 0x1001 to 0x1000 only bit 0 differs: a is let go and dpad_up makes no event.
  uint32_t changed = p->buttons ^ buttons;
  p->buttons = buttons;
  for (const mapped_button& m : standard_buttons) {
    uint32_t bit = 1u << m.number;
    if ((changed & bit) != 0) pads_.button(index, m.button, (buttons & bit) != 0, now);
  }
  pads_.stick(index, false, axis_value(x), now);
  pads_.stick(index, true, axis_value(y), now);
}

void page_input::pad_gone(int index) {
  for (pad_seen& p : seen_)
    if (p.index == index && index >= 0) {
      pads_.remove(index);
      p = pad_seen{};
    }
}

void page_input::set_away(bool away) {
  pads_.set_away(away);
  if (away && !away_) {
    // The touches go first: taps_ may hold back their releases, and release_held then sends those
    // too.
    let_go_touches();
    release_held();
  }
  away_ = away;
}

void page_input::tick(clock::time_point now) {
  pads_.tick(now);
  auto key = touch_repeat_.key();
  if (!key || !touch_repeat_.due(now)) return;
  const pad_key_code& c = touch_codes[static_cast<int>(*key)];
  send(c.make, true, c.ch);
  touch_repeat_.made(now);
}

page_input::clock::time_point page_input::next_repeat() const {
  return std::min(pads_.next_repeat(), touch_repeat_.at());
}
