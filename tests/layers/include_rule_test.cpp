// The dependency rule of the source tree, read from the #include lines, by
// folder: platform <- model <- display <- interlocking <- plan <- trains <-
// frame <- session <- report <- frontends <- main.cpp. Every subsystem draws through
// display/; above it a subsystem takes from a lower one only the few headers
// listed below. Among the front ends each back end takes only from shared/.
// The folders, with every include as an edge, form no cycle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The order of the values is the rule itself: Violation compares them as numbers, so a new layer
// must be inserted at its place in the chain. kUnknown comes last and has to be ruled out before
// any comparison.
enum Layer {
  kPlatform,
  kModel,
  kDisplay,
  kInterlocking,
  kPlan,
  kTrains,
  kFrame,
  kSession,
  kReport,
  kFrontends,
  kMain,
  kUnknown
};

// Cuts at the last dot, so frame/dispatch.cpp and frame/dispatch.h both give frame/dispatch and
// count as one unit in the frame test.
std::string Stem(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(0, dot);
}

// A path without a slash comes back whole, because find then gives npos: main.cpp yields main.cpp.
std::string Folder(const std::string& path) {
  return path.substr(0, path.find('/'));
}

// frontends/window/x.cpp -> window
std::string BackEnd(const std::string& path) {
  // For frontends/window/x.cpp the first slash is at 9, so start is 10; the next slash at 16
  // leaves 6 characters, window. A file directly under frontends/ has no second slash and yields
  // its file name.
  const std::size_t start = path.find('/') + 1;
  return path.substr(start, path.find('/', start) - start);
}

// Matches whole folder names, so a new folder under the source root lies in no layer until it is
// added here. A header named without its folder ends up as kUnknown too, which makes quoted
// includes spell out the path from the root.
Layer LayerOf(const std::string& path) {
  if (path == "main.cpp") return kMain;
  const std::string folder = Folder(path);
  if (folder == "platform") return kPlatform;
  // The built-in tables are data of the model.
  if (folder == "model" || folder == "data") return kModel;
  if (folder == "display") return kDisplay;
  if (folder == "interlocking") return kInterlocking;
  if (folder == "plan") return kPlan;
  if (folder == "trains") return kTrains;
  if (folder == "frame") return kFrame;
  if (folder == "session") return kSession;
  if (folder == "report") return kReport;
  if (folder == "frontends") return kFrontends;
  return kUnknown;
}

// Display is left out although it lies below these three, so they may include any of its headers.
bool IsSubsystem(Layer layer) {
  return layer == kInterlocking || layer == kPlan || layer == kTrains;
}

// Headers a subsystem may take from a lower one, and what they offer.
const std::map<std::string, std::string>& SharedSubsystemHeaders() {
  static const std::map<std::string, std::string> headers{
      // A plan line is carried out as a route request and checked against the route table.
      {"interlocking/route_request.h", "RequestPath"},
      {"interlocking/route_tables.h", "FindRoute"},
      // A train that enters by its plan line shows the plan again at once.
      {"plan/show_tab.h", "ShowTab"},
  };
  return headers;
}

// Why `file` may not include `header` (both relative to src/), or "".
std::string Violation(const std::string& file, const std::string& header) {
  const Layer from = LayerOf(file);
  const Layer to = LayerOf(header);
  if (from == kUnknown) return file + " lies in no layer";
  if (to == kUnknown) return header + " lies in no layer";
  // Equal layers pass here. The folders data and model share one layer, so only the folder graph
  // test would notice them including each other.
  if (to > from) return "a lower layer includes a higher one";
  // Binds this one header alone; model/sim.h may still include platform/platform.h.
  if (file == "model/station.h" && Folder(header) == "platform" && header != "platform/clock.h") {
    return "the station data takes only the clock's units from the platform";
  }
  // The shared folder is held to this as well: a file in it that includes a window header has back
  // end shared on one side and window on the other, and is refused.
  if (from == kFrontends && to == kFrontends && BackEnd(header) != "shared" && BackEnd(file) != BackEnd(header)) {
    return "a back end takes from another back end instead of from shared/";
  }
  // Only a subsystem as the including file is restricted, so frame/ and the layers above it may
  // include any subsystem header. An upward include never gets this far, since the layer
  // comparison has already refused it.
  if (IsSubsystem(from) && IsSubsystem(to) && from != to && !SharedSubsystemHeaders().contains(header)) {
    return "a subsystem reaches into a lower one beyond its shared headers";
  }
  return "";
}

