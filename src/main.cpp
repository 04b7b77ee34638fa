// Command line: choose the window or the headless back end and run.
//
// Built twice. `zolmer` links no SDL, so that a headless run loads none of its
// libraries; asked for a window, it checks the command line and then becomes
// the window program (zolmer-window, the same source with the window back end
// in the process) by exec, with the same arguments, process and working folder.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "display/palette.h"
#include "frontends/headless/headless_driver.h"
#include "frontends/headless/report_run.h"
#include "frontends/shared/data_folder.h"
#include "session/script.h"
#include "session/take_over.h"
#ifdef ZOLMER_WINDOW_IN_PROCESS
#include "frontends/window/window.h"
#else
#include "frontends/window/window_options.h"
#endif

#ifndef ZOLMER_VERSION
// Must be a string literal, because --version joins it to its text at compile time.
#define ZOLMER_VERSION "0"
#endif
// The shipped exercises, from the folder of the program.
#ifndef ZOLMER_EXERCISE_DIR
#define ZOLMER_EXERCISE_DIR "../share/zolmer/exercises"
#endif

namespace {

// The ranges and palette names given here are checked separately in main, so a change to one has
// to be made in both places.
constexpr std::string_view kUsage =
    "Usage: zolmer [options]\n"
    "       zolmer --headless --script FILE [--seed N] [--log PATH] [--record FILE]\n"
    "       zolmer --report RECORDING [-o FILE] [--csv FILE]\n"
    "\n"
    "Simulator of the electronic signal box of the station Zolmer.\n"
    "\n"
    "Options:\n"
    "  --scale N         window scale, 1 to 8 (default: the largest that fits the display;\n"
    "                    a scale that does not fit is made smaller)\n"
    "  --fill            let the picture fill the window in uneven rows and columns, instead\n"
    "                    of the largest whole multiple of 640 x 480 centred on black\n"
    "  --fullscreen      start full screen (Alt+Enter or F11 toggles)\n"
    "  --speed F         run the clock F times faster than real time, 0.1 to 1000 (default 1)\n"
    "  --mute            no sound\n"
    "  --palette NAME    show the screen in the colours NAME: original (default), deuteranopia,\n"
    "                    protanopia or tritanopia, for eyes that tell red from green or blue\n"
    "                    from yellow poorly; \"k\" still switches to their alternative values\n"
    "  --seed N          random seed (headless default 1; window default drawn at start)\n"
    "  --log PATH        write the event log to PATH instead of ZOLMER.LOG\n"
    "  --desktop         as started from the desktop menu: work in $XDG_DATA_HOME/zolmer/\n"
    "                    (default ~/.local/share/zolmer/), made if missing; otherwise the\n"
    "                    log goes to the working directory\n"
    "  --record FILE     record the window session to FILE instead of beside the log\n"
    "                    (ZOLMER.REC; a recording already there is kept under a dated name);\n"
    "                    with --headless, record the scripted run to FILE (an exercise)\n"
    "  --no-record       do not record the window session\n"
    "  --replay FILE     play a recording back in the window at --speed, then go on live,\n"
    "                    recording to a new file that begins with the replayed part\n"
    "  --until HH:MM[:SS]  with --replay: catch up unseen to that simulated time and go\n"
    "                    on live from there, recording to a new file that begins with\n"
    "                    the replayed part\n"
    "  --resume [FILE]   catch up with a recording (default: the most recent one) at full\n"
    "                    speed, then go on live from where it stopped, appending to it\n"
    "  --exercise NAME   start live from the end of an exercise: a file, or the name of\n"
    "                    one installed with the program (quiet-start, afternoon-rush,\n"
    "                    incident); recorded to a new file as a replay is\n"
    "  --headless        run without a window, from the script given by --script\n"
    "  --script FILE     the commands of a headless run\n"
    "  --report FILE     replay the recording FILE headless and write the shift report, one\n"
    "                    HTML page, to FILE with .html for its extension\n"
    "  -o FILE           write the report to FILE instead\n"
    "  --csv FILE        also write the report's movements to FILE as CSV\n"
    "  --verbose         report the seed and other details on stderr\n"
    "  --help            show this text\n"
    "  --version         show the version\n"
    "\n"
    "In the window, Pause or F9 stops and restarts the clock, F7 halves and F8 doubles\n"
    "the speed through the powers of two from 1/8 to 1024; the title shows the speed.\n"
    "Backspace rewinds a recorded session to the previous simulated minute, paused.\n"
    "A recording is a headless script: zolmer --headless --script ZOLMER.REC replays it.\n";

// The names of the exercises in the first of the folders that has any.
std::string ShippedExercises(const std::vector<std::filesystem::path>& folders) {
  for (const std::filesystem::path& folder : folders) {
    std::error_code ec;
    std::vector<std::string> names;
    // The error_code forms keep a missing or unreadable folder from throwing; it then yields no
    // names and the next folder is tried.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() == ".REC") names.push_back(it->path().stem().string());
    }
    if (names.empty()) continue;
    // A directory is read in no particular order; sorting keeps the message the same from run to
    // run.
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
  }
  return "none installed";
}

