// The score tables and hiscores.dat: 60 records of a 25-byte name and a
// signed 32-bit little-endian score, game by game and rank by rank.
#include "halloffame/scores.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

char hs_names[8][11][name_size];
int32_t hs_scores[8][11];
const char* score_path = "hiscores.dat";

namespace {

constexpr int record_size = name_size + 4;

constexpr const char* default_names[10] = {"Avery B", "Robin F", "Jo H",    "Cy M",    "Robin T",
                                           "Sasha K", "Devon K", "Elena V", "Quinn V", "Quinn W"};

void put_record(uint8_t* out, int game, int rank) {
  // Bytes after the name's zero are written as zeros.
  std::memset(out, 0, name_size);
  std::strncpy(reinterpret_cast<char*>(out), hs_names[game][rank], name_size - 1);
  uint32_t v = static_cast<uint32_t>(hs_scores[game][rank]);
  for (int i = 0; i < 4; ++i) out[name_size + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Reads the record's bytes that the file holds (got of 29) over the table's
// element, as reading the name and then the score would: a cut record keeps
// the old values where the file ends.
void get_record(const uint8_t* in, size_t got, int game, int rank) {
  size_t name_got = got < name_size ? got : name_size;
  std::memcpy(hs_names[game][rank], in, name_got);
  // A damaged name with no terminating zero keeps its first 24 bytes.
  hs_names[game][rank][name_size - 1] = '\0';
  uint32_t v = static_cast<uint32_t>(hs_scores[game][rank]);
  for (size_t i = 0; name_size + i < got && i < 4; ++i) {
    v &= ~(0xffu << (8 * i));
    v |= static_cast<uint32_t>(in[name_size + i]) << (8 * i);
  }
  hs_scores[game][rank] = static_cast<int32_t>(v);
}

std::string parent_dir(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void report_save_failure(const char* reason) {
  std::fprintf(stderr, "gulpniks: cannot save %s: %s\n", score_path, reason);
}

}  // namespace

void reset_scores() {
  for (int g = 1; g <= 6; ++g)
    for (int r = 1; r <= 10; ++r) {
      std::memset(hs_names[g][r], 0, name_size);
      std::strcpy(hs_names[g][r], default_names[r - 1]);
      hs_scores[g][r] = 1100 - 100 * r;
    }
}

void make_scores_writable() {
  struct stat st;
  if (stat(score_path, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0)
    chmod(score_path, (st.st_mode & 07777) | S_IWUSR);
}

void load_scores() {
  std::FILE* f = std::fopen(score_path, "rb");
  if (f == nullptr) {
    reset_scores();
    return;
  }
  uint8_t data[score_file_size];
  size_t got = std::fread(data, 1, sizeof data, f);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  // Something that opens but cannot be read (a directory) counts as missing.
  if (failed && got == 0) {
    reset_scores();
    return;
  }
  // A short file leaves the elements it does not reach as they were.
  for (size_t i = 0; i * record_size < got; ++i)
    get_record(data + i * record_size, std::min<size_t>(record_size, got - i * record_size),
               1 + static_cast<int>(i) / 10, 1 + static_cast<int>(i) % 10);
}

void save_scores() {
  uint8_t data[score_file_size];
  for (int g = 1; g <= 6; ++g)
    for (int r = 1; r <= 10; ++r) put_record(data + record_size * (10 * (g - 1) + (r - 1)), g, r);

  // Written beside the old file and renamed over it, so that a crash or a
  // full disk never leaves a cut or empty score file.
  std::string tmp = parent_dir(score_path) + "/.hiscores.XXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) {
    report_save_failure(std::strerror(errno));
    return;
  }
  struct stat st;
  mode_t mode = 0644;
  if (stat(score_path, &st) == 0) {
    mode = (st.st_mode & 07777) | S_IWUSR;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);

  errno = 0;
  size_t done = 0;
  while (done < sizeof data) {
    ssize_t n = write(fd, data + done, sizeof data - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  int err = done == sizeof data ? 0 : (errno != 0 ? errno : EIO);
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && std::rename(tmp.c_str(), score_path) != 0) err = errno;
  if (err != 0) {
    unlink(tmp.c_str());
    report_save_failure(std::strerror(err));
  }
}