// One include line as found: the file is relative to the scanned root, the line counts from 1, and
// the header is the text between the signs.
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
  // A line that starts with // stops here, so an include that is commented out that way is not
  // counted.
  if (pos == std::string::npos || text[pos] != '#') return false;
  pos = text.find_first_not_of(kSpace, pos + 1);
  if (pos == std::string::npos || text.compare(pos, 7, "include") != 0) return false;
  pos = text.find_first_not_of(kSpace, pos + 7);
  // Refuses a macro in place of the name, and also #include_next, where an underscore follows the
  // seven letters matched above.
  if (pos == std::string::npos || (text[pos] != '<' && text[pos] != '"')) return false;
  const std::size_t end = text.find_first_of(">\"", pos + 1);
  // A missing closing sign or an empty name is no include. The outputs are written only after this
  // check, so they stay untouched whenever the result is false.
  if (end == std::string::npos || end == pos + 1) return false;
  // In #include "a.h" the opening quote is at 9 and the closing one at 13, so 13 - 9 - 1 = 3
  // characters are taken.
  header = text.substr(pos + 1, end - pos - 1);
  angled = text[pos] == '<';
  return true;
}

// The directory walk has no fixed order, so callers must not rely on the order of files; lines
// within one file stay in sequence. A root that cannot be opened throws and fails the calling
// test.
std::vector<Include> IncludesOf(const fs::path& root) {
  std::vector<Include> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h" && ext != ".in") continue;
    // The generic form uses forward slashes on every platform, and the folder functions split on
    // those.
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

// Tries the rule on made-up pairs. Violation works on the path text alone, so the files named here
// need not exist, and the refusals are tested even while the real tree is in order.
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
      {"model/event_log.cpp", "display/message_line.h", false},
      {"platform/screen.cpp", "model/sim.h", false},
      {"platform/platform.cpp", "frontends/shared/pacing.h", false},
      {"frontends/window/sdl_platform.h", "frontends/window/window.h", true},
      {"frontends/window/window.cpp", "frame/main_loop.h", true},
      {"frontends/window/window.cpp", "session/recorder.h", true},
      {"frontends/window/window.cpp", "frontends/shared/pacing.h", true},
      {"frontends/window/window.cpp", "frontends/headless/headless_platform.h", false},
      {"frontends/web/web_driver.cpp", "frontends/window/key_map.h", false},
      {"session/script.cpp", "frame/main_loop.h", true},
      {"session/script.cpp", "frontends/headless/headless_platform.h", false},
      {"frame/main_loop.cpp", "session/script.h", false},
      {"interlocking/blockings.cpp", "display/describer.h", true},
      {"interlocking/blockings.cpp", "plan/edit_dialogs.h", false},
      {"interlocking/blockings.cpp", "plan/show_tab.h", false},
      {"display/static_layout.cpp", "interlocking/prompt.h", false},
      {"display/tabs.cpp", "plan/process_plan.h", false},
      {"display/describer.cpp", "trains/train_movement.h", false},
      {"plan/process_plan.cpp", "frame/dispatch.h", false},
      {"plan/edit_dialogs.cpp", "plan/process_plan.h", true},
      {"plan/edit_dialogs.cpp", "interlocking/route_tables.h", true},
      {"plan/edit_dialogs.cpp", "interlocking/signals.h", false},
      {"plan/process_plan.cpp", "trains/train_movement.h", false},
      {"trains/train_movement.cpp", "plan/show_tab.h", true},
      {"trains/train_movement.cpp", "plan/process_plan.h", false},
      {"trains/train_movement.cpp", "display/tabs.h", true},
      {"frame/sim_clock.cpp", "plan/show_tab.h", true},
      {"frame/dispatch.cpp", "frame/main_loop.h", true},
      {"main.cpp", "frontends/window/window.h", true},
      {"tools/x.cpp", "model/sim.h", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Violation(c.file, c.header).empty(), c.allowed) << c.file << " -> " << c.header;
  }
}

