/*
 * Checks the two lookup tables behind route requests and how RequestPath uses them. FindRoute
 * gives the same row for a pair of sections in either order, with the allowed direction in the
 * signs; FindTrainPath gives the sections between two ends and depends on direction. RequestPath
 * turns such a list into one route request per link, or a single request where there is no path.
 */
#include "interlocking/route_tables.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "interlocking/interlocking_fixture.h"

namespace zolmer {
namespace {

using testing::LogEvents;
using testing::TestSim;

// Plain pairs can be compared with a literal list.
std::vector<std::pair<int, int>> Groups(const std::vector<RouteGroup>& groups) {
  std::vector<std::pair<int, int>> pairs;
  for (const RouteGroup& g : groups) pairs.emplace_back(g.number, g.code);
  return pairs;
}

TEST(RouteTables, LookupSignsAndGroups) {
  const RouteRow* row = FindRoute(28, 13);
  ASSERT_NE(row, nullptr);
  // The minus on the lower section bars travel towards it: 13 to 28 is allowed, 28 to 13 is not.
  // The row of 13 and 25, further down, is open the other way round.
  EXPECT_EQ(row->FromSection, -13);
  EXPECT_EQ(row->ToSection, 28);
  // "230241251260290252500511" and "220270300490".
  EXPECT_EQ(Groups(row->switchGroups),
            (std::vector<std::pair<int, int>>{{23, 0}, {24, 1}, {25, 1}, {26, 0}, {29, 0}, {25, 2}, {50, 0}, {51, 1}}));
  EXPECT_EQ(Groups(row->flankGroups), (std::vector<std::pair<int, int>>{{22, 0}, {27, 0}, {30, 0}, {49, 0}}));
  EXPECT_TRUE(RouteDirectionAllowed(*row, 13, 28));
  EXPECT_FALSE(RouteDirectionAllowed(*row, 28, 13));
  // Group "252" is section 25 passed through, not switch 25.
  EXPECT_EQ(row->switchGroups[5].number, 25);
  EXPECT_EQ(row->switchGroups[5].code, 2);
  // Leading zeros of a group field are kept.
  const RouteRow* nine = FindRoute(9, 12);
  ASSERT_NE(nine, nullptr);
  EXPECT_EQ(nine->switchGroups[0].number, 1);  // "010"
  EXPECT_EQ(nine->switchGroups[0].code, 0);
  // The flank placeholder is skipped.
  const RouteRow* placeholder = FindRoute(37, 40);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_TRUE(placeholder->flankGroups.empty());  // "000"

  EXPECT_EQ(FindRoute(13, 13), nullptr);
  EXPECT_EQ(FindRoute(1, 2), nullptr);
  const RouteRow* oneWay = FindRoute(25, 13);
  ASSERT_NE(oneWay, nullptr);
  EXPECT_TRUE(RouteDirectionAllowed(*oneWay, 25, 13));
  EXPECT_FALSE(RouteDirectionAllowed(*oneWay, 13, 25));
  for (const RouteRow& r : AllRoutes()) {
    EXPECT_LT(std::abs(r.FromSection), std::abs(r.ToSection));
    // With both signs negative the row would allow no direction at all.
    EXPECT_FALSE(r.FromSection < 0 && r.ToSection < 0);
    EXPECT_FALSE(r.switchGroups.empty());
    for (const RouteGroup& g : r.switchGroups) {
      EXPECT_TRUE(g.code >= 0 && g.code <= 2) << g.number;
      // The code decides which range applies: 2 makes the number a section, 0 and 1 a switch.
      EXPECT_TRUE(g.number >= 1 && g.number <= (g.code == 2 ? kSectionCount : kSwitchCount)) << g.number;
    }
    for (const RouteGroup& g : r.flankGroups) {
      EXPECT_TRUE(g.code == 0 || g.code == 1) << g.number;
      EXPECT_TRUE(g.number >= 1 && g.number <= kSwitchCount) << g.number;
    }
  }
}

// The lists leave out both ends: 7 to 34 runs over 15 and 32. The way back from 34 to 7 has no
// path, and neither has 13 to 28, which is a single route.
TEST(RouteTables, PathsAreDirectionalAndFirstRowWins) {
  const std::vector<int>* via = FindTrainPath(7, 36);
  ASSERT_NE(via, nullptr);
  EXPECT_EQ(*via, std::vector<int>{20});
  ASSERT_NE(FindTrainPath(7, 34), nullptr);
  EXPECT_EQ(*FindTrainPath(7, 34), (std::vector<int>{15, 32}));
  EXPECT_EQ(*FindTrainPath(45, 23), (std::vector<int>{40, 39}));
  EXPECT_EQ(FindTrainPath(34, 7), nullptr);
  EXPECT_EQ(FindTrainPath(13, 28), nullptr);
}

TEST(RequestPath, ExpandsIntoRouteRequestsInOrder) {
  struct Case {
    int from, to;
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      {28, 13, {"gevraagd van 9 naar 18", "gevraagd van 18 naar 30"}},
      {13, 28, {"gevraagd van 30 naar 9"}},
      {7,
       46,
       {"gevraagd van C naar 23", "gevraagd van 23 naar 5a", "gevraagd van 5a naar 5b", "gevraagd van 5b naar F"}},
      {7, 36, {"gevraagd van C naar 23", "gevraagd van 23 naar 4"}},
      {45, 23, {"gevraagd van E naar 2b", "gevraagd van 2b naar 2a", "gevraagd van 2a naar 20"}},
  };
  for (const Case& c : cases) {
    TestSim t;
    RequestPath(*t.sim, c.from, c.to);
    std::vector<std::string> asked;
    for (const std::string& e : LogEvents(t)) {
      // Cuts off the 9 characters of "RIJWEG : ". Lines about setting or refusing are passed over,
      // so the outcome of a link does not matter here.
      if (e.rfind("RIJWEG : gevraagd", 0) == 0) asked.push_back(e.substr(9));
    }
    EXPECT_EQ(asked, c.asked) << c.from << " to " << c.to;
  }
}

}  // namespace
}  // namespace zolmer
