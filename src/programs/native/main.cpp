// The program's entry: reads the command line, picks the host and runs the game.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "halloffame/score_text.h"
#include "halloffame/scores.h"
#include "hosts/desktop/sdl_host.h"
#include "hosts/headless/headless_host.h"
#include "hosts/script/recorder.h"
#include "hosts/script/replay_host.h"
#include "os/data_folder.h"
#include "os/signals.h"
#include "os/whole_write.h"
#include "platform/setup.h"
#include "programs/command_line.h"
#include "programs/run_program.h"
#include "recording_file.h"
#include "same_file.h"
#include "settings_file.h"
#include "stores/save_layer.h"
#include "stores/score_save.h"
#include "system_settings.h"
#ifdef _WIN32
#include "os/windows/console.h"
#include "os/windows/messages.h"
#include "stores/windows/scores_place.h"
#endif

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

// A replay writes no file: a script's shot could name any file, the score
// file too. Said once; the run does not fail for it.
static bool skip_shot(const std::string&, const uint8_t*) {
  static bool said = false;
  if (!said) std::fputs("gulpniks: shots are not written in a replay\n", stderr);
  said = true;
  return true;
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

// The combinations of options the program does not take: what is wrong,
// or nullptr.
static const char* bad_combination(const plat_options& opts) {
  if (!opts.script.empty() && !opts.headless) return "--script needs --headless";
  if (opts.headless && (!opts.record.empty() || !opts.replay.empty()))
    return "--record and --replay are for the window, not --headless";
  if (!opts.record.empty() && !opts.replay.empty())
    return "--record and --replay do not go together";
  if (opts.headless && opts.script.empty()) return "--headless needs --script";
  return nullptr;
}

// Enters the data folder when the command line (or on Windows, a program
// folder that takes no file) asks for it; *entered says whether it did.
// false, said, when it cannot.
static bool choose_folder(command_line* line, bool* entered) {
  bool data_folder = line->data_folder;
  *entered = false;
#ifdef _WIN32
  plat_options& opts = line->opts;
  // A game in the window started from the desktop keeps its scores beside
  // the program, or in the data folder where that folder takes no file or
  // is a temporary one.
  if (!opts.headless && !line->scores_given && !data_folder) {
    bool in_temp = program_in_temp_folder();
    std::string beside = in_temp ? "" : scores_beside_program(opts.replay.empty());
    if (beside.empty())
      data_folder = true;
    else
      opts.scores = beside;
    if (in_temp) win_say_unpack_first(data_folder_path());
  }
#endif
  if (!data_folder) return true;
  std::string why;
  if (enter_data_folder(data_folder_path(), &why)) return *entered = true;
  std::fprintf(stderr, "gulpniks: cannot use the data folder: %s\n", why.c_str());
  return false;
}

// The host the options ask for, with the script's seed handed on: the
// headless host, a replay in the window or the desktop host. nullptr (said)
// when it cannot be made. *script_clock, the replay's clock, outlives it.
static std::unique_ptr<host> make_host(const plat_options& opts, int64_t* script_clock) {
  std::unique_ptr<host> h;
  std::optional<uint32_t> script_seed;
  if (opts.headless) {
    h = make_headless_host(opts, {}, &script_seed);
  } else if (!opts.replay.empty()) {
    plat_options script_opts = opts;
    script_opts.script = opts.replay;
    headless_outputs outputs;
    outputs.clock = script_clock;
    outputs.shot = skip_shot;
    std::unique_ptr<host> script = make_headless_host(script_opts, outputs, &script_seed);
    if (script) h = make_replay_host(std::move(script), make_sdl_host(opts), script_clock);
  } else {
    h = make_sdl_host(opts);
  }
  if (h) plat_set_script_seed(script_seed);
  return h;
}

static int run(int argc, char** argv) {
  command_line line;
  if (std::optional<int> status = parse_command_line(argc, argv, &line)) return *status;
  const plat_options& opts = line.opts;
  if (const char* what = bad_combination(opts)) return bad_usage(what);
  // Before anything is written, so that a closed pipe fails a write instead
  // of ending the program.
  plat_install_signal_handlers();
  // The class's Hall of Fame that the machine's administrator set up.
  if (!line.scores_given) {
    std::string configured = system_scores_setting();
    if (!configured.empty()) {
      line.opts.scores = configured;
      line.scores_given = true;
    }
  }
  // A replay shows someone's session: their Hall of Fame is not this
  // player's, and the score file is left exactly as it is.
  bool scores_read_only = !opts.replay.empty();
#ifdef _WIN32
  if (opts.headless) win_no_message_box();
#endif
  bool data_folder = false;
  if (!choose_folder(&line, &data_folder)) return 1;
  // A run refused before it starts leaves no data folder it made.
  auto refused = [data_folder](int status) {
    if (data_folder) leave_new_data_folder();
    return status;
  };
  if (!line.print_scores.empty()) return print_score_file(opts.scores, line.print_scores == "csv");
  // A recording is written from its first line on: over the score file, it
  // would cut the Hall of Fame at once.
  if (!opts.record.empty() && same_file(opts.record, opts.scores))
    return refused(
        bad_usage("--record names the score file: the recording goes to a file of its own"));
  if (opts.seed) plat_set_seed(*opts.seed);
  if (line.grade) plat_set_grade(*line.grade);
  // A game in the window starts at the grade last chosen on this computer
  // and keeps the one chosen next; a script or a replay plays as it says.
  if (!opts.headless && opts.replay.empty()) {
    settings_file = settings_path_beside(opts.scores);
    plat_set_remembered_grade(read_settings_grade(settings_file));
    plat_set_grade_keeper([](int8_t chosen) { write_settings_grade(settings_file, chosen); });
  }
  int64_t script_clock = 0;
  recording_file recording;
  bool record_failed = false;  // outlives the recording host, which sets it
  std::unique_ptr<host> h = make_host(opts, &script_clock);
  if (!h) return refused(2);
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
  file_score_store scores(system_score_fs(), {opts.scores, scores_read_only, plat_close_asked_now});
  return run_program(*h, scores, [&recording, &opts] {
    // A recording whose window never opened has written nothing yet.
    return opts.record.empty() || !plat_display_opened() || recording.live() ||
           keep_recording(&recording, opts.record, "");
  });
}

int main(int argc, char** argv) {
#ifdef _WIN32
  win_prepare_standard_files();
  win_keep_messages();
  return win_tell_messages(run(argc, argv));
#else
  keep_standard_files();
  return run(argc, argv);
#endif
}
