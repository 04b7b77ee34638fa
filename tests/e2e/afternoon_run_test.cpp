// The timetable running by itself in the headless program: the starting trains
// stay, the first announced arrivals enter on time and wait at their boxes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_sim.h"

namespace zolmer {
namespace {

namespace fs = std::filesystem;

// The value at index i of a table in the JSON dump.
int DumpValue(const std::string& dump, const std::string& table, int i) {
  const std::size_t at = dump.find("\"" + table + "\": [");
  if (at == std::string::npos) return -99;
  std::size_t pos = dump.find('[', at) + 1;
  for (int k = 0; k < i; ++k) pos = dump.find(',', pos) + 1;
  return std::stoi(dump.substr(pos));
}

TEST(AfternoonRun, StartingTrainsAndTheFirstArrivals) {
  const fs::path dir = testing::TempPath("afternoon");
  fs::create_directories(dir);
  std::ofstream(dir / "s.txt") << testing::ScenarioScript("afternoon_arrivals");
  const std::string command = "cd '" + dir.string() + "' && '" ZOLMER_BINARY "' --headless --script s.txt 2>&1";
  ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
  const std::string a = testing::ReadFile((dir / "a.json").string());
  const std::string b = testing::ReadFile((dir / "b.json").string());
  const std::string c = testing::ReadFile((dir / "c.json").string());
  // 3648 from A is due at 15:09: announced until then, entered at Est (4) after.
  EXPECT_EQ(DumpValue(a, "PlanTrainNumber", 13), 3648);
  EXPECT_EQ(DumpValue(a, "PlanAction", 13), 4);
  EXPECT_EQ(DumpValue(b, "PlanAction", 13), 0);
  EXPECT_EQ(DumpValue(b, "PlanTrainEntered", 13), 1);
  EXPECT_EQ(DumpValue(b, "SectionTrainNumber", 4), 3648);
  // By 15:20 the first arrivals wait in their entry boxes C (7), A (10) and E (45).
  EXPECT_EQ(DumpValue(c, "SectionTrainNumber", 7), 19849);
  EXPECT_EQ(DumpValue(c, "SectionTrainNumber", 10), 3648);
  EXPECT_EQ(DumpValue(c, "SectionTrainNumber", 45), 146);
  const int starting[][2] = {{18, 802056}, {17, 17751}, {16, 802854}, {36, 6255}, {42, 85563}};
  for (const auto& train : starting) EXPECT_EQ(DumpValue(c, "SectionTrainNumber", train[0]), train[1]);
  EXPECT_NE(c.find("\"SimTime\": 1520,"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zolmer
