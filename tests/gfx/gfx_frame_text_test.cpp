// The frame in words: text drawn into the frame in reading order, shadows
// once, letters drawn one by one joined, text filled over gone, and the
// highlighted item marked.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/font.h"
#include "gfx/frame.h"
#include "gfx/frame_text.h"

namespace {

std::vector<uint8_t> frame(frame_size);

std::string text_now(bool* changed = nullptr) {
  bool c = false;
  std::string t = frame_text(&c);
  if (changed != nullptr) *changed = c;
  return t;
}

TEST(FrameText, SaysWhatStandsInTheFrame) {
  buffer = frame.data();
  EXPECT_FALSE(frame_text_wanted()) << "kept only once asked for";
  EXPECT_EQ(text_now(), "");
  EXPECT_TRUE(frame_text_wanted());
  refresh(0);
  // A title embossed three times, a menu of two items with the second
  // highlighted, and a line lower down drawn with its shadow.
  for (int y : {9, 7, 8}) gprintf("Options", 109, static_cast<int16_t>(y), 15);
  gprintf("Grade Level\n\rBack to Main Menu", 70, 50, 15);
  text_highlighted(64, 76);
  gprintf("Score: 50", 15, 187, 24);
  gprintf("Score: 50", 14, 186, 15);
  gprintf("Lives: 3", 235, 186, 15);
  bool changed = false;
  EXPECT_EQ(text_now(&changed),
            "Options\nGrade Level\nBack to Main Menu (selected)\nScore: 50 Lives: 3");
  EXPECT_TRUE(changed);
  text_now(&changed);
  EXPECT_FALSE(changed) << "nothing new";

  // A box drawn over the menu takes its place; a name typed letter by
  // letter reads as one word, and Backspace's fill takes the last letter.
  rect_fill(4, 45, 316, 128, 1);
  gprintf("Enter your name:", 94, 95, 15);
  for (int n = 1; n <= 4; ++n) {
    gchar(static_cast<uint8_t>("Adax"[n - 1]));
    gchardraw(static_cast<int16_t>(102 + 8 * n), 111, 15);
  }
  rect_fill(102 + 8 * 4, 111, 220, 123, 1);
  EXPECT_EQ(text_now(), "Options\nEnter your name:\nAda\nScore: 50 Lives: 3");

  refresh(0);
  EXPECT_EQ(text_now(&changed), "");
  EXPECT_TRUE(changed);
}

}  // namespace