TEST(IncludeRule, TheSourceTreeKeepsIt) {
  const fs::path root = ZOLMER_SOURCE_DIR;
  const std::vector<Include> includes = IncludesOf(root);
  // Without this floor a wrong root or a filter that matches nothing would leave the loop empty
  // and the test would pass.
  ASSERT_GT(includes.size(), 100u) << "no sources found under " << root;
  for (const Include& inc : includes) {
    const std::string where = inc.file + ":" + std::to_string(inc.line) + ": " + inc.header + ": ";
    if (inc.angled) {
      // Only the window back end knows SDL.
      if (inc.header.starts_with("SDL")) {
        EXPECT_TRUE(inc.file.starts_with("frontends/window/")) << where << "SDL";
      }
      // Other angled headers are not paths in the source tree, so the layer rule does not apply to
      // them.
      continue;
    }
    const std::string why = Violation(inc.file, inc.header);
    // An expectation rather than an assertion, so one run lists every offending include.
    EXPECT_TRUE(why.empty()) << where << why;
  }
}

// The loop and the key dispatch call each other's files in one direction only.
TEST(IncludeRule, FrameHasNoCycle) {
  const fs::path root = ZOLMER_SOURCE_DIR;
  std::set<std::pair<std::string, std::string>> edges;
  for (const Include& inc : IncludesOf(root)) {
    // Equal stems are skipped because a source file including its own header is no link between
    // two units.
    if (Folder(inc.file) == "frame" && Folder(inc.header) == "frame" && Stem(inc.file) != Stem(inc.header)) {
      edges.insert({Stem(inc.file), Stem(inc.header)});
    }
  }
  // Looks for the direct reverse of each edge; an offending pair is reported twice, once from
  // either side.
  for (const auto& [a, b] : edges) EXPECT_FALSE(edges.contains({b, a})) << a << " and " << b << " include each other";
}

// folder/x.cpp -> folder, frontends/window/x.cpp -> frontends/window, main.cpp -> "".
std::string Directory(const std::string& path) {
  // Splits at the last slash, unlike Folder, so that each back end becomes a node of its own in
  // the graph.
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

using Graph = std::map<std::string, std::set<std::string>>;

// Every folder that `from` reaches by one or more includes.
std::set<std::string> Reach(const Graph& graph, const std::string& from) {
  // The starting folder is not put in here, so it appears in the result only when some path leads
  // back to it.
  std::set<std::string> seen;
  std::vector<std::string> open{from};
  while (!open.empty()) {
    const std::string at = open.back();
    open.pop_back();
    const auto edges = graph.find(at);
    // A folder that includes nothing from another has no entry in the graph and simply ends the
    // path.
    if (edges == graph.end()) continue;
    for (const std::string& to : edges->second) {
      // Only a folder seen for the first time is queued, which ends the search when the graph has
      // a loop.
      if (seen.insert(to).second) open.push_back(to);
    }
  }
  return seen;
}

// Pairs of folders that reach each other, each pair once.
std::vector<std::pair<std::string, std::string>> Cycles(const Graph& graph) {
  std::map<std::string, std::set<std::string>> reach;
  for (const auto& [folder, edges] : graph) reach[folder] = Reach(graph, folder);
  std::vector<std::pair<std::string, std::string>> found;
  for (const auto& [a, reached] : reach) {
    for (const std::string& b : reached) {
      // The comparison a < b drops self-pairs and the mirrored half. The contains check keeps
      // reach[b] from adding an empty entry to the map being walked.
      if (a < b && reach.contains(b) && reach[b].contains(a)) found.emplace_back(a, b);
    }
  }
  return found;
}

TEST(FolderGraph, CyclesAreFoundThroughAnyNumberOfFolders) {
  const Graph chain{{"a", {"b"}}, {"b", {"c"}}, {"c", {}}};
  EXPECT_TRUE(Cycles(chain).empty());
  // Folder d reaches the loop but nothing reaches d, so it belongs to no pair. The expected list
  // is sorted because the maps and sets are.
  const Graph loop{{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}};
  const std::vector<std::pair<std::string, std::string>> expected{{"a", "b"}, {"a", "c"}, {"b", "c"}};
  EXPECT_EQ(Cycles(loop), expected);
}

TEST(FolderGraph, TheFoldersOfTheSourceTreeFormNoCycle) {
  Graph graph;
  for (const Include& inc : IncludesOf(ZOLMER_SOURCE_DIR)) {
    if (inc.angled) continue;
    const std::string from = Directory(inc.file);
    const std::string to = Directory(inc.header);
    if (from != to) graph[from].insert(to);
  }
  // The entry exists only if some display file includes from another folder, so an empty scan
  // fails here instead of passing as free of cycles.
  ASSERT_TRUE(graph.contains("display")) << "no includes found";
  for (const auto& [a, b] : Cycles(graph)) {
    ADD_FAILURE() << a << "/ and " << b << "/ reach each other through their includes";
  }
}

}  // namespace
