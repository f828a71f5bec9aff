// The program's entry: reads the command line, picks the host and runs the game.
#include <fcntl.h>
#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "data_folder.h"
#include "halloffame/score_text.h"
#include "halloffame/scores.h"
#include "platform/headless/script.h"
#include "platform/hosts.h"
#include "platform/recorder.h"
#include "platform/replay_host.h"
#include "platform/save_layer.h"
#include "platform/score_save.h"
#include "platform/whole_write.h"
#include "platform/wiring.h"
#include "recording_file.h"
#include "same_file.h"
#include "settings_file.h"
#include "shell/shell.h"
#include "system_settings.h"
#ifdef _WIN32
#include "platform/windows/console.h"
#include "platform/windows/messages.h"
#include "platform/windows/scores_place.h"
#endif

static const char usage_text[] =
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
static bool parse_number(const char* text, long long lo, long long hi, long long* out) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// One line on what is wrong, and where to look.
// A replay writes no file: a script's shot could name any file, the score
// file too. Said once; the run does not fail for it.
static bool skip_shot(const std::string&, const uint8_t*) {
  static bool said = false;
  if (!said) std::fputs("gulpniks: shots are not written in a replay\n", stderr);
  said = true;
  return true;
}

// The settings file of a game in the window (settings_file.h).
static std::string settings_file;

// Prints the score file's tables as the game would show them: 0, or 1 when
// the file is there but cannot be read (said on standard error) or the
// output cannot be written.
static int print_score_file(const std::string& path, bool csv) {
  file_score_store scores(system_score_fs(), {path, true});  // read, never written
  plat_use_score_store(&scores);
  uint8_t probe[score_file_size];
  size_t size = 0;
  bool unusable = plat_load_scores(probe, sizeof probe, &size) == score_status::unusable;
  if (!unusable) load_scores();
  plat_use_score_store(nullptr);
  if (unusable) return 1;
  std::string text = csv ? scores_as_csv() : scores_as_text();
  if (!write_whole(1, text)) {
    std::fprintf(stderr, "gulpniks: cannot write the Hall of Fame: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

static int bad_usage(const char* what) {
  std::fprintf(stderr, "gulpniks: %s (try --help)\n", what);
  return 2;
}

// Passes a piece of the recording on to its file, which goes live once the
// window is open; a run that stops before then has recorded nothing.
static bool keep_recording(recording_file* file, const std::string& name, const std::string& text) {
  bool ok = true;
  if (!file->live() && plat_display_opened()) ok = file->go_live();
  if (ok && file->add(text)) return true;
  std::fprintf(stderr, "gulpniks: cannot write the recording %s: %s\n", name.c_str(),
               std::strerror(errno));
  return false;
}

// Standard input, output and error that the program was started without
// are opened on /dev/null, so that no file it opens later takes their
// place and receives the state lines or messages.
#ifndef _WIN32
static void keep_standard_files() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int null_fd = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null_fd >= 0 && null_fd != fd) {
      dup2(null_fd, fd);
      close(null_fd);
    }
  }
}
#endif

