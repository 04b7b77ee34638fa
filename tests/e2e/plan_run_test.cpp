// A quarter of an hour worked from the process plan alone: every line of
// 15:00 to 15:15 whose train is there is activated and carried out with the
// mouse, and the trains arrive and depart as the plan says.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/test_sim.h"

namespace zolmer {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

// The numbers of one array of the dump, found after `after`.
std::vector<long> DumpArray(const std::string& dump, const std::string& name, std::size_t after = 0) {
  std::vector<long> values;
  const std::size_t at = dump.find("\"" + name + "\": [", after);
  if (at == std::string::npos) return values;
  const std::size_t open = dump.find('[', at);
  const std::size_t close = dump.find(']', open);
  std::string body = dump.substr(open + 1, close - open - 1);
  std::size_t pos = 0;
  while (pos < body.size()) {
    std::size_t used = 0;
    values.push_back(std::stol(body.substr(pos), &used));
    pos += used;
    while (pos < body.size() && (body[pos] == ',' || body[pos] == ' ')) ++pos;
  }
  return values;
}

// The stamp "hh:mm:ss" of the first log line matching the pattern, "" if none.
std::string StampOf(const std::string& log, const std::string& pattern) {
  std::smatch match;
  if (!std::regex_search(log, match, std::regex("(\\d\\d:\\d\\d:\\d\\d); " + pattern))) return "";
  return match[1];
}

TEST(PlanRun, AQuarterOfAnHourFromThePlan) {
  const fs::path dir(testing::TempPath("plan_run"));
  fs::create_directories(dir);
  const std::string script = testing::ScenarioScript("plan_quarter_hour");
  ASSERT_FALSE(script.empty());
  std::ofstream(dir / "s.txt") << script;
  const std::string command = "cd '" + dir.string() + "' && '" ZOLMER_BINARY "' --headless --script s.txt 2>&1";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw;
  const std::string log = ReadFile((dir / "ZOLMER.LOG").string());
  const std::string dump = ReadFile((dir / "end.json").string());
  fs::remove_all(dir);

  // Every line was carried out, in this order, and nothing was refused.
  const char* const executed[] = {
      "trein 19849 van C naar 7", "trein 146 van E naar 9",   "trein 146 van 9 naar D",   "trein 3349 van C naar 6b",
      "trein 50602 van E naar 9", "trein 19849 van 7 naar F", "trein 7750 van E naar 8",  "trein 50602 van 9 naar D",
      "trein 6255 van 4 naar B",  "trein 19852 van E naar 7", "trein 3648 van A naar 3b", "trein 19852 van 7 naar D",
      "trein 3648 van 3b naar F",
  };
  std::size_t from = 0;
  for (const char* line : executed) {
    const std::size_t at = log.find(std::string("PROCPLN: ") + line + "\r\n", from);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    from = at;
  }
  EXPECT_EQ(log.find("niet mogelijk"), std::string::npos) << log;
  EXPECT_EQ(log.find("moet nog verder"), std::string::npos) << log;
  EXPECT_NE(log.find("Bericht: Trein 7749 staat niet op spoor 8!\r\n"), std::string::npos) << log;

  // The trains reached the ends of their lines.
  const char* const arrivals[] = {
      "19849 ging van spoor \\S+ naar 7", "146 ging van spoor \\S+ naar 9",   "146 ging van spoor \\S+ naar D",
      "3349 ging van spoor \\S+ naar 6b", "50602 ging van spoor \\S+ naar 9", "19849 ging van spoor 7 naar F",
      "7750 ging van spoor E naar 8",     "50602 ging van spoor \\S+ naar D", "6255 ging van spoor \\S+ naar B",
      "19852 ging van spoor E naar 7",    "3648 ging van spoor \\S+ naar 3b", "19852 ging van spoor \\S+ naar D",
      "3648 ging van spoor 3b naar F"};
  for (const char* arrival : arrivals) {
    EXPECT_NE(StampOf(log, std::string("TREIN  : nummer ") + arrival), "") << arrival << "\n" << log;
  }
  // The departures waited for the times the plan gave their sections.
  EXPECT_GE(StampOf(log, "TREIN  : nummer 6255 ging van spoor 4 "), "15:06:00");
  EXPECT_GE(StampOf(log, "TREIN  : nummer 19852 ging van spoor 7 "), "15:12:00");

  // The six newest completed lines, newest first, and the plan behind them.
  const std::size_t completed = dump.find("\"CompletedLines\"");
  ASSERT_NE(completed, std::string::npos);
  EXPECT_EQ(DumpArray(dump, "PlanTrainNumber", completed),
            (std::vector<long>{0, 3648, 19852, 3648, 19852, 6255, 50602}));
  EXPECT_EQ(DumpArray(dump, "PlanFrom", completed), (std::vector<long>{0, 38, 30, 10, 45, 36, 28}));
  EXPECT_EQ(DumpArray(dump, "PlanTo", completed), (std::vector<long>{0, 46, 6, 38, 30, 9, 6}));
  const std::vector<long> plan = DumpArray(dump, "PlanTrainNumber");
  ASSERT_GE(plan.size(), 4U);
  EXPECT_EQ((std::vector<long>{plan[1], plan[2], plan[3]}), (std::vector<long>{7749, 3350, 17751}));
}

}  // namespace
}  // namespace zolmer
