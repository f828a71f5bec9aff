/*
 * Turns argv into a command_line for two programs: one reader goes through getopt_long and its
 * option table, the other walks plain pairs of name and value. Both check seeds and grades with
 * the same helpers, so a value is taken or refused alike in either. Fields are filled as the words
 * are met: a repeated option keeps its last value, and a reader that returns a status may leave
 * the result half filled, so callers go on only after nullopt.
 */
#include "programs/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/setup.h"

namespace {

// Printed with fputs rather than as a printf format, so the single % in "85%" stands as it is. The
// ranges, defaults and exit statuses are typed out by hand and have to follow any change in the
// code.
const char usage_text[] =
    "Usage: gulpniks [options]\n"
    "  --headless          run without a window on a virtual clock (needs --script)\n"
    "  --script FILE       headless: the keys and checks to play (see README)\n"
    "  --seed N            seed the random generator with N (0 to 4294967295)\n"
    "                      instead of the clock (or the script's seed)\n"
    "  --grade N           start at grade N (3 to 8) instead of the grade last\n"
    "                      chosen in Options (or the script's grade)\n"
    "  --record FILE       write the session to FILE as a script that replays it\n"
    "  --replay FILE       show a script or recording in the window at 70 Hz,\n"
    "                      the keyboard ignored; writes no file (no shots, the\n"
    "                      Hall of Fame is not saved)\n"
    "  --fullscreen        start in fullscreen\n"
    "  --scale N           window of N x 320 by N x 240 pixels, N from 1 to 16,\n"
    "                      lowered to fit the screen (default: the largest whose\n"
    "                      window takes at most 85% of the screen, at least 3)\n"
    "  --scaling MODE      sharp (default): whole multiples, then one smooth step\n"
    "                      to 4:3; nearest: plain nearest-neighbour to 4:3;\n"
    "                      integer: whole multiples only, 5 across by 6 down (4:3)\n"
    "                      from 1600 x 1200 up, square pixels (16:10) below\n"
    "  --renderer MODE     auto (default), software or accelerated\n"
    "  --stats             print frame pacing figures at exit (on standard error)\n"
    "  --scores FILE       the score file (default hiscores.dat in the current folder)\n"
    "  --no-focus-pause    play on while the window is minimised or not focused\n"
    "  --print-scores[=csv]  print the Hall of Fame of the score file as text (or\n"
    "                      as CSV) on standard output, and end\n"
    "  --data-folder       run in the player's data folder ($XDG_DATA_HOME/gulpniks,\n"
    "                      by default ~/.local/share/gulpniks; made if missing)\n"
    "                      instead of the current folder: the score file, the\n"
    "                      screenshots and relative paths of options go there\n"
    "  -h, --help          print this help\n"
    "  --version           print the version\n"
    "A value follows its option as the next word or after \"=\" (--seed=5). No\n"
    "value begins with \"-\" but \"-\" itself: give a file named -x as ./-x.\n"
    "Standard output carries only the state lines of a script (JSON); all else\n"
    "the program says goes to standard error, --help and --version excepted.\n"
    "Exit status: 0 after a normal quit; 1 when the display cannot open, the\n"
    "data folder cannot be made, the scores cannot be saved or a screenshot or\n"
    "state line of a script or the recording cannot be written, or a recording\n"
    "played was cut short; 2 for a bad command line or script.\n";

// long long: long has 32 bits on Windows, too few for a seed.
bool parse_number(const char* text, long long lo, long long hi, long long* out) {
  // strtoll leaves end at the first character it did not use: at the start for "" or "abc", at the
  // "x" for "12x". Both are refused, so a number must reach the end of the text.
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old error left in it
  // would make a good number look bad.
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  // The bounds are inclusive, and *out is written only on success: "9" against 3 to 8 returns
  // false and leaves the caller's number as it was.
  if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

constexpr const char* bad_seed = "--seed needs a number from 0 to 4294967295";
// Both readers say this. They check against grade_lowest and grade_highest, while the 3 and 8 here
// are plain text, so a new range must be changed here and in the usage text too.
constexpr const char* bad_grade = "--grade needs a number from 3 to 8";

}  // namespace

// An empty text passes the sign test and is refused by parse_number for having no digits.
// 4294967295 is accepted and fits uint32_t exactly; 4294967296 is over the bound, so the cast
// never cuts a number.
bool parse_seed(const char* text, uint32_t* seed) {
  long long n = 0;
  // No sign: "-0" is no seed either.
  if (text[0] == '-' || !parse_number(text, 0, 4294967295LL, &n)) return false;
  *seed = static_cast<uint32_t>(n);
  return true;
}

// Returns the exit status as well as printing, so a caller can say what is wrong and leave in one
// return statement.
int bad_usage(const char* what) {
  std::fprintf(stderr, "gulpniks: %s (try --help)\n", what);
  return 2;
}

std::optional<int> parse_command_line(int argc, char** argv, command_line* out) {
  // Numbered 1 to 17, clear of getopt_long's -1 for the end and of the characters 'h', ':' and
  // '?', so that one switch can tell them all apart.
  enum {
    o_headless = 1,
    o_script,
    o_record,
    o_replay,
    o_seed,
    o_grade,
    o_fullscreen,
    o_scale,
    o_scaling,
    o_renderer,
    o_stats,
    o_scores,
    o_no_focus_pause,
    o_data_folder,
    o_print_scores,
    o_help,
    o_version
  };
  // With a null third field getopt_long returns the fourth, the o_ value. The row of zeros ends
  // the table and must stay last.
  static const option longopts[] = {{"headless", no_argument, nullptr, o_headless},
                                    {"script", required_argument, nullptr, o_script},
                                    {"record", required_argument, nullptr, o_record},
                                    {"replay", required_argument, nullptr, o_replay},
                                    {"seed", required_argument, nullptr, o_seed},
                                    {"grade", required_argument, nullptr, o_grade},
                                    {"fullscreen", no_argument, nullptr, o_fullscreen},
                                    {"scale", required_argument, nullptr, o_scale},
                                    {"scaling", required_argument, nullptr, o_scaling},
                                    {"renderer", required_argument, nullptr, o_renderer},
                                    {"stats", no_argument, nullptr, o_stats},
                                    {"scores", required_argument, nullptr, o_scores},
                                    {"no-focus-pause", no_argument, nullptr, o_no_focus_pause},
                                    {"data-folder", no_argument, nullptr, o_data_folder},
                                    {"print-scores", optional_argument, nullptr, o_print_scores},
                                    {"help", no_argument, nullptr, o_help},
                                    {"version", no_argument, nullptr, o_version},
                                    {nullptr, 0, nullptr, 0}};

  plat_options& opts = out->opts;
  // Silences getopt's own messages, since each error is said here in one line. The leading ':' in
  // the option string below makes a missing value come back as ':' instead of '?'.
  opterr = 0;
  int c;
  int index = -1;
  long long n;
  uint32_t seed;
  while ((c = getopt_long(argc, argv, ":h", longopts, &index)) != -1) {
    // A forgotten value would take the next option as the value instead
    // (--record --fullscreen): no value begins with "-" but "-" itself.
    // An option that takes a value always has one here (else c is ':').
    if (c != ':' && c != '?' && index >= 0 && longopts[index].has_arg == required_argument &&
        optarg[0] == '-' && optarg[1] != '\0') {
      // The name comes from the table, so a shortened --rec is reported in full as --record.
      std::string msg = std::string("missing value for --") + longopts[index].name + ": " + optarg +
                        " begins with \"-\"";
      return bad_usage(msg.c_str());
    }
    // getopt_long sets index only for a long option. Left over from --seed 5, it would make a
    // following -h look like an option with a value, and the test above would read an optarg that
    // is null.
    index = -1;
    switch (c) {
      case o_headless:
        opts.headless = true;
        break;
      case o_script:
        if (*optarg == '\0') return bad_usage("--script needs a file name");
        opts.script = optarg;
        break;
      case o_record:
        if (*optarg == '\0') return bad_usage("--record needs a file name");
        opts.record = optarg;
        break;
      case o_replay:
        if (*optarg == '\0') return bad_usage("--replay needs a file name");
        opts.replay = optarg;
        break;
      case o_seed:
        if (!parse_seed(optarg, &seed))
          return bad_usage("--seed needs a number from 0 to 4294967295");
        opts.seed = seed;
        break;
      case o_grade:
        if (!parse_number(optarg, grade_lowest, grade_highest, &n)) return bad_usage(bad_grade);
        // The range check has already held n to 3 to 8, so it fits int8_t.
        out->grade = static_cast<int8_t>(n);
        break;
      case o_fullscreen:
        opts.fullscreen = true;
        break;
      case o_scale:
        if (!parse_number(optarg, 1, 16, &n))
          return bad_usage("--scale needs a number from 1 to 16");
        opts.scale = static_cast<int>(n);
        break;
      case o_scaling:
        if (std::strcmp(optarg, "sharp") == 0)
          opts.scaling = scaling_mode::sharp;
        else if (std::strcmp(optarg, "nearest") == 0)
          opts.scaling = scaling_mode::nearest;
        else if (std::strcmp(optarg, "integer") == 0)
          opts.scaling = scaling_mode::integer;
        else
          return bad_usage("--scaling is sharp, nearest or integer");
        break;
      case o_renderer:
        if (std::strcmp(optarg, "auto") == 0)
          opts.renderer = renderer_mode::automatic;
        else if (std::strcmp(optarg, "software") == 0)
          opts.renderer = renderer_mode::software;
        else if (std::strcmp(optarg, "accelerated") == 0)
          opts.renderer = renderer_mode::accelerated;
        else
          return bad_usage("--renderer is auto, software or accelerated");
        break;
      case o_stats:
        opts.stats = true;
        break;
      case o_scores:
        if (*optarg == '\0') return bad_usage("--scores needs a file name");
        opts.scores = optarg;
        // Set apart from the path because opts.scores may hold a default: the native program puts
        // the configured score file, or on Windows the one beside the program, in its place only
        // while this is false.
        out->scores_given = true;
        break;
      case o_no_focus_pause:
        opts.focus_pause = false;
        break;
      case o_data_folder:
        // Only noted here; the native program changes folder later, once the combination of
        // options has been accepted.
        out->data_folder = true;
        break;
      case o_print_scores: {
        // Its value, if any, follows "=" in the word just read.
        const char* eq = std::strchr(argv[optind - 1], '=');
        // "--print-scores" gives "text" and "--print-scores=csv" gives "csv". "--print-scores="
        // gives "", which would mean that nothing was asked for, and is refused below.
        out->print_scores = eq == nullptr ? "text" : eq + 1;
        if (out->print_scores != "text" && out->print_scores != "csv")
          return bad_usage("--print-scores is --print-scores or --print-scores=csv");
        break;
      }
      case 'h':
      case o_help:
        // Ends at once, so later words are not looked at, but a bad option before --help is still
        // reported first.
        std::fputs(usage_text, stdout);
        return 0;
      case o_version:
        std::printf("gulpniks %s\n", GULP_VERSION);
        return 0;
      case ':': {
        std::string msg = "missing value for ";
        // A value can be missing only when the option is the last word, which optind has then
        // passed, so the word before optind is the option itself.
        msg += (optind > 0 && optind <= argc) ? argv[optind - 1] : "";
        return bad_usage(msg.c_str());
      }
      default: {
        std::string msg = "unknown option ";
        msg += (optind > 0 && optind <= argc) ? argv[optind - 1] : "";
        return bad_usage(msg.c_str());
      }
    }
  }
  // Words that belong to no option, of which the first is named. "--print-scores csv" ends here,
  // as its value is taken only after "=".
  if (optind < argc) return bad_usage((std::string("unexpected argument ") + argv[optind]).c_str());
  return std::nullopt;
}

std::optional<int> parse_page_command_line(int argc, char** argv, command_line* out) {
  // Steps by whole pairs, so the value of an unknown name is never read as a name itself. A last
  // word without a partner is passed over: with argc 4, only argv[1] and argv[2] are read.
  for (int i = 1; i + 1 < argc; i += 2) {
    uint32_t seed = 0;
    if (std::strcmp(argv[i], "--seed") == 0) {
      if (!parse_seed(argv[i + 1], &seed)) {
        std::fprintf(stderr, "gulpniks: %s\n", bad_seed);
        return 2;
      }
      out->opts.seed = seed;
    } else if (std::strcmp(argv[i], "--grade") == 0) {
      long long grade = 0;
      if (!parse_number(argv[i + 1], grade_lowest, grade_highest, &grade)) {
        std::fprintf(stderr, "gulpniks: %s\n", bad_grade);
        return 2;
      }
      out->grade = static_cast<int8_t>(grade);
    } else if (std::strcmp(argv[i], "--script") == 0) {
      // Taken as it stands, even when empty: the page's program then plays a normal game instead
      // of a script.
      out->opts.script = argv[i + 1];
    }
  }
  return std::nullopt;
}
