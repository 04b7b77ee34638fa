// Command line: choose the window or the headless back end and run.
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

#include "display/palette.h"
#include "frontends/headless/headless_driver.h"
#include "frontends/shared/data_folder.h"
#include "frontends/window/window.h"
#include "session/script.h"

#ifndef ZOLMER_VERSION
#define ZOLMER_VERSION "0"
#endif

namespace {

constexpr std::string_view kUsage =
    "Usage: zolmer [options]\n"
    "       zolmer --headless --script FILE [--seed N] [--log PATH]\n"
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
    "                    (ZOLMER.REC; a recording already there is kept under a dated name)\n"
    "  --no-record       do not record the window session\n"
    "  --replay FILE     play a recording back in the window at --speed, then go on live,\n"
    "                    recording to a new file that begins with the replayed part\n"
    "  --resume [FILE]   catch up with a recording (default: the most recent one) at full\n"
    "                    speed, then go on live from where it stopped, appending to it\n"
    "  --headless        run without a window, from the script given by --script\n"
    "  --script FILE     the commands of a headless run\n"
    "  --verbose         report the seed and other details on stderr\n"
    "  --help            show this text\n"
    "  --version         show the version\n"
    "\n"
    "In the window, Pause or F9 stops and restarts the clock, F7 halves and F8 doubles\n"
    "the speed through the powers of two from 1/8 to 1024; the title shows the speed.\n"
    "A recording is a headless script: zolmer --headless --script ZOLMER.REC replays it.\n";

int Bad(const std::string& what) {
  std::cerr << "zolmer: " << what << "\n(see zolmer --help)\n";
  return 2;
}

// Help and version text; a closed or full output is an error, not a silent 0.
int Show(std::string_view text) {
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
  if (!path.empty() && path.front() != '/' && !ec) path = (here / path).string();
}

template <typename T>
bool ParseValue(std::string_view text, T& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file size limit a write then fails with EFBIG, which every writer
  // reports in its one line, instead of the signal ending the program unsaid.
  std::signal(SIGXFSZ, SIG_IGN);
  zolmer::WindowOptions window;
  bool headless = false;
  std::string script;
  std::string logPath = zolmer::kDefaultLogPath;
  std::uint64_t seed = 1;
  bool seedGiven = false;
  bool desktop = false;
  // Each value option once, with the value it was first given; the first
  // window-only option seen, which --headless refuses.
  std::map<std::string_view, std::string_view> given;
  std::string_view windowOnly;

  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--script" || arg == "--log" || arg == "--seed" || arg == "--scale" || arg == "--speed" ||
        arg == "--record" || arg == "--replay" || arg == "--palette") {
      const auto first = given.find(arg);
      if (first != given.end() && i + 1 < argc) {
        return Bad(std::string(arg) + " is given twice: '" + zolmer::QuoteScriptText(first->second) + "' and '" +
                   zolmer::QuoteScriptText(argv[i + 1]) + "'");
      }
      if (i + 1 < argc) given.emplace(arg, argv[i + 1]);
    }
    const bool session = arg == "--record" || arg == "--no-record" || arg == "--replay" || arg == "--resume";
    if ((arg == "--fullscreen" || arg == "--fill" || arg == "--scale" || arg == "--speed" || session) &&
        windowOnly.empty()) {
      windowOnly = arg;
    }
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
      if (!value(v) || v.empty()) return Bad("--record needs a file name");
      window.recordPath = std::string(v);
    } else if (arg == "--no-record") {
      window.noRecord = true;
    } else if (arg == "--replay") {
      if (!value(v) || v.empty()) return Bad("--replay needs a file name");
      window.replayPath = std::string(v);
    } else if (arg == "--resume") {
      window.resume = true;
      if (i + 1 < argc && argv[i + 1][0] != '-') window.resumePath = argv[++i];
    } else if (arg == "--palette") {
      if (!value(v) || !zolmer::IsPaletteName(v)) {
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
      if (!value(v) || !ParseValue(v, window.scale) || window.scale < 1 || window.scale > 8) {
        return Bad("--scale needs a whole number from 1 to 8");
      }
    } else if (arg == "--speed") {
      if (!value(v) || !ParseValue(v, window.speed) || !(window.speed >= 0.1 && window.speed <= 1000.0)) {
        return Bad("--speed needs a number from 0.1 to 1000");
      }
    } else {
      return Bad("unknown option '" + zolmer::QuoteScriptText(arg) + "'");
    }
  }

  if (window.noRecord && !window.recordPath.empty()) return Bad("--record and --no-record exclude each other");
  if (window.resume && !window.replayPath.empty()) return Bad("--replay and --resume exclude each other");
  if (window.resume && !window.recordPath.empty()) {
    return Bad("--resume goes on recording into the recording it resumes; --record cannot be given with it");
  }

  if (desktop) {
    for (std::string* path : {&script, &window.recordPath, &window.replayPath, &window.resumePath}) {
      FromStartingFolder(*path);
    }
    if (given.contains("--log")) FromStartingFolder(logPath);
    std::string err;
    const std::string folder = zolmer::DesktopDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), err);
    if (folder.empty() || !zolmer::EnterDataFolder(folder, err)) {
      std::cerr << "zolmer: " << err << '\n';
      return 1;
    }
  }

  if (headless) {
    if (!windowOnly.empty()) return Bad(std::string(windowOnly) + " is for the window; it cannot go with --headless");
    if (script.empty()) return Bad("--headless needs --script FILE");
    return zolmer::RunHeadless(script, seedGiven ? std::optional<std::uint64_t>(seed) : std::nullopt, logPath,
                               window.palette);
  }
  if (!script.empty()) return Bad("--script is for headless runs; add --headless");
  window.version = ZOLMER_VERSION;
  window.seed = seed;
  window.seedGiven = seedGiven;
  window.logPath = logPath;
  return zolmer::RunWindow(window);
}
