// The shift report from scenario recordings: its numbers against what the
// scenario's log shows, its chart's bars against the trains' paths, and the
// program's --report against bad and damaged recordings.
#include "report/shift_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/headless/report_run.h"
#include "support/shell.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::Shell;

// A scenario as a recording would hold it: a recording writes no files, so
// the dump at its end goes.
std::string ScenarioAsRecording(const std::string& name) {
  std::istringstream in(testing::ScenarioScript(name));
  std::string text;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("dump ")) text += line + "\n";
  }
  return text;
}

struct Replayed {
  ShiftRecord record;
  int simTabDelay = 0;  // what the "Sim" tab adds up: the completed lines' delays
  int status = -1;
};

Replayed Replay(const std::string& scenario) {
  Replayed out;
  std::string err;
  const std::optional<Script> script = ParseScript(scenario, ScenarioAsRecording(scenario), err, true);
  EXPECT_TRUE(script) << err;
  if (!script) return out;
  const std::string log = testing::TempPath("ZOLMER.LOG");
  out.status = ReplayObserved(*script, log, out.record, [&](const Sim& sim) {
    for (int slot = 1; slot <= kCompletedLineCount; ++slot) out.simTabDelay += sim.st.CompletedLines.PlanDelay[slot];
  });
  fs::remove(log);
  return out;
}

const Movement* Find(const ShiftRecord& r, int train, int planTime) {
  for (const Movement& m : r.movements) {
    if (m.train == train && m.planTime == planTime) return &m;
  }
  return nullptr;
}

int At(int h, int m, int s) {
  return h * 3600 + m * 60 + s;
}

// From the log of plan_lines_by_right_click: 146 E to 9 (planned 14:52) done
// at 15:00:20, when the plan last drew it at 15:00: 8 minutes; 146 9 to D
// (14:54) set as far as 18 at 15:01:30, refused at 18 to 29 by the blocking
// of signal 106, done from 18 at 15:01:45 after the plan drew it at 15:01: 7
// minutes; 19849 C to 7, done at 15:00:10, was put back into the plan.
TEST(ShiftReport, NumbersAreThoseOfTheScenarioLog) {
  const Replayed run = Replay("plan_lines_by_right_click");
  ASSERT_EQ(run.status, 0);
  const ShiftRecord& r = run.record;
  const ShiftScore score = ScoreShift(r);
  EXPECT_EQ(score.done, 2);
  EXPECT_EQ(score.totalDelay, 15);
  EXPECT_EQ(score.onTime, 0);
  EXPECT_EQ(score.late, 2);
  // Both lines are among the six the "Sim" tab counts.
  EXPECT_EQ(score.totalDelay, run.simTabDelay);

  const Movement* arrival = Find(r, 146, 1452);
  ASSERT_NE(arrival, nullptr);
  EXPECT_TRUE(arrival->done);
  EXPECT_EQ(arrival->delay, 8);
  EXPECT_EQ(arrival->executed, At(15, 0, 20));
  EXPECT_EQ(arrival->reached, At(15, 0, 57));
  const Movement* departure = Find(r, 146, 1454);
  ASSERT_NE(departure, nullptr);
  EXPECT_TRUE(departure->done);
  EXPECT_EQ(departure->delay, 7);
  EXPECT_EQ(r.sectionNames[static_cast<std::size_t>(departure->from)], "9");
  EXPECT_EQ(departure->executed, At(15, 1, 45));
  const Movement* restored = Find(r, 19849, 1448);
  ASSERT_NE(restored, nullptr);
  EXPECT_FALSE(restored->done);

  std::vector<std::pair<int, std::string>> refusals;
  std::vector<std::pair<int, int>> blockings;
  for (const Mishap& m : r.mishaps) {
    if (m.kind == Mishap::kRefusal) refusals.emplace_back(m.at, m.text);
    if (m.kind == Mishap::kBlockingPlaced || m.kind == Mishap::kBlockingRemoved) blockings.emplace_back(m.at, m.item);
  }
  EXPECT_EQ(
      refusals,
      (std::vector<std::pair<int, std::string>>{{At(15, 1, 30), "Rijweg van spoor 18 naar spoor 29 is verhinderd!"}}));
  EXPECT_EQ(blockings, (std::vector<std::pair<int, int>>{{At(15, 1, 20), 106}, {At(15, 1, 40), 106}}));
}

