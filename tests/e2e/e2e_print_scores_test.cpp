// --print-scores: the six tables of a prepared score file as text and as
// CSV, exactly as the game would show them, the file left as it was. The
// file is named, as the Windows program's own is beside the program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

struct printed {
  int status = -1;
  std::string out, err;
};

printed print_scores(const temp_dir& dir, const std::string& args) {
  std::string cmd =
      "cd '" + dir.path.string() + "' && '" GULPNIKS_BIN "' " + args + " > out.txt 2> err.txt";
  int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, dir.read("out.txt"), dir.read("err.txt")};
}

// Game g's rank r is "G<g> R<r>" with 100 * (11 - r) + g points, but for a
// few names that need care: quotes, a comma, a formula, an unterminated one.
std::string prepared_file() {
  std::string data;
  for (int g = 1; g <= 6; ++g)
    for (int r = 1; r <= 10; ++r) {
      std::ostringstream made;
      made << 'G' << g << " R" << r;
      std::string name = made.str();
      if (g == 2 && r == 1) name = "Jo \"JJ\", Jr";
      if (g == 3 && r == 2) name = "=1+2";
      if (g == 6 && r == 10) name = std::string(25, 'x');  // no zero: its first 24 bytes
      name.resize(25, '\0');
      int32_t v = 100 * (11 - r) + g;
      for (int i = 0; i < 4; ++i) name += static_cast<char>((v >> (8 * i)) & 0xff);
      data += name;
    }
  return data;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(PrintScores, TheSixTablesAsText) {
  temp_dir dir;
  dir.write("hiscores.dat", prepared_file());
  printed p = print_scores(dir, "--print-scores --scores hiscores.dat");
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.err, "");
  std::vector<std::string> l = lines_of(p.out);
  ASSERT_EQ(l.size(), 1u + 6 * 12) << p.out;
  EXPECT_EQ(l[0], "Gulpniks Tribute: Hall of Fame");
  const char* games[] = {"Multiples", "Factors", "Primes", "Equality", "Inequality", "Challenge"};
  for (int g = 0; g < 6; ++g) {
    EXPECT_EQ(l[1 + 12 * g], "");
    EXPECT_EQ(l[2 + 12 * g], games[g]);
  }
  EXPECT_EQ(l[3], " 1  G1 R1                1001");
  EXPECT_EQ(l[12], "10  G1 R10                101");
  EXPECT_EQ(l[15], " 1  Jo \"JJ\", Jr          1002");
  EXPECT_EQ(l.back(), "10  xxxxxxxxxxxxxxxxxxxxxxxx         106");
  EXPECT_EQ(dir.read("hiscores.dat"), prepared_file());
}

TEST(PrintScores, TheSixTablesAsCsv) {
  temp_dir dir;
  dir.write("hiscores.dat", prepared_file());
  printed p = print_scores(dir, "--print-scores=csv --scores hiscores.dat");
  EXPECT_EQ(p.status, 0) << p.err;
  std::vector<std::string> l = lines_of(p.out);
  ASSERT_EQ(l.size(), 61u) << p.out;
  EXPECT_EQ(l[0], "game,rank,name,score\r");
  EXPECT_EQ(l[1], "Multiples,1,G1 R1,1001\r");
  EXPECT_EQ(l[11], "Factors,1,\"Jo \"\"JJ\"\", Jr\",1002\r");
  EXPECT_EQ(l[22], "Primes,2,'=1+2,903\r");  // no formula for a spreadsheet to run
  EXPECT_EQ(l[60], "Challenge,10,xxxxxxxxxxxxxxxxxxxxxxxx,106\r");
}

TEST(PrintScores, MissingUnreadableAndBadOptions) {
  temp_dir dir;
  // No file: the tables a first game starts with, and no file made.
  printed p = print_scores(dir, "--print-scores --scores none.dat");
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_NE(p.out.find(" 1  Avery B              1000\n"), std::string::npos) << p.out;
  EXPECT_EQ(dir.read("none.dat"), "");
  // A folder in place of the file: said, status 1, nothing printed.
  std::filesystem::create_directory(dir.path / "folder.dat");
  p = print_scores(dir, "--print-scores --scores folder.dat");
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.out, "");
  EXPECT_NE(p.err.find("folder.dat"), std::string::npos) << p.err;
  p = print_scores(dir, "--print-scores=pdf");
  EXPECT_EQ(p.status, 2);
  EXPECT_NE(p.err.find("--print-scores"), std::string::npos) << p.err;
}

}  // namespace
