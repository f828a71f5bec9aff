// The programs' command lines: the one seed reading, and the page's pairs.
#include "programs/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(Seed, TakesTheWholeRangeAndNothingElse) {
  struct {
    const char* text;
    std::optional<uint32_t> seed;
  } cases[] = {
      {"0", 0u},
      {"4294967295", 4294967295u},
      {"17", 17u},
      {"4294967296", std::nullopt},
      {"-0", std::nullopt},
      {"-1", std::nullopt},
      {"", std::nullopt},
      {"12x", std::nullopt},
      {"x", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The start value shows whether a refused text touches the output: after a failure seed must
    // still be 123, which value_or supplies.
    uint32_t seed = 123;
    EXPECT_EQ(parse_seed(c.text, &seed), c.seed.has_value());
    EXPECT_EQ(seed, c.seed.value_or(123));
  }
}

// Builds argv from pointers into args, which lives until the call returns, so whatever line keeps
// must be a copy. No null pointer follows the last argument; the count alone marks the end.
std::optional<int> page(std::vector<std::string> args, command_line* line) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return parse_page_command_line(static_cast<int>(argv.size()), argv.data(), line);
}

TEST(PageCommandLine, ReadsTheSeedAndTheScriptName) {
  command_line line;
  // An empty result means the program goes on; a number is the status it should end with.
  EXPECT_EQ(page({"gulpniks", "--seed", "7", "--script", "tests/a.txt"}, &line), std::nullopt);
  EXPECT_EQ(line.opts.seed, 7u);
  EXPECT_EQ(line.opts.script, "tests/a.txt");
}

TEST(PageCommandLine, ABadSeedEndsWithStatusTwo) {
  command_line line;
  testing::internal::CaptureStderr();
  EXPECT_EQ(page({"gulpniks", "--seed", "-3"}, &line), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "gulpniks: --seed needs a number from 0 to 4294967295\n");
  EXPECT_FALSE(line.opts.seed.has_value());
}

TEST(PageCommandLine, PassesOverWhatItDoesNotKnow) {
  command_line line;
  // The last --seed has no value after it, and is passed over instead of being reported as a bad
  // seed.
  EXPECT_EQ(page({"gulpniks", "--other", "x", "--seed"}, &line), std::nullopt);
  EXPECT_FALSE(line.opts.seed.has_value());
  EXPECT_TRUE(line.opts.script.empty());
}

}  // namespace
