#include "soak/safety_rules.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/shell.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::Outcome;
using testing::TestSim;

// Sets a route of the table at signal g as the interlocking would: switches
// commanded, in place and locked.
void SetRoute(Station& st, int g, int from, int to) {
  st.SignalRouteState.Set(g, 1);
  st.SignalRouteFrom[g] = from;
  st.SignalRouteTo[g] = to;
  for (const RuleRoute& r : RuleRoutes()) {
    if (!((r.lo == from && r.hi == to) || (r.lo == to && r.hi == from))) continue;
    for (const auto& [w, p] : r.switches) {
      st.SwitchPosition[w] = p;
      st.SwitchActualPosition[w] = p;
      st.SwitchRouteLock[w] += 1;
    }
    return;
  }
  FAIL() << "no route " << from << " to " << to;
}

TEST(SafetyRules, TheRouteTableIsReadFromTheStationText) {
  const auto& routes = RuleRoutes();
  ASSERT_GT(routes.size(), 150U);
  // The first row: 5 to 12 over 13 diverging, 11 straight, 16 straight, 17, 18, 19 diverging.
  EXPECT_EQ(routes[0].lo, 5);
  EXPECT_EQ(routes[0].hi, 12);
  const std::vector<std::pair<int, int>> first{{13, 1}, {11, 0}, {16, 0}, {17, 1}, {18, 1}, {19, 1}};
  EXPECT_EQ(routes[0].switches, first);
}

TEST(SafetyRules, AHeldSwitchKeepsItsPositionExceptByHand) {
  TestSim t;
  Station& st = t.st();
  SafetyRules rules;
  SetRoute(st, 1, 5, 12);
  rules.Start(st);
  EXPECT_EQ(rules.AfterPass(st, 0), "");
  st.SwitchPosition[13] = 0;
  EXPECT_NE(rules.AfterPass(st, 0).find("(a) switch 13 was held in position 1"), std::string::npos);

  // Time locks and trains hold a switch too; the hand key of a switch may throw it.
  for (const int kind : {0, 1}) {
    SafetyRules again;
    st.SwitchRouteLock[2] = 0;
    (kind == 0 ? st.SwitchTimeLock[2] : st.SwitchOccupancy[2]) = 1;
    again.Start(st);
    st.SwitchPosition[2] = st.SwitchPosition[2] == 1 ? 0 : 1;
    EXPECT_EQ(again.AfterPass(st, HandThrownSwitch("s")), "");
    st.SwitchPosition[2] = st.SwitchPosition[2] == 1 ? 0 : 1;
    EXPECT_NE(again.AfterPass(st, HandThrownSwitch("a")).find("(a) switch 2"), std::string::npos);
    st.SwitchTimeLock[2] = 0;
    st.SwitchOccupancy[2] = 0;
  }
}

TEST(SafetyRules, AProceedAspectNeedsItsRouteSafeAndMayLagOnePass) {
  struct Case {
    const char* what;
    void (*spoil)(Station&);
    const char* expected;
  };
  const Case cases[] = {
      {"switch not there yet", [](Station& st) { st.SwitchActualPosition[16] = 1; }, "switch 16 out of position"},
      {"lock gone", [](Station& st) { st.SwitchRouteLock[18] = 0; }, "switch 18 not route-locked"},
      {"train on it", [](Station& st) { st.SwitchOccupancy[19] = 1; }, "a train on switch 19"},
      {"no route", [](Station& st) { st.SignalRouteTo[1] = 48; }, "has no route of the table"},
  };
  for (const Case& c : cases) {
    TestSim t;
    Station& st = t.st();
    SafetyRules rules;
    SetRoute(st, 1, 5, 12);
    st.SignalAspect.Set(1, 1);
    rules.Start(st);
    ASSERT_EQ(rules.AfterPass(st, 0), "") << c.what;
    c.spoil(st);
    // The pass in which it happens the signal may still show proceed; the next one not.
    EXPECT_EQ(rules.AfterPass(st, 0), "") << c.what;
    const std::string broken = rules.AfterPass(st, 0);
    EXPECT_NE(broken.find("(b) signal 1 shows proceed for 2 passes"), std::string::npos) << c.what << ": " << broken;
    EXPECT_NE(broken.find(c.expected), std::string::npos) << c.what << ": " << broken;
  }
}

// 1 when the two routes need a switch in different positions.
int Conflict(const RuleRoute& a, const RuleRoute& b) {
  for (const auto& [w, p] : a.switches) {
    for (const auto& [w2, p2] : b.switches) {
      if (w != w2) continue;
      if (p != p2) return 1;
    }
  }
  return 0;
}

