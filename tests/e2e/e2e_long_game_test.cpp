// The ten-minute game of the benchmarks, with a state and a shot every 350
// script lines, gives exactly the states, pictures and score file that the
// game gave when they were recorded (tests/data/ten_minutes): a change that
// moves one pixel anywhere in those frames, or changes the play, shows here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_game.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"
#pragma GCC diagnostic pop

namespace {

constexpr int checkpoint_every = 350;
const std::string data_dir = GULP_SOURCE_DIR "/tests/data/ten_minutes/";

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The picture's pixels as RGB, whatever compression wrote it; empty when it
// cannot be read.
std::vector<uint8_t> pixels(const std::string& path) {
  int w = 0, h = 0, n = 0;
  uint8_t* p = stbi_load(path.c_str(), &w, &h, &n, 3);
  if (p == nullptr) return {};
  std::vector<uint8_t> out(p, p + w * h * 3);
  stbi_image_free(p);
  return w == 320 && h == 200 ? out : std::vector<uint8_t>{};
}

TEST(LongGame, TenMinutesGiveTheRecordedStatesPicturesAndScores) {
  std::istringstream lines(slurp(data_dir + "ten_minutes.txt"));
  std::string script;
  int n = 0, shots = 0;
  for (std::string l; std::getline(lines, l);) {
    script += l + "\n";
    if (++n % checkpoint_every == 0)
      script += "state\nshot checkpoint-" + std::to_string(++shots) + ".png\n";
  }
  ASSERT_EQ(shots, 15);

  temp_dir dir;
  game_run r = run_game(dir, script, "--seed 3");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, slurp(data_dir + "states.jsonl"));
  EXPECT_EQ(dir.read("hiscores.dat"), slurp(data_dir + "hiscores.dat"));
  for (int k = 1; k <= shots; ++k) {
    std::string name = "checkpoint-" + std::to_string(k) + ".png";
    std::vector<uint8_t> want = pixels(data_dir + name);
    ASSERT_FALSE(want.empty()) << name;
    EXPECT_TRUE(pixels(dir.file(name)) == want) << name;
  }
}

}  // namespace