// route_refusals: every refusal the message line showed (the log's "FOUT: "
// lines), with its exact text, in the order it came.
TEST(ShiftReport, RefusalsAreThoseTheMessageLineShowed) {
  std::vector<std::string> shown;
  std::istringstream log(ReadFile(std::string(ZOLMER_TEST_DATA) + "/scenarios/route_refusals.log"));
  const std::string marker = "; FOUT   : FOUT: ";
  for (std::string line; std::getline(log, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (const std::size_t at = line.find(marker); at != std::string::npos)
      shown.push_back(line.substr(at + marker.size()));
  }
  ASSERT_GE(shown.size(), 5U);
  const Replayed run = Replay("route_refusals");
  ASSERT_EQ(run.status, 0);
  std::vector<std::string> refused;
  for (const Mishap& m : run.record.mishaps) {
    if (m.kind == Mishap::kRefusal) refused.push_back(m.text);
  }
  EXPECT_EQ(refused, shown);
}

// road_13_to_28: 19849 is brought from C to 30 and at 15:02 sent on to 9.
TEST(ShiftReport, BarsFollowTheTrainBoxByBox) {
  const Replayed run = Replay("road_13_to_28");
  ASSERT_EQ(run.status, 0);
  std::vector<std::string> path;
  const Occupation* in30 = nullptr;
  for (const Occupation& o : run.record.occupations) {
    if (o.train != 19849) continue;
    path.push_back(run.record.sectionNames[static_cast<std::size_t>(o.section)]);
    if (o.section == 13) in30 = &o;
  }
  // In the order of the record, which is the order the boxes were entered.
  const auto order = [&](const std::string& a, const std::string& b) {
    return std::find(path.begin(), path.end(), a) < std::find(path.begin(), path.end(), b);
  };
  ASSERT_TRUE(std::find(path.begin(), path.end(), "9") != path.end()) << ::testing::PrintToString(path);
  EXPECT_TRUE(order("C", "30") && order("30", "9")) << ::testing::PrintToString(path);
  ASSERT_NE(in30, nullptr);
  // It stood in 30 until the route to 9 was set and its signal cleared.
  EXPECT_GT(in30->to, At(15, 2, 4));
  // Each box is occupied once at a time: no two bars of a row overlap.
  for (const Occupation& a : run.record.occupations) {
    for (const Occupation& b : run.record.occupations) {
      if (&a == &b || a.section != b.section) continue;
      EXPECT_TRUE(a.to <= b.from || b.to <= a.from) << a.section;
    }
  }
}

// incident_let_in lets a train into the closed track 7.
TEST(ShiftReport, TheClosedTrackCostsItsPenalty) {
  const Replayed run = Replay("incident_let_in");
  ASSERT_EQ(run.status, 0);
  EXPECT_TRUE(run.record.trainInClosedTrack);
  const ShiftScore score = ScoreShift(run.record);
  const int share = score.due == 0 ? 100 : (200 * score.onTime + score.due) / (2 * score.due);
  EXPECT_EQ(score.score, std::max(0, share - kClosedTrackPenalty - kUnconfirmedCallPenalty * score.unconfirmedCalls));
  EXPECT_NE(ReportHtml(run.record, {}).find("let into the closed track 7"), std::string::npos);
}

class ReportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::TempPath("report");
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  testing::Outcome Report(const std::string& args) { return Shell("cd '" + dir_ + "' && '" ZOLMER_BINARY "' " + args); }
  std::string dir_;
};

// Everything but the line that says when it was played.
std::string WithoutPlayed(const std::string& html) {
  std::istringstream in(html);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line.find("class=\"played\"") == std::string::npos) out += line + "\n";
  }
  return out;
}

