// What the Windows program shows in its message boxes, and which folders
// count as inside the temporary one.
#include "os/windows/messages.h"

#include <gtest/gtest.h>

#include "stores/windows/scores_place.h"

namespace {

// Twelve lines fit: 1 to 12 come through whole, while 0 to 12, being thirteen, lose the 0 and get
// "..." on top. The line end after the last line is not shown.
TEST(WindowsMessages, TheBoxShowsTheLastLines) {
  const struct {
    std::string written, shown;
  } cases[] = {
      {"", ""},
      {"gulpniks: cannot use the data folder: X: not a folder\n",
       "gulpniks: cannot use the data folder: X: not a folder"},
      {"one\r\n\r\ntwo\r\n", "one\ntwo"},  // CR LF, empty lines dropped
      {"no line end", "no line end"},
      {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"},
      {"0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n", "...\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"},
  };
  for (const auto& c : cases) EXPECT_EQ(win_box_text(c.written), c.shown) << c.written;
}

// The temporary folder counts as inside itself, even written without the closing backslash that
// temp has. Temp2 does not, though it starts with the same letters: the match has to stop at a
// whole folder name.
TEST(WindowsMessages, FoldersInsideTheTemporaryOne) {
  const std::wstring temp = L"C:\\Users\\Ann\\AppData\\Local\\Temp\\";
  const struct {
    std::wstring path;
    bool inside;
  } cases[] = {
      {L"C:\\Users\\Ann\\AppData\\Local\\Temp\\Temp1_gulpniks.zip\\gulpniks", true},
      {L"c:\\users\\ann\\appdata\\local\\temp\\7zO1234", true},  // letter case aside
      {L"C:\\Users\\Ann\\AppData\\Local\\Temp", true},
      {L"C:\\Users\\Ann\\AppData\\Local\\Temp2\\gulpniks", false},
      {L"C:\\Users\\Ann\\AppData\\Local", false},
      {L"D:\\Users\\Ann\\AppData\\Local\\Temp\\x", false},
      {L"E:\\gulpniks", false},
  };
  for (const auto& c : cases) {
    // Narrowing each wide character is enough for the failure message, since these paths are plain
    // ASCII.
    EXPECT_EQ(win_path_inside(c.path, temp), c.inside) << std::string(c.path.begin(), c.path.end());
  }
  // With no temporary folder known, nothing is inside it; a bare prefix test would accept every
  // path here.
  EXPECT_FALSE(win_path_inside(L"C:\\x", L""));
}

}  // namespace