TEST(SafetyRules, TwoSetRoutesMayNotNeedOneSwitchDifferently) {
  const RuleRoute& first = RuleRoutes()[0];
  const RuleRoute* agreeing = nullptr;
  const RuleRoute* clashing = nullptr;
  for (const RuleRoute& r : RuleRoutes()) {
    const int conflict = Conflict(first, r);
    if (r.lo == first.lo && r.hi == first.hi) continue;
    if (conflict == 0 && agreeing == nullptr) agreeing = &r;
    if (conflict == 1 && clashing == nullptr) clashing = &r;
  }
  ASSERT_NE(agreeing, nullptr);
  ASSERT_NE(clashing, nullptr);
  TestSim t;
  Station& st = t.st();
  SafetyRules rules;
  SetRoute(st, 1, first.lo, first.hi);
  SetRoute(st, 2, agreeing->lo, agreeing->hi);
  rules.Start(st);
  EXPECT_EQ(rules.AfterPass(st, 0), "");
  SetRoute(st, 3, clashing->lo, clashing->hi);
  rules.Start(st);
  EXPECT_NE(rules.AfterPass(st, 0).find("(c) two set routes need switch"), std::string::npos);
  // A route whose train has departed has handed its switches on.
  st.SignalRouteState.Set(3, 2);
  EXPECT_EQ(rules.AfterPass(st, 0), "");
}

// A train frees a switch early in a pass and a route throws it later in the
// same pass: lawful, because the throw is judged by the state it met.
TEST(SafetyRules, ACommandIsJudgedByTheStateAtItsMoment) {
  TestSim t;
  Station& st = t.st();
  SafetyRules rules;
  st.SwitchOccupancy[63] = 1;
  st.SwitchPosition[63] = 1;
  rules.Start(st);
  st.SwitchOccupancy[63] = 0;
  rules.Commanded(st, 63, 0);
  st.SwitchPosition[63] = 0;
  st.SwitchRouteLock[63] = 1;
  EXPECT_EQ(rules.AfterPass(st, 0), "");

  // Commanded while still held: broken, even though the end of the pass looks
  // the same as above.
  SafetyRules strict;
  st.SwitchRouteLock[63] = 0;
  st.SwitchOccupancy[63] = 1;
  st.SwitchPosition[63] = 1;
  strict.Start(st);
  strict.Commanded(st, 63, 0);
  st.SwitchOccupancy[63] = 0;
  st.SwitchPosition[63] = 0;
  st.SwitchRouteLock[63] = 1;
  EXPECT_NE(strict.AfterPass(st, 0).find("(a) switch 63 was held in position 1 and is now commanded to 0"),
            std::string::npos);
  EXPECT_EQ(strict.AfterPass(st, 0), "");
}

TEST(SafetyRules, RoutesMayNotLeadTowardsEachOther) {
  struct Case {
    const char* what;
    int from1, to1, from2, to2;
    const char* expected;  // "" when lawful
  };
  const Case cases[] = {
      {"over box 18 and its switches", 13, 28, 28, 25, "lead towards each other over"},
      {"one after the other, one way", 28, 25, 25, 13, ""},
      {"apart", 5, 12, 28, 25, ""},
  };
  for (const Case& c : cases) {
    TestSim t;
    Station& st = t.st();
    SafetyRules rules;
    SetRoute(st, 1, c.from1, c.to1);
    SetRoute(st, 2, c.from2, c.to2);
    rules.Start(st);
    const std::string broken = rules.AfterPass(st, 0);
    if (*c.expected == '\0') {
      EXPECT_EQ(broken, "") << c.what;
    } else {
      EXPECT_NE(broken.find(std::string("(e) the routes from signals 1 and 2 ") + c.expected), std::string::npos)
          << c.what << ": " << broken;
    }
  }
  // The spare record 0 sends no train: its route may share switches with the opposite one.
  TestSim t;
  Station& st = t.st();
  SafetyRules rules;
  SetRoute(st, 0, 48, 38);
  SetRoute(st, 2, 38, 48);
  rules.Start(st);
  EXPECT_EQ(rules.AfterPass(st, 0), "");
}