static int run_program(int argc, char** argv) {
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

  plat_options opts;
  bool data_folder = false;
  opterr = 0;
  int c;
  int index = -1;
  long long n;
  bool scores_given = false;
  std::optional<int8_t> grade;
  std::string print_scores;  // "", "text" or "csv"
  while ((c = getopt_long(argc, argv, ":h", longopts, &index)) != -1) {
    // A forgotten value would take the next option as the value instead
    // (--record --fullscreen): no value begins with "-" but "-" itself.
    // An option that takes a value always has one here (else c is ':').
    if (c != ':' && c != '?' && index >= 0 && longopts[index].has_arg == required_argument &&
        optarg[0] == '-' && optarg[1] != '\0') {
      std::string msg = std::string("missing value for --") + longopts[index].name + ": " + optarg +
                        " begins with \"-\"";
      return bad_usage(msg.c_str());
    }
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
        if (!parse_number(optarg, 0, 4294967295LL, &n))
          return bad_usage("--seed needs a number from 0 to 4294967295");
        opts.seed = static_cast<uint32_t>(n);
        break;
      case o_grade:
        if (!parse_number(optarg, grade_lowest, grade_highest, &n))
          return bad_usage("--grade needs a number from 3 to 8");
        grade = static_cast<int8_t>(n);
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
        scores_given = true;
        break;
      case o_no_focus_pause:
        opts.focus_pause = false;
        break;
      case o_data_folder:
        data_folder = true;
        break;
      case o_print_scores: {
        // Its value, if any, follows "=" in the word just read.
        const char* eq = std::strchr(argv[optind - 1], '=');
        print_scores = eq == nullptr ? "text" : eq + 1;
        if (print_scores != "text" && print_scores != "csv")
          return bad_usage("--print-scores is --print-scores or --print-scores=csv");
        break;
      }
      case 'h':
      case o_help:
        std::fputs(usage_text, stdout);
        return 0;
      case o_version:
        std::printf("gulpniks %s\n", GULP_VERSION);
        return 0;
      case ':': {
        std::string msg = "missing value for ";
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
  if (optind < argc) return bad_usage((std::string("unexpected argument ") + argv[optind]).c_str());
  if (!opts.script.empty() && !opts.headless) return bad_usage("--script needs --headless");
  if (opts.headless && (!opts.record.empty() || !opts.replay.empty()))
    return bad_usage("--record and --replay are for the window, not --headless");
  if (!opts.record.empty() && !opts.replay.empty())
    return bad_usage("--record and --replay do not go together");
  if (opts.headless && opts.script.empty()) return bad_usage("--headless needs --script");
  // Before anything is written, so that a closed pipe fails a write instead
  // of ending the program.
  plat_install_signal_handlers();

  // The class's Hall of Fame that the machine's administrator set up.
  if (!scores_given) {
    std::string configured = system_scores_setting();
    if (!configured.empty()) {
      opts.scores = configured;
      scores_given = true;
    }
  }
  // A replay shows someone's session: their Hall of Fame is not this
  // player's, and the score file is left exactly as it is.
  bool scores_read_only = !opts.replay.empty();
#ifdef _WIN32
  if (opts.headless) win_no_message_box();
  // A game in the window started from the desktop keeps its scores beside
  // the program, or in the data folder where that folder takes no file or
  // is a temporary one.
  if (!opts.headless && !scores_given && !data_folder) {
    bool in_temp = program_in_temp_folder();
    std::string beside = in_temp ? "" : scores_beside_program(!scores_read_only);
    if (beside.empty())
      data_folder = true;
    else
      opts.scores = beside;
    if (in_temp) win_say_unpack_first(data_folder_path());
  }
#else
  (void)scores_given;
#endif
  if (data_folder) {
    std::string why;
    if (!enter_data_folder(data_folder_path(), &why)) {
      std::fprintf(stderr, "gulpniks: cannot use the data folder: %s\n", why.c_str());
      return 1;
    }
  }
  // A run refused before it starts leaves no data folder it made.
  auto refused = [data_folder](int status) {
    if (data_folder) leave_new_data_folder();
    return status;
  };
  if (!print_scores.empty()) return print_score_file(opts.scores, print_scores == "csv");
  // A recording is written from its first line on: over the score file, it
  // would cut the Hall of Fame at once.
  if (!opts.record.empty() && same_file(opts.record, opts.scores))
    return refused(
        bad_usage("--record names the score file: the recording goes to a file of its own"));
  if (opts.seed) plat_set_seed(*opts.seed);
  if (grade) plat_set_grade(*grade);
  // A game in the window starts at the grade last chosen on this computer
  // and keeps the one chosen next; a script or a replay plays as it says.
  if (!opts.headless && opts.replay.empty()) {
    settings_file = settings_path_beside(opts.scores);
    plat_set_remembered_grade(read_settings_grade(settings_file));
    plat_set_grade_keeper([](int8_t chosen) { write_settings_grade(settings_file, chosen); });
  }
  std::unique_ptr<host> h;
  std::optional<uint32_t> script_seed;
  int64_t script_clock = 0;
  recording_file recording;
  bool record_failed = false;  // outlives the recording host, which sets it
  if (opts.headless) {
    h = make_headless_host(opts, {}, &script_seed);
  } else if (!opts.replay.empty()) {
    plat_options script_opts = opts;
    script_opts.script = opts.replay;
    headless_outputs outputs;
    outputs.clock = &script_clock;
    outputs.shot = skip_shot;
    std::unique_ptr<host> script = make_headless_host(script_opts, outputs, &script_seed);
    if (script) h = make_replay_host(std::move(script), make_sdl_host(opts), &script_clock);
  } else {
    h = make_sdl_host(opts);
  }
  if (!h) return refused(2);
  plat_set_script_seed(script_seed);
  if (!opts.record.empty()) {
    if (!recording.open(opts.record)) {
      std::fprintf(stderr, "gulpniks: cannot write the recording %s: %s\n", opts.record.c_str(),
                   std::strerror(errno));
      return 1;
    }
    // The clock's seed is fixed now, so that the recording can name it.
    plat_set_seed(plat_seed());
    h = make_recording_host(
        std::move(h), plat_seed(),
        [&recording, &opts, &record_failed](const std::string& text) {
          if (keep_recording(&recording, opts.record, text)) return true;
          record_failed = true;
          return false;
        },
        {}, true);
    if (record_failed) return 1;  // not even its first line: the session does not start
  }
  plat_use_host(h.get());
  file_score_store scores(system_score_fs(), {opts.scores, scores_read_only});
  plat_use_score_store(&scores);
  int status = gulp_main();
  int host_status = h->finish();
  if (!opts.record.empty() && plat_display_opened() && !recording.live() &&
      !keep_recording(&recording, opts.record, ""))
    host_status = 1;
  if (status == 0) status = host_status;
  plat_use_score_store(nullptr);
  plat_use_host(nullptr);
  return status;
}

int main(int argc, char** argv) {
#ifdef _WIN32
  win_prepare_standard_files();
  win_keep_messages();
  return win_tell_messages(run_program(argc, argv));
#else
  keep_standard_files();
  return run_program(argc, argv);
#endif
}
