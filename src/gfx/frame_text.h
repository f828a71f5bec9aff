// The frame in words, for a screen reader: the text drawn into the frame
// that still stands there (not yet filled over), in reading order, the
// highlighted menu item marked. The drawing primitives keep it; it changes
// nothing that is drawn.
#pragma once

#include <cstdint>
#include <string>

// True once someone has asked for the frame's text (frame_text): only then
// is it kept, so that a host that never asks pays nothing for it.
bool frame_text_wanted();

// One line of text drawn with its top-left corner at (x, y).
void text_drawn(const std::string& text, int x, int y);
// The area (x1, y1)-(x2, y2) was filled: the text that starts in it is gone.
void text_filled(int x1, int y1, int x2, int y2);
// The text that starts between rows y1 and y2 is the highlighted choice.
void text_highlighted(int y1, int y2);

// The frame's text, a line of the screen a line ("" when it shows none);
// changed is set when it differs from the last call's.
std::string frame_text(bool* changed);