TEST(SafetyRules, TheLogMustBeWellFormed) {
  const std::string start = "23.12.2026 16:00:00 Begin programma.\r\n";
  const std::string end = "23.12.2026 16:05:00 Einde programma.\r\n\r\n\r\n\r\n\r\n\r\n";
  struct Case {
    std::string log;
    const char* expected;  // "" for a good log
  };
  const Case cases[] = {
      {start + "15:00:01; RIJWEG : gevraagd van 30 naar 9\r\n15:00:01; SEIN   : x\r\n" + end, ""},
      {start + "25:59:59; PROCPLN: na middernacht\r\n", ""},
      {start + "15:00:72; Bericht: x\r\n", "no valid time stamp"},
      {start + "15:60:00; Bericht: x\r\n", "no valid time stamp"},
      {start + "15:01:00; Bericht: x\r\n15:00:59; Bericht: y\r\n", "stamped before the line above it"},
      {start + "15:00:01; BERICHT: x\r\n", "no known kind"},
      {start + "15:00:01; Bericht: x\n", "does not end in CR LF"},
      {start + "15:00:01; RIJWEG : ingesteld van", "torn line"},
      {"15:00:01; Bericht: x\r\n", "not the start line"},
      {start + end + "15:00:01; Bericht: x\r\n", "follows the end"},
      {start + "23.12.2026 16:05:00 Einde programma.\r\n\r\n", "five empty lines"},
      {"", "empty"},
  };
  for (const Case& c : cases) {
    LogRules rules;
    // Fed in two pieces, so that a line split across reads is put together.
    const std::size_t half = c.log.size() / 2;
    std::string broken = rules.Feed(c.log.substr(0, half));
    if (broken.empty()) broken = rules.Feed(c.log.substr(half));
    if (broken.empty()) broken = rules.Finish();
    if (*c.expected == '\0') {
      EXPECT_EQ(broken, "") << c.log;
    } else {
      EXPECT_NE(broken.find(c.expected), std::string::npos) << c.log << " gave: " << broken;
    }
  }
}

Outcome Soak(const std::string& args) {
  return testing::Shell("'" ZOLMER_SOAK_BINARY "' " + args);
}

std::string LastLine(const std::string& text) {
  const std::size_t end = text.find_last_not_of('\n');
  const std::size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST(Soak, ACleanRunEndsWithTheSummary) {
  const Outcome run = Soak("--seeds 5-6 --commands 400 --jobs 2");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(std::regex_match(LastLine(run.output),
                               std::regex("800 commands, [1-9][0-9]* passes, [1-9][0-9]* checks, 0 violations")))
      << run.output;
}

TEST(Soak, APlantedViolationIsCaughtWithItsSeedAndCommand) {
  const Outcome run = Soak("--seeds 3-3 --commands 3000 --plant 1000");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_TRUE(
      std::regex_search(run.output, std::regex("violation: seed 3, command 1[0-9]{3} \\([^)]*\\): \\(a\\) switch")))
      << run.output;
  EXPECT_NE(LastLine(run.output).find(", 1 violations"), std::string::npos) << run.output;
}

TEST(Soak, RefusesBadOptions) {
  for (const char* args : {"", "--seeds 5 --commands 10", "--seeds 6-5 --commands 10", "--seeds 1-2 --commands x",
                           "--seeds 1-2 --commands 10 --jobs 0", "--seeds 1-2 --seeds 1-2 --commands 10", "--frob"}) {
    const Outcome run = Soak(args);
    EXPECT_EQ(run.status, 2) << args << ": " << run.output;
    EXPECT_EQ(run.output.rfind("zolmer-soak: ", 0), 0U) << args << ": " << run.output;
  }
}

// The fault the soak once reported (seed 3432 of its earlier sessions): in one
// pass a train frees a switch and then a route request throws it, lawfully.
TEST(SafetyRules, ASwitchFreedAndThrownInOnePassByTheInterlockingIsNoViolation) {
  TestSim t;
  Station& st = t.st();
  SafetyRules rules;
  t.sim->switchWatch = &rules;
  ASSERT_EQ(st.SwitchPosition[25], 0);  // route 13 to 28 needs it in 1
  st.SwitchOccupancy[25] = 1;
  st.SwitchLeaveDue.Set(25, t.io->Clock());  // the train leaves it in the next pass
  rules.Start(st);
  st.FirstSection = 13;
  st.SecondSection = 28;
  st.RouteRequestReady = 1;
  st.RouteMode = 1;
  RunPass(*t.sim);
  ASSERT_EQ(st.SwitchOccupancy[25], 0);
  ASSERT_EQ(st.SwitchPosition[25], 1);
  EXPECT_EQ(rules.AfterPass(st, 0), "");
  t.sim->switchWatch = nullptr;
}

}  // namespace
}  // namespace zolmer
