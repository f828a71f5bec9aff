#include "hosts/input_rules/pad_keys.h"

#include <algorithm>
#include <cstdlib>

#include "platform/pc/scancodes.h"

namespace {

bool is_direction(pad_key k) { return k <= pad_key::right; }

int index_of(pad_key k) { return static_cast<int>(k); }

// How far (x, y) reaches in direction k.
int reach(pad_key k, int x, int y) {
  switch (k) {
    case pad_key::up:
      return -y;
    case pad_key::down:
      return y;
    case pad_key::left:
      return -x;
    default:
      return x;
  }
}

}  // namespace

pad_key key_of(pad_button b) {
  switch (b) {
    case pad_button::a:
      return pad_key::space;
    case pad_button::b:
    case pad_button::back:
      return pad_key::esc;
    case pad_button::start:
      return pad_key::enter;
    case pad_button::dpad_up:
      return pad_key::up;
    case pad_button::dpad_down:
      return pad_key::down;
    case pad_button::dpad_left:
      return pad_key::left;
    case pad_button::dpad_right:
      break;
  }
  return pad_key::right;
}

pad_key_code code_of(pad_key k) {
  // The arrows type nothing, as on the keyboard. A pad cannot type a name:
  // its A, like Start, ends the entry as Enter does, instead of typing an
  // invisible space.
  constexpr pad_key_code codes[pad_key_count] = {
      {sc_up, -1},    {sc_down, -1},  {sc_left, -1}, {sc_right, -1},
      {sc_space, 13}, {sc_enter, 13}, {sc_esc, 27},
  };
  return codes[static_cast<int>(k)];
}

std::optional<pad_key> pad_stick::direction(std::optional<pad_key> was, int x, int y) {
  int ax = std::abs(x), ay = std::abs(y);
  if (was) {
    int own = reach(*was, x, y);
    int other = *was == pad_key::left || *was == pad_key::right ? ay : ax;
    if (own >= let_go && other <= own + turn_margin) return was;
  }
  if (std::max(ax, ay) < engage) return std::nullopt;
  if (ax >= ay) return x < 0 ? pad_key::left : pad_key::right;
  return y < 0 ? pad_key::up : pad_key::down;
}

pad_keys::pad* pad_keys::find(int32_t id) {
  for (pad& p : pads_)
    if (p.id == id) return &p;
  return nullptr;
}

bool pad_keys::add(int32_t id) {
  if (id < 0) return false;
  if (find(id) != nullptr) return true;
  pad* p = find(-1);
  if (p == nullptr) return false;
  *p = pad{};
  p->id = id;
  return true;
}

void pad_keys::let_go_all(pad& p) {
  for (int b = 0; b < stick_bit; ++b)
    if ((p.held & (1u << b)) != 0) let_go(p, b, key_of(static_cast<pad_button>(b)));
  if (p.dir) let_go(p, stick_bit + index_of(*p.dir), *p.dir);
  p.dir.reset();
}

void pad_keys::remove(int32_t id) {
  pad* p = id < 0 ? nullptr : find(id);
  if (p == nullptr) return;
  let_go_all(*p);
  *p = pad{};
}

void pad_keys::set_away(bool away) {
  if (away && !away_)
    for (pad& p : pads_)
      if (p.id >= 0) let_go_all(p);
  away_ = away;
}

void pad_keys::button(int32_t id, pad_button b, bool down, clock::time_point now) {
  pad* p = id < 0 ? nullptr : find(id);
  if (p == nullptr || away_) return;
  int bit = static_cast<int>(b);
  if (down)
    hold(*p, bit, key_of(b), now);
  else
    let_go(*p, bit, key_of(b));
}

void pad_keys::stick(int32_t id, bool vertical, int value, clock::time_point now) {
  pad* p = id < 0 ? nullptr : find(id);
  if (p == nullptr) return;
  (vertical ? p->y : p->x) = value;
  if (away_) return;
  std::optional<pad_key> dir = pad_stick::direction(p->dir, p->x, p->y);
  if (dir == p->dir) return;
  // The old direction goes first, so that the new one's make is the last
  // code the game sees.
  if (p->dir) let_go(*p, stick_bit + index_of(*p->dir), *p->dir);
  p->dir = dir;
  if (dir) hold(*p, stick_bit + index_of(*dir), *dir, now);
}

void pad_keys::hold(pad& p, int bit, pad_key k, clock::time_point now) {
  uint16_t mask = static_cast<uint16_t>(1u << bit);
  if ((p.held & mask) != 0) return;
  p.held = static_cast<uint16_t>(p.held | mask);
  // A key another control holds already is not pressed again.
  if (holds_[index_of(k)]++ != 0) return;
  out_(k, true);
  // As on a keyboard, the key pressed last is the one that repeats; the
  // buttons do not repeat (a held Enter would choose on, menu after menu),
  // but pressing one ends a direction's repeat, so that its code is not
  // overwritten before the game has seen it.
  if (is_direction(k))
    repeat_.start(k, now);
  else
    repeat_.stop();
}

void pad_keys::let_go(pad& p, int bit, pad_key k) {
  uint16_t mask = static_cast<uint16_t>(1u << bit);
  if ((p.held & mask) == 0) return;
  p.held = static_cast<uint16_t>(p.held & ~mask);
  if (--holds_[index_of(k)] != 0) return;
  out_(k, false);
  if (repeat_.key() == k) repeat_.stop();
}

void pad_keys::tick(clock::time_point now) {
  const auto& k = repeat_.key();
  if (!k || !repeat_.due(now)) return;
  out_(*k, true);
  // Repeats missed while the program was busy are not made up.
  repeat_.made(now);
}
