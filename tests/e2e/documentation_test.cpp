// The manual page and the manual keep up with the program: every option that
// --help lists is described in both, every key README lists is in both, and
// what they quote of the program (boxes, clocks, refusals, log kinds,
// --verbose reports) is what it does.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "interlocking/route_tables.h"
#include "support/shell.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

std::string HelpText() {
  const testing::Outcome run = testing::Shell("'" ZOLMER_BINARY "' --help");
  EXPECT_EQ(run.status, 0) << run.output;
  return run.output;
}

std::set<std::string> Options(const std::string& help) {
  std::set<std::string> options;
  // Only a name that follows exactly two blanks at the start of a line counts, so options
  // mentioned inside a description are not taken. A line "  --seed N" gives "--seed".
  const std::regex option("^  (--[a-z-]+)", std::regex::multiline);
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it) {
    options.insert((*it)[1]);
  }
  return options;
}

namespace fs = std::filesystem;

const std::string kDocs = ZOLMER_TEST_DATA "/../docs";

// roff writes a minus of an option as \-.
std::string ManualPage() {
  // The raw pattern matches one backslash and a minus, so "\-\-help" becomes "--help". Without
  // this, a search for an option by its typed name would miss it.
  return std::regex_replace(testing::ReadFile(kDocs + "/zolmer.6"), std::regex(R"(\\-)"), "-");
}

std::string Manual() {
  return testing::ReadFile(kDocs + "/manual.md");
}

// From the first line that starts with `from` up to the next that starts with `to`.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  // The newline in the search ties the match to the start of a line, which also means a heading on
  // the very first line of the text is not found. An absent start gives an empty string, an absent
  // end gives the rest of the text. With "## " as the end, "### " headings stay inside the part.
  const std::size_t start = text.find("\n" + from);
  if (start == std::string::npos) return {};
  const std::size_t end = text.find("\n" + to, start + 1);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Runs a headless script in a folder of its own; returns the log.
std::string RunHeadless(const std::string& script, const std::string& extra = "") {
  const fs::path dir = testing::TempPath("docs");
  fs::create_directories(dir);
  {
    // The script must be closed before the program starts, or its text could still be in the
    // buffer when the program reads it.
    std::FILE* f = std::fopen((dir / "s.script").c_str(), "w");
    std::fputs(script.c_str(), f);
    std::fclose(f);
  }
  const testing::Outcome run =
      testing::Shell("cd '" + dir.string() + "' && '" ZOLMER_BINARY "' --headless --script s.script --log s.log");
  EXPECT_EQ(run.status, 0) << run.output << script;
  std::string log = testing::ReadFile((dir / "s.log").string());
  // The name in extra is a file that the script itself writes in this folder. It is appended to
  // the log, and has to be read before the folder is removed.
  if (!extra.empty()) log += testing::ReadFile((dir / extra).string());
  fs::remove_all(dir);
  return log;
}

TEST(Documentation, EveryOptionIsInTheManualPageAndTheManual) {
  const std::set<std::string> options = Options(HelpText());
  // An empty set would let the loop below pass without checking anything, so a minimum count
  // guards the pattern that reads the help.
  ASSERT_GE(options.size(), 10U) << "the option list of --help was not understood";
  const std::string page = ManualPage();
  const std::string manual = Manual();
  ASSERT_FALSE(page.empty());
  ASSERT_FALSE(manual.empty());
  for (const std::string& o : options) {
    EXPECT_NE(page.find(o), std::string::npos) << o << " is not in docs/zolmer.6";
    EXPECT_NE(manual.find(o), std::string::npos) << o << " is not in docs/manual.md";
  }
}

// The keys in bold in README's list of the signal box's keys.
std::set<std::string> ReadmeKeys() {
  const std::string readme = testing::ReadFile(ZOLMER_TEST_DATA "/../README.md");
  const std::string list = Between(readme, "## Working the signal box", "## ");
  std::set<std::string> keys;
  // Takes the text between two pairs of asterisks, so "**F1**" gives "F1".
  const std::regex bold(R"(\*\*([^*]+)\*\*)");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), bold); it != std::sregex_iterator(); ++it) {
    keys.insert((*it)[1]);
  }
  return keys;
}