// Returns the exit status 2 for a wrong command line, so that main can return it directly;
// failures in carrying out a correct one give 1.
int Bad(const std::string& what) {
  std::cerr << "zolmer: " << what << "\n(see zolmer --help)\n";
  return 2;
}

// Help and version text; a closed or full output is an error, not a silent 0.
int Show(std::string_view text) {
  // The flush has to come before the test. Without it a full disk could show only at exit, after 0
  // had been returned.
  std::cout << text << std::flush;
  if (std::cout.good()) return 0;
  std::cerr << "zolmer: cannot write to the standard output\n";
  return 1;
}

// A name the user typed counts from the folder the program was started in,
// also after --desktop has moved into the data folder.
void FromStartingFolder(std::string& path) {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  // An empty path means the option was not given and must stay empty; an absolute one needs no
  // change. Started in /tmp/work, "day.REC" becomes "/tmp/work/day.REC". If the current folder
  // cannot be read, the path stays as typed.
  if (!path.empty() && path.front() != '/' && !ec) path = (here / path).string();
}

// The whole text has to be used up, so "12x" fails, as do an empty text, a leading blank or plus
// sign and a number too large for T. For an unsigned T a minus sign fails too. from_chars ignores
// the locale, so a decimal point is always a point.
template <typename T>
bool ParseValue(std::string_view text, T& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

#ifndef ZOLMER_WINDOW_IN_PROCESS
#ifndef ZOLMER_WINDOW_PLACE
// Relative to the folder of the running program, not to the working folder; the build may define
// another place.
#define ZOLMER_WINDOW_PLACE "../lib/zolmer/zolmer-window"
#endif
// Where the window program is installed, from the folder of this one; in the
// build tree it lies beside it.
constexpr const char* kWindowProgramPlaces[] = {ZOLMER_WINDOW_PLACE, "zolmer-window"};

// Returns only on failure, with the exit status for main; on success execv has replaced this
// process.
int StartWindowProgram(char** argv) {
  std::error_code ec;
  // This link names the running program itself, so the search depends neither on the working
  // folder nor on how the command was typed.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    std::cerr << "zolmer: cannot find the window program: /proc/self/exe: " << ec.message() << '\n';
    return 1;
  }
  std::string tried;
  for (const char* place : kWindowProgramPlaces) {
    // From /usr/bin the first place becomes /usr/lib/zolmer/zolmer-window; normalising removes the
    // ".." so that messages show a plain path.
    const std::string program = (self.parent_path() / place).lexically_normal().string();
    if (access(program.c_str(), X_OK) != 0) {
      // Keeps only the first place, the installed one, for the message below.
      if (tried.empty()) tried = program;
      continue;
    }
    // A program that is found but does not start ends the search with its own error; the next
    // place is not tried. errno must be read before another call can change it.
    execv(program.c_str(), argv);
    std::cerr << "zolmer: cannot start the window program " << program << ": " << std::generic_category().message(errno)
              << '\n';
    return 1;
  }
  std::cerr << "zolmer: the window program " << tried << " is missing; only --headless runs work without it\n";
  return 1;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  // Past a file size limit a write then fails with EFBIG, which every writer
  // reports in its one line, instead of the signal ending the program unsaid.
  std::signal(SIGXFSZ, SIG_IGN);
  // Also collects the recording path and the palette, which a headless run takes from here.
  zolmer::WindowOptions window;
  bool headless = false;
  std::string script;
  std::string logPath = zolmer::kDefaultLogPath;
  std::uint64_t seed = 1;
  // Keeps a typed "--seed 1" apart from the default 1, which the value alone cannot do.
  bool seedGiven = false;
  bool desktop = false;
  // Each value option once, with the value it was first given; the first
  // window-only option seen, which --headless refuses.
  std::map<std::string_view, std::string_view> given;
  std::string_view windowOnly;
  zolmer::ReportOptions report;

  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument and moves i past it, so the loop does not read it as an option.
    // Whatever stands there is taken, even if it begins with a dash. At the end of the line it
    // returns false and leaves out untouched.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string_view v;
    // Every option that must have a value belongs in this list, or giving it twice goes unnoticed
    // and the last value wins. --resume is absent because its file is optional.
    if (arg == "--script" || arg == "--log" || arg == "--seed" || arg == "--scale" || arg == "--speed" ||
        arg == "--record" || arg == "--replay" || arg == "--until" || arg == "--exercise" || arg == "--report" ||
        arg == "-o" || arg == "--csv" || arg == "--palette") {
      const auto first = given.find(arg);
      // A repeated option with nothing after it is let through here, so that its own branch
      // reports the missing value.
      if (first != given.end() && i + 1 < argc) {
        return Bad(std::string(arg) + " is given twice: '" + zolmer::QuoteScriptText(first->second) + "' and '" +
                   zolmer::QuoteScriptText(argv[i + 1]) + "'");
      }
      // The map keeps views, not copies; they point into argv, which lasts as long as main.
      if (i + 1 < argc) given.emplace(arg, argv[i + 1]);
    }
    const bool session =
        arg == "--no-record" || arg == "--replay" || arg == "--resume" || arg == "--until" || arg == "--exercise";
    // Only the first such option is kept, to be named in the message. --record and --palette do
    // not count, since a headless run uses both.
    if ((arg == "--fullscreen" || arg == "--fill" || arg == "--scale" || arg == "--speed" || session) &&
        windowOnly.empty()) {
      windowOnly = arg;
    }
    // Help and version act at once: options after them are not looked at, but a mistake before
    // them is reported instead.
    if (arg == "--help" || arg == "-h") {
      return Show(kUsage);
    } else if (arg == "--version") {
      return Show("zolmer " ZOLMER_VERSION "\n");
    } else if (arg == "--headless") {
      headless = true;
    } else if (arg == "--fullscreen") {
      window.fullscreen = true;
    } else if (arg == "--fill") {
      window.fill = true;
    } else if (arg == "--mute") {
      window.mute = true;
    } else if (arg == "--desktop") {
      desktop = true;
    } else if (arg == "--verbose") {
      window.verbose = true;
    } else if (arg == "--record") {
      // An empty name is refused because the checks after the loop take an empty string to mean
      // that the option was not given.
      if (!value(v) || v.empty()) return Bad("--record needs a file name");
      window.recordPath = std::string(v);
    } else if (arg == "--no-record") {
      window.noRecord = true;
    } else if (arg == "--replay") {
      if (!value(v) || v.empty()) return Bad("--replay needs a file name");
      window.replayPath = std::string(v);
    } else if (arg == "--until") {
      if (!value(v) || !zolmer::ParseSimulatedTime(std::string(v), window.until)) {
        return Bad("--until needs a simulated time as HH:MM or HH:MM:SS, such as 16:20");
      }
    } else if (arg == "--exercise") {
      if (!value(v) || v.empty()) return Bad("--exercise needs an exercise: a file or an installed name");
      window.exercisePath = std::string(v);
    } else if (arg == "--resume") {
      window.resume = true;
      // The file is optional, so the next argument is taken only if it does not begin with a dash:
      // "--resume --mute" leaves the path empty, and "--resume day.REC" uses the file. A file name
      // that begins with a dash has to be written with "./" in front.
      if (i + 1 < argc && argv[i + 1][0] != '-') window.resumePath = argv[++i];
    } else if (arg == "--report") {
      if (!value(v) || v.empty()) return Bad("--report needs a recording");
      report.recording = std::string(v);
    } else if (arg == "-o") {
      if (!value(v) || v.empty()) return Bad("-o needs a file name");
      report.output = std::string(v);
    } else if (arg == "--csv") {
      if (!value(v) || v.empty()) return Bad("--csv needs a file name");
      report.csv = std::string(v);
    } else if (arg == "--palette") {
      if (!value(v) || !zolmer::IsPaletteName(v)) {
        // A missing or empty value is not quoted back; only a wrong name is added to the message.
        return Bad("--palette needs one of original, deuteranopia, protanopia, tritanopia" +
                   (v.empty() ? std::string() : ", not '" + zolmer::QuoteScriptText(v) + "'"));
      }
      window.palette = std::string(v);
    } else if (arg == "--script") {
      if (!value(v)) return Bad("--script needs a file name");
      script = std::string(v);
    } else if (arg == "--log") {
      if (!value(v) || v.empty()) return Bad("--log needs a path");
      logPath = std::string(v);
    } else if (arg == "--seed") {
      if (!value(v) || !ParseValue(v, seed)) return Bad("--seed needs a whole number from 0 up");
      seedGiven = true;
    } else if (arg == "--scale") {
      // The parse is tested first, so the range is checked only on a number that was read; "2.5"
      // fails because the part after the 2 is left over.
      if (!value(v) || !ParseValue(v, window.scale) || window.scale < 1 || window.scale > 8) {
        return Bad("--scale needs a whole number from 1 to 8");
      }
    } else if (arg == "--speed") {
      // The range is written as a negated "inside" test so that "nan", which from_chars accepts,
      // is refused: each comparison with it is false. Testing for below 0.1 or above 1000 would
      // let it through.
      if (!value(v) || !ParseValue(v, window.speed) || !(window.speed >= 0.1 && window.speed <= 1000.0)) {
        return Bad("--speed needs a number from 0.1 to 1000");
      }
    } else {
      return Bad("unknown option '" + zolmer::QuoteScriptText(arg) + "'");
    }
  }

  // Combinations are judged only after the whole line has been read, so the order of the options
  // does not matter.
  if (window.noRecord && !window.recordPath.empty()) return Bad("--record and --no-record exclude each other");
  if (window.resume && !window.replayPath.empty()) return Bad("--replay and --resume exclude each other");
  // A time of 0 counts as given, so until has to be negative while the option is absent.
  if (window.until >= 0 && window.replayPath.empty()) return Bad("--until goes with --replay FILE");
  if (!window.exercisePath.empty() && (window.resume || !window.replayPath.empty())) {
    return Bad("--exercise cannot go with --replay or --resume");
  }
  if (window.resume && !window.recordPath.empty()) {
    return Bad("--resume goes on recording into the recording it resumes; --record cannot be given with it");
  }

  // A report needs no window, so it is finished here in both builds, before the point where a run
  // without --headless turns into the window program.
  if (!report.recording.empty()) {
    if (headless || !script.empty()) return Bad("--report replays its recording itself; it cannot go with --headless");
    if (!windowOnly.empty()) return Bad(std::string(windowOnly) + " is for the window; it cannot go with --report");
    // The log option is looked up in given because logPath has a default and cannot show whether
    // the user typed one.
    if (seedGiven || given.contains("--log") || desktop) {
      return Bad("--report takes the seed from its recording and writes no log; give it only -o and --csv");
    }
    report.version = ZOLMER_VERSION;
    return zolmer::RunReport(report);
  }
  if (!report.output.empty() || !report.csv.empty()) return Bad("-o and --csv go with --report RECORDING");

  // An exercise the program ships is named without its folder.
  if (!window.exercisePath.empty() && window.exercisePath.find('/') == std::string::npos &&
      !std::filesystem::exists(window.exercisePath)) {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Installed, or in the build tree the copy beside the programs.
    const std::string name = window.exercisePath + ".REC";
    // For "incident" and a program in /usr/bin the default folder gives
    // /usr/share/zolmer/exercises/incident.REC. A file of the typed name in the working folder has
    // already won over this search.
    const std::filesystem::path installed = (program.parent_path() / ZOLMER_EXERCISE_DIR / name).lexically_normal();
    const std::filesystem::path built = program.parent_path() / "exercises" / name;
    // The installed copy wins when both exist; the build tree is used only when there is no
    // installed one.
    const bool fromBuild = !std::filesystem::exists(installed) && std::filesystem::exists(built);
    if (!fromBuild && !std::filesystem::exists(installed)) {
      return Bad("there is no exercise '" + zolmer::QuoteScriptText(window.exercisePath) +
                 "'; the exercises are: " + ShippedExercises({installed.parent_path(), built.parent_path()}));
    }
    // The path found is used only by the build with the window in its process. The other build
    // hands on argv unchanged and the window program searches again, but an unknown name is
    // already reported here.
    window.exercisePath = fromBuild ? built : installed;
  }