TEST_F(ReportCommand, TheSameRecordingGivesTheSameReport) {
  Write("plan.rec", ScenarioAsRecording("plan_quarter_hour"));
  const testing::Outcome first = Report("--report plan.rec --csv one.csv");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(first.output, "zolmer: the report is in plan.html\n");
  const std::string html = ReadFile(dir_ + "/plan.html");
  ASSERT_EQ(Report("--report plan.rec -o two.html --csv two.csv").status, 0);
  EXPECT_EQ(WithoutPlayed(html), WithoutPlayed(ReadFile(dir_ + "/two.html")));
  EXPECT_NE(WithoutPlayed(html), html);
  EXPECT_EQ(ReadFile(dir_ + "/one.csv"), ReadFile(dir_ + "/two.csv"));
  // Self-contained: nothing to run and nothing to fetch.
  for (const char* banned : {"<script", "src=", "href=", "@import", "url("}) {
    EXPECT_EQ(html.find(banned), std::string::npos) << banned;
  }
  EXPECT_NE(html.find("size: A4"), std::string::npos);
}

TEST_F(ReportCommand, ARecordingOfAnotherVersionIsRefusedAsItsReplayIs) {
  // Another program's recording: its state after the first simulated minute
  // differs from the one this program reaches.
  const std::string rec = Write("other.rec",
                                "# zolmer 0.0.9 session, recorded 01-01-2026 10:00:00; replay with: zolmer --headless "
                                "--script FILE\nseed 1\nstart 12:00:00.000\nwait 61000\ncheckpoint 0123456789abcdef\n");
  const testing::Outcome replay = Shell("cd '" + dir_ + "' && '" ZOLMER_BINARY "' --headless --script other.rec");
  const testing::Outcome report = Report("--report other.rec");
  EXPECT_EQ(replay.status, 2);
  EXPECT_EQ(report.status, 2);
  EXPECT_NE(report.output.find("other.rec:5: "), std::string::npos) << report.output;
  EXPECT_EQ(report.output, replay.output);
  EXPECT_FALSE(fs::exists(dir_ + "/other.html"));
}

TEST_F(ReportCommand, ADamagedRecordingLeavesNoReport) {
  std::string text = ScenarioAsRecording("road_13_to_28");
  text.insert(text.find("until 15:02"), "wait 12x\n");
  Write("damaged.rec", text);
  // An earlier report of that name stays as it was.
  Write("kept.html", "earlier");
  const testing::Outcome run = Report("--report damaged.rec -o kept.html --csv kept.csv");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.output.starts_with("damaged.rec:9: ")) << run.output;
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  EXPECT_EQ(ReadFile(dir_ + "/kept.html"), "earlier");
  EXPECT_FALSE(fs::exists(dir_ + "/kept.csv"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(ReportCommand, BadOptionsAreRefusedInOneLine) {
  Write("r.rec", ScenarioAsRecording("road_13_to_28"));
  const struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"--report", "zolmer: --report needs a recording"},
      {"-o x.html", "zolmer: -o and --csv go with --report RECORDING"},
      {"--report r.rec --seed 3", "zolmer: --report takes the seed from its recording"},
      {"--report r.rec --headless", "zolmer: --report replays its recording itself"},
      {"--report r.rec --scale 2", "zolmer: --scale is for the window; it cannot go with --report"},
      {"--report r.rec -o r.rec", "zolmer: r.rec is the recording itself; nothing was written"},
      {"--report r.rec -o same.html --csv same.html", "zolmer: the report and the CSV would be the same file"},
      {"--report missing.rec", "cannot read the recording missing.rec"},
      {"--report r.rec -o no/such/folder.html", "zolmer: cannot write the report no/such/folder.html: "},
  };
  for (const auto& c : cases) {
    const testing::Outcome run = Report(c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_TRUE(run.output.starts_with(c.says)) << c.args << ": " << run.output;
  }
  EXPECT_EQ(ReadFile(dir_ + "/r.rec"), ScenarioAsRecording("road_13_to_28"));
}

}  // namespace
}  // namespace zolmer
