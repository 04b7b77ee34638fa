// The track-7 incident in the headless program, both ways: a train kept out
// until the all clear, and a train let in after the alarm.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/shell.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

class IncidentRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempPath("incident"));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  int Run(const std::string& script) {
    std::ofstream(dir / "s.txt") << script;
    const testing::Outcome run =
        testing::Shell("cd '" + dir.string() + "' && '" ZOLMER_BINARY "' --headless --script s.txt");
    output += run.output;
    return run.status;
  }
  std::string Dump(const std::string& name) const { return ReadFile((dir / name).string()); }
  std::string Log() const { return ReadFile((dir / "ZOLMER.LOG").string()); }

  fs::path dir;
  std::string output;
};

// The value at index i of a table in the dump.
int TableValue(const std::string& dump, const std::string& table, int i) {
  std::size_t pos = dump.find("\"" + table + "\": [");
  if (pos == std::string::npos) return -99;
  pos = dump.find('[', pos) + 1;
  for (int k = 0; k < i; ++k) pos = dump.find(',', pos) + 1;
  return std::stoi(dump.substr(pos));
}

bool Holds(const std::string& dump, const std::string& entry) {
  return dump.find(entry) != std::string::npos;
}

TEST_F(IncidentRun, KeptOutUntilTheAllClear) {
  const int status = Run(testing::ScenarioScript("incident_kept_out"));
  ASSERT_EQ(status, 0) << output;

  const std::string before = Dump("before.json");
  EXPECT_TRUE(Holds(before, "\"IncidentState\": 0,"));
  const std::string alarm = Dump("alarm.json");
  EXPECT_TRUE(Holds(alarm, "\"IncidentState\": 2,"));
  EXPECT_TRUE(Holds(alarm, "\"ActiveTab\": 5,"));
  EXPECT_TRUE(
      Holds(alarm, "\"IncidentLine1\": \"TELERAIL ALARM: Perronwagen ligt in spoor 7. Spoor NIET berijdbaar!\""));
  EXPECT_TRUE(Holds(Dump("waiting.json"), "\"IncidentState\": 2,"));
  const std::string clear = Dump("clear.json");
  EXPECT_TRUE(Holds(clear, "\"IncidentState\": -1,"));
  EXPECT_TRUE(Holds(clear, "\"IncidentLine1\": \"Portofoonnet: Spoor 7 is weer veilig berijdbaar!"));
  const std::string over = Dump("over.json");
  EXPECT_TRUE(Holds(over, "\"IncidentState\": -2,"));
  EXPECT_TRUE(Holds(over, "\"IncidentLine1\": \"\","));

  // After the all clear a train may enter track 7 and the program goes on.
  const std::string safe = Dump("safe.json");
  EXPECT_GE(TableValue(safe, "SectionOccupancy", 30), 1);
  EXPECT_EQ(TableValue(safe, "SectionTrainNumber", 30), 802056);
  EXPECT_TRUE(Holds(safe, "\"IncidentState\": -2,"));
  EXPECT_TRUE(Holds(safe, "\"SimTime\": 1604,"));
  EXPECT_EQ(Log().find("Einde programma"), std::string::npos);
}

TEST_F(IncidentRun, LetInAfterTheAlarm) {
  // A dump every 5 s from 15:31:30 until the program ends by itself.
  constexpr int kDumps = 40;
  const std::string script = testing::ScenarioScript("incident_let_in");
  ASSERT_EQ(Run(script), 0) << output;
  EXPECT_FALSE(fs::exists(dir / "never.json")) << "the program ends well before 16:30";

  // Wagon in the track (2) until the train is in it, then 20 s until the
  // dismissal (3), then 10 s until the end (4).
  std::vector<int> states;
  for (int k = 0; k < kDumps; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "d%02d.json", k);
    if (!fs::exists(dir / name)) break;
    const std::string dump = Dump(name);
    const int occupied = TableValue(dump, "SectionOccupancy", 30);
    int state = -99;
    for (const int candidate : {2, 3, 4}) {
      if (Holds(dump, "\"IncidentState\": " + std::to_string(candidate) + ",")) state = candidate;
    }
    SCOPED_TRACE(name);
    EXPECT_EQ(occupied > 0, state != 2) << "violated exactly when the train is in track 7";
    states.push_back(state);
  }
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.front(), 2);
  EXPECT_TRUE(std::is_sorted(states.begin(), states.end()));
  const auto count = [&](int state) { return std::count(states.begin(), states.end(), state); };
  EXPECT_GE(count(3), 3);
  EXPECT_LE(count(3), 5);
  EXPECT_GE(count(4), 1);
  EXPECT_LE(count(4), 3);
  EXPECT_LT(states.size(), static_cast<std::size_t>(kDumps));

  // The log holds every line up to the end, whole, and no end line.
  const std::string log = Log();
  EXPECT_NE(log.find(" Begin programma.\r\n"), std::string::npos);
  EXPECT_NE(log.find("; TREIN  : nummer 802056 ging van spoor 25 naar 7\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Einde programma"), std::string::npos);
  ASSERT_GE(log.size(), 2U);
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
}

}  // namespace
}  // namespace zolmer
