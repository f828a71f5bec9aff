// The information pages: page turning and the creature on page 0.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frame_fixture.h"
#include "gfx/frame.h"
#include "gfx/sprite.h"
#include "input/keyboard.h"
#include "platform/pc/scancodes.h"
#include "shell/screens.h"
#include "shell/shell.h"
#include "support/null_host.h"

namespace {

std::vector<uint8_t> image(void (*load)()) {
  load();
  return std::vector<uint8_t>(spr, spr + sizeof spr);
}

TEST(Information, CreatureOpensItsMouthAtTheGivenCounts) {
  null_host_scope s;
  buffer = frame;
  install_keys();
  const auto shut = image(spr_dat);
  const auto open = image(spr_dat4);
  info_page = 0;
  info_anim = 0;
  screen = screen_info;
  std::vector<int> seen;  // info_anim after each frame, and whether the mouth was open
  std::vector<bool> opened;
  s.h.after_present = [&](null_host& h) {
    seen.push_back(info_anim);
    std::vector<uint8_t> now(spr, spr + sizeof spr);
    EXPECT_TRUE(now == shut || now == open);
    opened.push_back(now == open);
    if (h.presents == 450) plat_deliver_key(sc_esc);
  };
  information();
  remove_keys();
  ASSERT_EQ(seen.size(), 450u);
  for (size_t i = 0; i < seen.size(); ++i) {
    int n = static_cast<int>(i % 401) + 1;  // 1..401, then from 1 again
    SCOPED_TRACE(n);
    bool shut_now = n < 50 || (n > 100 && n < 150) || (n > 200 && n < 250) || (n > 300 && n < 350);
    EXPECT_EQ(opened[i], !shut_now);
    EXPECT_EQ(seen[i], n == 401 ? 0 : n);
  }
  EXPECT_EQ(screen, screen_menu);
  EXPECT_EQ(crt, 0);
}

TEST(Information, PageTurnsOnTheNextKeyEventAndEndsAfterTheLast) {
  null_host_scope s;
  buffer = frame;
  install_keys();
  info_page = 0;
  screen = screen_info;
  std::vector<int> pages;
  s.h.after_present = [&](null_host& h) {
    pages.push_back(info_page);
    if (h.presents % 3 == 0) plat_deliver_key(sc_space);
  };
  s.h.keys.assign(6, sc_space + sc_release);  // the release of Space turns each page
  information();
  remove_keys();
  EXPECT_EQ(info_page, 6);
  EXPECT_EQ(screen, screen_menu);
  EXPECT_TRUE(s.h.keys.empty());
  // Each page is shown for three frames before Space is taken.
  std::vector<int> expected;
  for (int p = 0; p < 6; ++p) expected.insert(expected.end(), 3, p);
  EXPECT_EQ(pages, expected);
}

}  // namespace
