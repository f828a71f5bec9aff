// The keyboard's typematic rate: a held key repeats its make code after
// the delay, then at every interval, for as long as it is the last key
// pressed and still held. Hosts that make repeats of their own use it.
#pragma once

constexpr int key_repeat_delay_ms = 500;
constexpr int key_repeat_every_ms = 33;