#ifndef ZOLMER_WINDOW_IN_PROCESS
  // The window program reads the same command line again, so it also does
  // the --desktop work itself.
  if (!headless && script.empty()) return StartWindowProgram(argv);
#endif

  if (desktop) {
    // Has to happen before EnterDataFolder, since afterwards the current folder is no longer the
    // one the user typed the names in.
    for (std::string* path : {&script, &window.recordPath, &window.replayPath, &window.resumePath}) {
      FromStartingFolder(*path);
    }
    FromStartingFolder(window.exercisePath);
    // Only a typed log path is tied to the starting folder; the default name stays as it is, so
    // that the log lands in the data folder.
    if (given.contains("--log")) FromStartingFolder(logPath);
    std::string err;
    const std::string folder = zolmer::DesktopDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), err);
    // Both steps report through err, and a failure of either ends the program rather than letting
    // it write its files in the starting folder.
    if (folder.empty() || !zolmer::EnterDataFolder(folder, err)) {
      std::cerr << "zolmer: " << err << '\n';
      return 1;
    }
  }

  if (headless) {
    // Checked before the script, so "--headless --fullscreen" complains about --fullscreen and not
    // about the missing script.
    if (!windowOnly.empty()) return Bad(std::string(windowOnly) + " is for the window; it cannot go with --headless");
    if (script.empty()) return Bad("--headless needs --script FILE");
    // Without --seed an empty optional is passed instead of the default 1, so that RunHeadless can
    // tell the two apart.
    return zolmer::RunHeadless(script, seedGiven ? std::optional<std::uint64_t>(seed) : std::nullopt, logPath,
                               window.recordPath, ZOLMER_VERSION, window.palette);
  }
  // Reached only without --headless. A script alone is refused rather than taken as a wish for a
  // headless run.
  if (!script.empty()) return Bad("--script is for headless runs; add --headless");
#ifdef ZOLMER_WINDOW_IN_PROCESS
  // These values were kept outside the window options because the headless run needs them too;
  // they are copied in only once a window is certain.
  window.version = ZOLMER_VERSION;
  window.seed = seed;
  window.seedGiven = seedGiven;
  window.logPath = logPath;
  return zolmer::RunWindow(window);
#else
  return StartWindowProgram(argv);
#endif
}
