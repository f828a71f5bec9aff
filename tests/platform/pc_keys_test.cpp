// The PC key table, as the hosts read it: the page's own copy in
// web/js/keys.js agrees with it key for key, and the script language's names
// give its codes.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
// GCC 14 takes a std::function inside std::regex for uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <set>
#include <sstream>
#include <string>

#include "hosts/script/script.h"
#include "platform/pc/keys.h"

namespace {

// The `Name: code` pairs between the page's markers.
std::map<std::string, int> page_table() {
  std::ifstream in(std::string(GULP_SOURCE_DIR) + "/web/js/keys.js");
  std::stringstream text;
  text << in.rdbuf();
  std::string js = text.str();
  size_t begin = js.find("pc-key-table begin");
  size_t end = js.find("pc-key-table end");
  if (begin == std::string::npos || end == std::string::npos || end < begin) return {};
  std::string table = js.substr(begin, end - begin);
  std::map<std::string, int> out;
  std::regex pair(R"((\w+)\s*:\s*(\d+))");
  for (std::sregex_iterator it(table.begin(), table.end(), pair), last; it != last; ++it) {
    EXPECT_FALSE(out.count((*it)[1])) << "named twice in keys.js: " << (*it)[1];
    out[(*it)[1]] = std::stoi((*it)[2]);
  }
  return out;
}

TEST(PcKeys, ThePagesTableIsTheProgramsTable) {
  std::map<std::string, int> page = page_table();
  ASSERT_GT(page.size(), 90u) << "no key table between the markers in web/js/keys.js";
  // The page sends Pause as its one code that means anything alone (Num
  // Lock's, behind the prefix the game drops); a browser has no SysRq, and
  // the page leaves the further keys of Japanese and Brazilian keyboards out.
  EXPECT_EQ(page["Pause"], pause_codes[1]);
  page.erase("Pause");
  const std::set<std::string> not_on_the_page = {"SysRq",   "IntlRo",     "KanaMode",   "IntlYen",
                                                 "Convert", "NonConvert", "NumpadComma"};
  std::set<std::string> names;
  for (const pc_key& k : pc_keys) {
    std::string name(k.name);
    EXPECT_TRUE(names.insert(name).second) << "named twice: " << name;
    if (not_on_the_page.count(name)) {
      EXPECT_FALSE(page.count(name)) << name << " is on the page after all";
      continue;
    }
    ASSERT_TRUE(page.count(name)) << name << " is missing from the page's keys.js";
    EXPECT_EQ(page[name], k.make) << name;
    page.erase(name);
  }
  EXPECT_TRUE(page.empty()) << "the page's keys.js has a key the program's table lacks: "
                            << page.begin()->first;
}

// A script's key names, the codes they give and the name a recording
// writes for that code.
TEST(PcKeys, ScriptNamesGiveTheTablesCodes) {
  const struct {
    const char* script;
    const char* key;
    const char* written;
  } cases[] = {{"Backspace", "Backspace", "Backspace"},
               {"tab", "Tab", "Tab"},
               {"escape", "Escape", "Esc"},
               {"Up", "ArrowUp", "Up"},
               {"q", "KeyQ", "Q"},
               {"0", "Digit0", "0"},
               {"F1", "F1", "F1"},
               {"f10", "F10", "F10"},
               {"F11", "F11", "F11"},
               {"F12", "F12", "F12"}};
  for (const auto& c : cases) {
    uint8_t make = 0;
    int ch = 0;
    ASSERT_TRUE(script_key(c.script, &make, &ch)) << c.script;
    EXPECT_EQ(make, pc_make_of(c.key)) << c.script;
    EXPECT_EQ(script_key_name(make), c.written) << c.script;
  }
  EXPECT_EQ(pc_make_of("NoSuchKey"), 0);
}

}  // namespace
