// The dependency rule of the source tree, read from the #include lines:
// platform <- model <- display, interlocking, trains, plan <- frame <- the
// drivers <- main.cpp. Among the four subsystems only the headers that offer
// drawing entry points (and the two route look-ups the plan makes) are shared.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum Layer { kPlatform, kModel, kSubsystem, kFrame, kDriver, kMain, kUnknown };

std::string Stem(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(0, dot);
}

// A driver runs the loop for one back end: the headless script runner, the
// window driver, and any later back end's file named *_driver.
bool IsDriver(const std::string& path) {
  const std::string stem = Stem(path);
  return stem == "platform/headless/script" || stem == "platform/sdl/window" ||
         (stem.starts_with("platform/") && stem.ends_with("_driver"));
}

std::string Folder(const std::string& path) {
  return path.substr(0, path.find('/'));
}

Layer LayerOf(const std::string& path) {
  if (path == "main.cpp") return kMain;
  if (IsDriver(path)) return kDriver;
  const std::string folder = Folder(path);
  if (folder == "platform") return kPlatform;
  // The built-in tables are data of the model.
  if (folder == "model" || folder == "data") return kModel;
  if (folder == "display" || folder == "interlocking" || folder == "trains" || folder == "plan") return kSubsystem;
  if (folder == "frame") return kFrame;
  return kUnknown;
}

// Headers one subsystem may take from another, and what they offer.
const std::map<std::string, std::string>& SharedSubsystemHeaders() {
  static const std::map<std::string, std::string> headers{
      {"display/glyphs.h", "drawing"},
      {"display/palette.h", "colours"},
      {"display/print.h", "PrintAt"},
      {"display/static_layout.h", "drawing"},
      {"display/switch_drawing.h", "DrawSwitch"},
      {"display/tabs.h", "ShowTab, DrawButton"},
      {"interlocking/prompt.h", "ShowPrompt, ClearPrompt, DrawRouteModeLabel"},
      {"trains/describer.h", "DrawTrainNumber, DrawSignal, DrawFramed"},
      {"plan/message_line.h", "ShowNotice"},
      {"plan/process_plan.h", "the plan tab ShowTab draws"},
      {"plan/info_tabs.h", "the information tabs ShowTab draws"},
      {"plan/communications.h", "the communications tab and its label"},
      // A plan line is carried out as a route request and checked against the route table.
      {"interlocking/route_request.h", "RequestPath"},
      {"interlocking/route_tables.h", "FindRoute"},
  };
  return headers;
}

// Why `file` may not include `header` (both relative to src/), or "".
std::string Violation(const std::string& file, const std::string& header) {
  const Layer from = LayerOf(file);
  const Layer to = LayerOf(header);
  if (from == kUnknown) return file + " lies in no layer";
  if (to == kUnknown) return header + " lies in no layer";
  if (to > from) return "a lower layer includes a higher one";
  if (file == "model/station.h" && Folder(header) == "platform" && header != "platform/clock.h") {
    return "the station data takes only the clock's units from the platform";
  }
  if (from == kSubsystem && to == kSubsystem && Folder(file) != Folder(header) &&
      !SharedSubsystemHeaders().contains(header)) {
    return "a subsystem reaches into another beyond its drawing entry points";
  }
  return "";
}

struct Include {
  std::string file;
  int line;
  std::string header;
  bool angled;
};

// Reads `#include <header>` or `#include "header"`, spaces allowed around the
// '#'; false for any other line.
bool ReadInclude(const std::string& text, std::string& header, bool& angled) {
  constexpr const char* kSpace = " \t\n\v\f\r";
  std::size_t pos = text.find_first_not_of(kSpace);
  if (pos == std::string::npos || text[pos] != '#') return false;
  pos = text.find_first_not_of(kSpace, pos + 1);
  if (pos == std::string::npos || text.compare(pos, 7, "include") != 0) return false;
  pos = text.find_first_not_of(kSpace, pos + 7);
  if (pos == std::string::npos || (text[pos] != '<' && text[pos] != '"')) return false;
  const std::size_t end = text.find_first_of(">\"", pos + 1);
  if (end == std::string::npos || end == pos + 1) return false;
  header = text.substr(pos + 1, end - pos - 1);
  angled = text[pos] == '<';
  return true;
}

std::vector<Include> IncludesOf(const fs::path& root) {
  std::vector<Include> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h" && ext != ".in") continue;
    const std::string file = fs::relative(entry.path(), root).generic_string();
    std::ifstream in(entry.path());
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::string header;
      bool angled = false;
      if (ReadInclude(text, header, angled)) found.push_back({file, line, header, angled});
    }
  }
  return found;
}

TEST(IncludeRule, TheRuleRefusesWhatItShould) {
  struct Case {
    const char* file;
    const char* header;
    bool allowed;
  };
  const Case cases[] = {
      {"model/station.h", "platform/clock.h", true},
      {"model/station.h", "platform/platform.h", false},
      {"model/sim.h", "platform/platform.h", true},
      {"model/event_log.cpp", "plan/message_line.h", false},
      {"platform/screen.cpp", "model/sim.h", false},
      {"platform/sdl/sdl_platform.h", "platform/sdl/window.h", false},
      {"platform/sdl/window.cpp", "frame/main_loop.h", true},
      {"platform/headless/script.cpp", "frame/main_loop.h", true},
      {"platform/web/web_driver.cpp", "frame/main_loop.h", true},
      {"platform/web/web_platform.cpp", "frame/main_loop.h", false},
      {"interlocking/blockings.cpp", "trains/describer.h", true},
      {"interlocking/blockings.cpp", "plan/edit_dialogs.h", false},
      {"plan/process_plan.cpp", "frame/dispatch.h", false},
      {"plan/edit_dialogs.cpp", "plan/process_plan.h", true},
      {"trains/sim_clock.cpp", "display/tabs.h", true},
      {"frame/dispatch.cpp", "frame/main_loop.h", true},
      {"frame/main_loop.cpp", "platform/headless/script.h", false},
      {"main.cpp", "platform/sdl/window.h", true},
      {"tools/x.cpp", "model/sim.h", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Violation(c.file, c.header).empty(), c.allowed) << c.file << " -> " << c.header;
  }
}

TEST(IncludeRule, TheSourceTreeKeepsIt) {
  const fs::path root = ZOLMER_SOURCE_DIR;
  const std::vector<Include> includes = IncludesOf(root);
  ASSERT_GT(includes.size(), 100u) << "no sources found under " << root;
  for (const Include& inc : includes) {
    const std::string where = inc.file + ":" + std::to_string(inc.line) + ": " + inc.header + ": ";
    if (inc.angled) {
      // Only the window back end knows SDL.
      if (inc.header.starts_with("SDL")) {
        EXPECT_TRUE(inc.file.starts_with("platform/sdl/")) << where << "SDL";
      }
      continue;
    }
    const std::string why = Violation(inc.file, inc.header);
    EXPECT_TRUE(why.empty()) << where << why;
  }
}

// The loop and the key dispatch call each other's files in one direction only.
TEST(IncludeRule, FrameHasNoCycle) {
  const fs::path root = ZOLMER_SOURCE_DIR;
  std::set<std::pair<std::string, std::string>> edges;
  for (const Include& inc : IncludesOf(root)) {
    if (Folder(inc.file) == "frame" && Folder(inc.header) == "frame" && Stem(inc.file) != Stem(inc.header)) {
      edges.insert({Stem(inc.file), Stem(inc.header)});
    }
  }
  for (const auto& [a, b] : edges) EXPECT_FALSE(edges.contains({b, a})) << a << " and " << b << " include each other";
}

}  // namespace