TEST(Documentation, EveryKeyOfTheReadmeIsInTheManualPageAndTheManual) {
  const std::set<std::string> keys = ReadmeKeys();
  ASSERT_GE(keys.size(), 15U) << "README's key list was not understood";
  // The words set in bold in the page's KEYS section: .B and .BR lines, by
  // their quoted or blank-separated arguments.
  std::set<std::string> pageKeys;
  // The regex iterators point into the string they search, so the section needs a variable that
  // outlives the loop. The same holds for args, table and cell below.
  const std::string section = Between(ManualPage(), ".SH KEYS", ".SH ");
  const std::regex line(R"(^\.BR? (.*)$)", std::regex::multiline);
  // A quoted argument is tried first, so "Page Up" in quotes stays one key, and group 1 tells
  // which form matched. All arguments of a .BR line are taken, also those not set in bold. That
  // does no harm to the check, which only looks up README's keys in the set.
  const std::regex word(R"x("([^"]*)"|(\S+))x");
  for (auto l = std::sregex_iterator(section.begin(), section.end(), line); l != std::sregex_iterator(); ++l) {
    const std::string args = (*l)[1];
    for (auto w = std::sregex_iterator(args.begin(), args.end(), word); w != std::sregex_iterator(); ++w) {
      pageKeys.insert((*w)[1].matched ? (*w)[1].str() : (*w)[2].str());
    }
  }
  // The first column of the manual's table of all keys.
  std::set<std::string> manualKeys;
  const std::string table = Between(Manual(), "## All keys", "## ");
  const std::regex row(R"(^\| ([^|]+) \|)", std::regex::multiline);
  for (auto r = std::sregex_iterator(table.begin(), table.end(), row); r != std::sregex_iterator(); ++r) {
    // One cell may name several keys: "F1, F2" is split at the comma, and trimming the blanks
    // leaves "F1" and "F2".
    const std::string cell = (*r)[1];
    const std::regex item(R"([^,]+)");
    for (auto k = std::sregex_iterator(cell.begin(), cell.end(), item); k != std::sregex_iterator(); ++k) {
      manualKeys.insert(std::regex_replace(k->str(), std::regex(R"(^ +| +$)"), ""));
    }
  }
  for (const std::string& key : keys) {
    EXPECT_TRUE(pageKeys.contains(key)) << key << " is not in the KEYS of docs/zolmer.6";
    EXPECT_TRUE(manualKeys.contains(key)) << key << " is not in the table of all keys of docs/manual.md";
  }
}

TEST(Documentation, TheManualPageExampleSetsTheRouteItNames) {
  const std::string page = ManualPage();
  const std::size_t start = page.find("<<END\n");
  const std::size_t end = page.find("\nEND\n", start);
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  // The 6 skips "<<END" and its newline, and the length runs up to and including the newline
  // before END. With start 100 and end 150 the script is the 45 characters from 106 to 150, so its
  // last line is still terminated. Both positions must have been checked first.
  const std::string log = RunHeadless(page.substr(start + 6, end - start - 5));
  std::smatch set;
  // Log lines end in a carriage return, which \S does not match, so the second name stops just
  // before it.
  ASSERT_TRUE(std::regex_search(log, set, std::regex("RIJWEG : ingesteld van (\\S+) naar (\\S+)\r"))) << log;
  // The sentence is built from what the program really set, not from the script. The page is
  // searched here with its line breaks intact, so the sentence has to stand on one line there.
  const std::string named = "Set a route from box \"" + set[1].str() + "\" to box \"" + set[2].str() + "\"";
  EXPECT_NE(page.find(named), std::string::npos) << "docs/zolmer.6 does not say: " << named;
}

TEST(Documentation, TheManualPageGivesBothClocksAsTheyStart) {
  // The result holds the log followed by the dump, and both clocks are picked out of that by name.
  const std::string dump = RunHeadless("dump d.json\n", "d.json");
  std::smatch clock, simTime;
  ASSERT_TRUE(std::regex_search(dump, clock, std::regex(R"("Clock": *([0-9]+))"))) << dump.substr(0, 200);
  ASSERT_TRUE(std::regex_search(dump, simTime, std::regex(R"("SimTime": *([0-9]+))")));
  const long long ms = std::stoll(clock[1]);
  const int hhmm = std::stoi(simTime[1]);
  char platform[64], simulated[64];
  // Clock is in milliseconds: 54061005 would be written as 15:01:01.005.
  std::snprintf(platform, sizeof platform, "starts at %02lld:%02lld:%02lld.%03lld (%lld ms)", ms / 3600000,
                ms / 60000 % 60, ms / 1000 % 60, ms % 1000, ms);
  // SimTime holds hours and minutes as one decimal number, so 1520 is 15:20.
  std::snprintf(simulated, sizeof simulated, "simulated time on the screen starts at %02d:%02d", hhmm / 100,
                hhmm % 100);
  // Line breaks and runs of blanks become one blank, so a phrase is found wherever the page's
  // source wraps it.
  const std::string page = std::regex_replace(ManualPage(), std::regex(R"(\s+)"), " ");
  EXPECT_NE(page.find(platform), std::string::npos) << "docs/zolmer.6 does not say: " << platform;
  EXPECT_NE(page.find(simulated), std::string::npos) << "docs/zolmer.6 does not say: " << simulated;
}

TEST(Documentation, TheManualExplainsEveryKindOfLogLine) {
  // The kinds as the program writes them, from the regression scenarios' logs.
  std::set<std::string> kinds;
  // A kind is exactly the eight characters after the time, blanks and punctuation included:
  // "15:09:00; RIJWEG : ingesteld" gives "RIJWEG :". The manual must quote it with that same
  // padding.
  const std::regex kind(R"(^\d\d:\d\d:\d\d; (.{8}) )", std::regex::multiline);
  for (const auto& entry : fs::directory_iterator(ZOLMER_TEST_DATA "/scenarios")) {
    if (entry.path().extension() != ".log") continue;
    const std::string log = testing::ReadFile(entry.path().string());
    for (auto it = std::sregex_iterator(log.begin(), log.end(), kind); it != std::sregex_iterator(); ++it) {
      kinds.insert((*it)[1]);
    }
  }
  // The count is exact, so a new kind in the scenario logs stops the test just as a lost one does.
  ASSERT_EQ(kinds.size(), 6U) << "the scenarios no longer show all six kinds of log line";
  const std::string manual = Manual();
  for (const std::string& k : kinds) {
    EXPECT_NE(manual.find("| \"" + k + "\" |"), std::string::npos) << k << " is not explained in docs/manual.md";
  }
}

// Returns a list because a name may belong to more than one section. Numbering starts at 1.
std::vector<int> SectionsNamed(const Station& st, const std::string& name) {
  std::vector<int> sections;
  for (int s = 1; s <= kSectionCount; ++s) {
    if (st.SectionName[s] == name) sections.push_back(s);
  }
  return sections;
}

bool RouteHasSwitch(const Station& st, const std::vector<RouteGroup>& groups, const std::string& name, bool flank) {
  for (const RouteGroup& g : groups) {
    // Groups with code 2 count only when a flank switch is asked for.
    if ((flank || g.code != 2) && st.SwitchName[g.number] == name) return true;
  }
  return false;
}

TEST(Documentation, TheRefusalsTheManualQuotesAreTrueOfTheRouteTable) {
  testing::TestSim t;
  const Station& st = t.st();
  const std::string manual = Manual();
  int checked = 0;
  const std::regex missing(R"(Rijweg van spoor (\S+) naar spoor (\S+) bestaat niet!)");
  for (auto it = std::sregex_iterator(manual.begin(), manual.end(), missing); it != std::sregex_iterator(); ++it) {
    const std::vector<int> from = SectionsNamed(st, (*it)[1]), to = SectionsNamed(st, (*it)[2]);
    ASSERT_FALSE(from.empty() || to.empty()) << it->str();
    // A refusal is true only if no pair of sections with these names has a route or a path, so
    // every pair is tried.
    for (int f : from) {
      for (int d : to) {
        EXPECT_EQ(FindRoute(f, d), nullptr) << it->str() << ": sections " << f << " and " << d << " have a route";
        EXPECT_EQ(FindTrainPath(f, d), nullptr) << it->str() << ": sections " << f << " and " << d << " have a path";
      }
    }
    ++checked;
  }
  // The optional "eis" before "wissel" is group 3 and selects the flank groups instead of the
  // switch groups. The \s+ lets the quoted message wrap in the manual.
  const std::regex conflict(R"(Rijweg van (\S+) naar (\S+) kan niet\.\s+Conflict\s+bij\s+(eis)?wissel\s+(\w+))");
  for (auto it = std::sregex_iterator(manual.begin(), manual.end(), conflict); it != std::sregex_iterator(); ++it) {
    const bool flank = (*it)[3].matched;
    bool found = false;
    for (int f : SectionsNamed(st, (*it)[1])) {
      for (int d : SectionsNamed(st, (*it)[2])) {
        const RouteRow* row = FindRoute(f, d);
        // Unlike above, one fitting pair is enough: the message is possible as soon as some route
        // between these names has the switch.
        if (row != nullptr && RouteHasSwitch(st, flank ? row->flankGroups : row->switchGroups, (*it)[4], flank)) {
          found = true;
        }
      }
    }
    EXPECT_TRUE(found) << it->str() << ": no such route has that " << (flank ? "flank " : "") << "switch";
    ++checked;
  }
  // Both loops do nothing when their pattern matches nothing, so the total shows that the quotes
  // were still recognised.
  EXPECT_GE(checked, 3) << "the manual's refusal examples were not found";
}

TEST(Documentation, TheManualShowsEveryPicture) {
  const std::string manual = Manual();
  for (const auto& entry : fs::directory_iterator(kDocs + "/pictures")) {
    if (entry.path().extension() != ".png") continue;
    // Looks for the tail of a Markdown image link, which leaves the caption free.
    const std::string shown = "](pictures/" + entry.path().filename().string() + ")";
    EXPECT_NE(manual.find(shown), std::string::npos) << entry.path().filename() << " is not shown in the manual";
  }
}

// What --verbose reports: the words the manual page uses for it, and a piece
// of what the window prints.
struct VerboseReport {
  const char* words;
  const char* printed;
};
// The second text is a piece of C++ source, not of output, hence the escaped quotes and the
// doubled backslash. Changing a format string in the window means changing it here too.
constexpr VerboseReport kVerboseReports[] = {
    {"the seed", "\"seed %llu\\n\""},
    {"a missing sound device", "\"no sound device, running silent"},
    {"where an earlier recording was kept", "recording is kept as %s\\n\""},
    {"how long a replay or a resume took to catch up", "\"replayed %s in %.3f s\\n\""},
    {"how well the clock keeps pace", "\"pacing: clock "},
    {"when each key was taken", "\"key taken at %.3f ms\\n\""},
    {"when each answer to a question reached the screen", "\"answer presented at %.3f ms\\n\""},
};

TEST(Documentation, TheManualPagePromisesOnlyWhatVerbosePrints) {
  std::string window;
  for (const auto& entry : fs::directory_iterator(ZOLMER_SOURCE_DIR "/frontends/window")) {
    if (entry.path().extension() == ".cpp") window += testing::ReadFile(entry.path().string());
  }
  const std::string page = std::regex_replace(ManualPage(), std::regex(R"(\s+)"), " ");
  std::smatch entry;
  // The pattern depends on the collapsed blanks, since a dot does not match a line break. It takes
  // the shortest text up to a full stop followed by the next .TP.
  ASSERT_TRUE(std::regex_search(page, entry, std::regex(R"(\.TP \.B --verbose (.*?)\. \.TP)")));
  // The paragraph lists its reports after a colon, separated by commas and "and".
  std::string list = entry[1].str();
  const std::size_t colon = list.find(':');
  ASSERT_NE(colon, std::string::npos) << "the --verbose paragraph lists nothing after a colon: " << list;
  // "the seed, a and b" becomes "the seed, a, b", so one split at commas yields each report. The
  // words in the table are searched in this rewritten list, so they cannot contain a comma or "
  // and ".
  list = std::regex_replace(list.substr(colon + 1), std::regex(" and "), ", ");
  const std::regex item(R"( *([^,]+))");
  int items = 0;
  for (auto it = std::sregex_iterator(list.begin(), list.end(), item); it != std::sregex_iterator(); ++it, ++items) {
    bool known = false;
    // An item may say more than the table's words, as long as it contains them.
    for (const VerboseReport& r : kVerboseReports) known = known || (*it)[1].str().find(r.words) != std::string::npos;
    EXPECT_TRUE(known) << "--verbose does not report " << (*it)[1];
  }
  EXPECT_GE(items, 3);
  // The other direction: each report in the table must still be in the window's source and be
  // named by the page.
  for (const VerboseReport& r : kVerboseReports) {
    EXPECT_NE(window.find(r.printed), std::string::npos) << "the window no longer prints " << r.printed;
    EXPECT_NE(list.find(r.words), std::string::npos) << "docs/zolmer.6 does not say --verbose reports " << r.words;
  }
}

}  // namespace
}  // namespace zolmer
