/*
 * Checks what drawing a section window or a signal leaves on the screen and in the station's
 * fields. The tests write fields straight into a Station, call DrawTrainNumber or DrawSignal, and
 * read back pixels, signs, fields or the log, so no pass of the simulation runs in between. Table
 * tests whose cases would disturb each other build a new TestSim per case; the others share the
 * fixture's, and their later steps count on what earlier ones left. Expected positions are screen
 * pixels of particular sections and signals, so moving one of these on the layout means changing
 * its numbers here.
 */
#include "display/describer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "display/palette.h"
#include "display/screen_probe.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::Bounds;
using testing::ChangedOutside;
using testing::ReadSigns;
using testing::TestSim;

// Section 18, box "25": window at 186,114, track from 178 to 216, the stubs
// left and right of the window on y 116.
constexpr int kSection = 18;
// Where the text starts, not the frame: the frame runs 2 pixels outside it, with the probed
// corners at 184,112 and 210,120. The stubs' y of 116 is kWy + 2.
constexpr int kWx = 186, kWy = 114;

class Describer : public ::testing::Test {
 protected:
  int PixelAt(int x, int y) const { return t.io->screen.Pixel(x, y); }
  void Clear(int s) {
    st.SectionTrainNumber[s] = 0;
    st.SectionOccupancy[s] = 0;
    st.SectionTrainLength[s] = 0;
    st.SectionTrainSpeed[s] = 0;
  }
  // Scans only the inside of the frame, which itself lies at -2 and at +24, +6 from the label
  // position. For section 18 that is x 185 to 209 and y 113 to 119.
  bool WindowEmpty(int s) const {
    for (int y = st.SectionLabelY[s] - 1; y <= st.SectionLabelY[s] + 5; ++y) {
      for (int x = st.SectionLabelX[s] - 1; x <= st.SectionLabelX[s] + 23; ++x) {
        if (PixelAt(x, y) != ColourBlack) return false;
      }
    }
    return true;
  }

  // Must stay declared before st, which is bound to the station inside it; members are initialised
  // in the order of their declaration.
  TestSim t;
  Station& st = t.st();
};

TEST_F(Describer, WindowStubsAndTextByState) {
  struct Case {
    const char* what;
    std::function<void(Station&)> set;
    int stubs;
    int frame;
    bool holdKept;  // the departure hold survives the drawing
  };
  const Case cases[] = {
      {"occupied",
       [](Station& s) {
         // Occupied and locked at once, so the case also shows that yellow wins over green.
         s.SectionOccupancy[kSection] = 1;
         s.SectionRouteLock[kSection] = 1;
       },
       ColourYellow, ColourGrey, true},
      {"in a route", [](Station& s) { s.SectionRouteLock[kSection] = 1; }, ColourGreen, ColourGrey, true},
      {"one route withheld, realistic", [](Station& s) { s.SectionRouteLock[kSection] = 101; }, ColourGrey, ColourGrey,
       true},
      {"one route withheld, overview",
       [](Station& s) {
         // The same lock as in the case before; only the mode turns the stubs from grey to green.
         // The departure hold is kept in both, so it follows the lock count and not the colour
         // shown.
         s.SectionRouteLock[kSection] = 101;
         s.RouteIndicationMode = 0;
       },
       ColourGreen, ColourGrey, true},
      {"free", [](Station&) {}, ColourGrey, ColourGrey, false},
      {"negative lock repaired", [](Station& s) { s.SectionRouteLock[kSection] = -3; }, ColourGrey, ColourGrey, false},
      {"chosen for a route", [](Station& s) { s.WindowFrameColour = ColourGreen; }, ColourGrey, ColourGreen, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new simulation per case, since the indication mode and frame colour set by one case would
    // otherwise carry over to the next.
    TestSim fresh;
    Station& s = fresh.st();
    // The box is emptied before c.set runs, so a case can still occupy it, and without a number
    // the window shows the box name.
    s.SectionTrainNumber[kSection] = 0;
    s.SectionOccupancy[kSection] = 0;
    s.SectionDepartureTime[kSection] = 1530;
    c.set(s);
    DrawTrainNumber(*fresh.sim, kSection);
    const Screen& screen = fresh.io->screen;
    // x 180 and 214 lie on the track (178 to 216) but outside the frame (184 to 210), so they show
    // the stubs alone.
    EXPECT_EQ(screen.Pixel(180, kWy + 2), c.stubs) << "left stub";
    EXPECT_EQ(screen.Pixel(214, kWy + 2), c.stubs) << "right stub";
    EXPECT_EQ(screen.Pixel(kWx - 2, kWy - 2), c.frame);
    EXPECT_EQ(screen.Pixel(kWx + 24, kWy + 6), c.frame);
    EXPECT_EQ(s.SectionDepartureTime[kSection], c.holdKept ? 1530 : 0);
    // Tells something only for the case that starts at -3: drawing writes the corrected count back
    // to the station.
    EXPECT_GE(s.SectionRouteLock[kSection], 0);
    // No number: the box name, 8 pixels in, in the label colour.
    EXPECT_EQ(ReadSigns(screen, kWx + 8, kWy, ColourLabel, 2), "25");
    EXPECT_EQ(screen.Pixel(kWx, kWy + 1), ColourBlack);
  }
}

TEST_F(Describer, TrainNumbersShowSixDigits) {
  struct Case {
    int number;
    const char* shown;
  };
  // Short numbers are filled with zeros on the left and long ones keep their last six digits:
  // 1234567 shows as 234567.
  const Case cases[] = {{146, "000146"}, {19849, "019849"}, {802056, "802056"}, {1234567, "234567"}};
  for (const Case& c : cases) {
    st.SectionTrainNumber[kSection] = c.number;
    DrawTrainNumber(*t.sim, kSection);
    EXPECT_EQ(ReadSigns(t.io->screen, kWx, kWy, ColourWhite, 6), c.shown) << c.number;
  }
  // A number whose last six digits are zero leaves the window empty.
  st.SectionTrainNumber[kSection] = 3000000;
  // 3000000 leaves 0 after its last six digits are taken. The window still held 234567 from the
  // last case, so this also shows that old digits are wiped and that the box name does not take
  // their place.
  DrawTrainNumber(*t.sim, kSection);
  EXPECT_TRUE(WindowEmpty(kSection));
  EXPECT_EQ(PixelAt(kWx - 2, kWy - 2), ColourGrey) << "the frame stays";
}

TEST_F(Describer, BoxNamesInLabelGlyphs) {
  struct Case {
    int section;
    const char* name;  // as the glyph font shows it
  };
  const Case cases[] = {{12, "tc"}, {43, "ahp"}, {32, "6a"}, {41, "13"}};
  for (const Case& c : cases) {
    DrawTrainNumber(*t.sim, c.section);
    const int signs = static_cast<int>(std::string(c.name).size());
    EXPECT_EQ(ReadSigns(t.io->screen, st.SectionLabelX[c.section] + 8, st.SectionLabelY[c.section], ColourLabel, signs),
              c.name)
        << c.section;
  }
}

TEST_F(Describer, StarNumbersForUnitsWithoutANumber) {
  // Occupancy 1 without a number is a train just entering: no star number.
  st.SectionOccupancy[20] = 1;
  DrawTrainNumber(*t.sim, 20);
  EXPECT_EQ(st.SectionTrainNumber[20], 0);
  EXPECT_EQ(st.NoticeMode, 0);

  struct Case {
    int section;
    int number;
    const char* notice;
  };
  // The order matters: both cases run on one station, and the second number follows from the
  // first.
  const Case cases[] = {
      {20, 900001, "Er is een sternummer 900001 gegenereerd op spoor 23"},
      {7, 900002, "Er is een sternummer 900002 gegenereerd op spoor C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    // Two units without a number are what calls for a star number; the single unit above got none.
    st.SectionOccupancy[c.section] = 2;
    DrawTrainNumber(*t.sim, c.section);
    EXPECT_EQ(st.SectionTrainNumber[c.section], c.number);
    EXPECT_EQ(st.SectionTrainSpeed[c.section], 100);
    EXPECT_EQ(st.SectionTrainLength[c.section], 2);
    EXPECT_EQ(st.NoticeText, c.notice);
    EXPECT_EQ(st.NoticeMode, 3);
    EXPECT_EQ(ReadSigns(t.io->screen, st.SectionLabelX[c.section], st.SectionLabelY[c.section], ColourWhite, 6),
              std::to_string(c.number));
    // Reset so that the 3 expected in the next case can only come from a new notice.
    st.NoticeMode = 0;
  }
  // Drawn again, it keeps its number.
  DrawTrainNumber(*t.sim, 7);
  EXPECT_EQ(st.SectionTrainNumber[7], 900002);
  // Two numbers have been given out and the counter stands at 3; the redraw of section 7 did not
  // move it.
  EXPECT_EQ(st.StarNumberCounter, 3);
}

TEST_F(Describer, SectionTenRedrawsItsConnectingTrack) {
  constexpr int s = 27;
  // Points at three heights, all away from the window, that must take the same colour as the
  // section's state.
  const int probes[][2] = {{370, 18}, {340, 30}, {310, 46}, {360, 18}};
  struct Case {
    int occupancy, lock, colour;
  };
  // The cases draw over each other on one screen, so each must replace the colour of the one
  // before.
  for (const Case c : {Case{0, 0, ColourGrey}, Case{0, 1, ColourGreen}, Case{1, 1, ColourYellow}}) {
    st.SectionOccupancy[s] = c.occupancy;
    st.SectionRouteLock[s] = c.lock;
    st.SectionTrainNumber[s] = c.occupancy > 0 ? 12345 : 0;
    DrawTrainNumber(*t.sim, s);
    for (const auto& p : probes) EXPECT_EQ(PixelAt(p[0], p[1]), c.colour) << p[0] << "," << p[1];
  }
}

TEST_F(Describer, AnnouncedNumberWalksAlongClearedRoutesBothWays) {
  // Section 13 ("30") with cleared routes ahead on its right (signal 30 to
  // section 28, then signal 60 to section 42) and on its left (signal 18 to
  // section 5).
  st.SectionRouteLock[13] = 1;
  st.SectionAnnouncedNumber[13] = 4711;
  st.SignalAspect.Set(30, 1);
  st.SignalRouteTo[30] = 28;
  st.SignalAspect.Set(60, 1);
  st.SignalRouteTo[60] = 42;
  st.SignalAspect.Set(18, 1);
  st.SignalRouteTo[18] = 5;
  // Section 5's right signal is cleared too, but the walk to the left
  // follows left signals only.
  st.SignalAspect.Set(6, 1);
  st.SignalRouteTo[6] = 29;
  // One call fills both chains: 13 to 28 to 42 on the right, and 13 to 5 on the left. The sections
  // on the way are not drawn separately.
  DrawTrainNumber(*t.sim, 13);
  EXPECT_EQ(st.SectionAnnouncedNumber[28], 4711);
  EXPECT_EQ(st.SectionAnnouncedNumber[42], 4711);
  EXPECT_EQ(st.SectionAnnouncedNumber[5], 4711);
  EXPECT_EQ(st.SectionAnnouncedNumber[29], 0);

  // Not passed on while the section shows grey or yellow.
  st.SectionAnnouncedNumber[13] = 5000;
  // A lock of 101 shows grey in the default mode. The number is now 5000, so a 4711 left in
  // section 28 proves that nothing was passed on.
  st.SectionRouteLock[13] = 101;
  DrawTrainNumber(*t.sim, 13);
  EXPECT_EQ(st.SectionAnnouncedNumber[28], 4711);
  st.SectionRouteLock[13] = 1;
  st.SectionOccupancy[13] = 1;
  DrawTrainNumber(*t.sim, 13);
  EXPECT_EQ(st.SectionAnnouncedNumber[28], 4711);

  // A chain that leads back to where it started ends.
  st.SectionOccupancy[13] = 0;
  // The chain is now 13 to 28 and back to 13. Section 28 takes 5000 before the walk stops, while
  // 42 keeps its old 4711 because no route leads there any more. A walk that did not notice its
  // start would go round without end.
  st.SignalRouteTo[60] = 13;
  DrawTrainNumber(*t.sim, 13);
  EXPECT_EQ(st.SectionAnnouncedNumber[28], 5000);
  EXPECT_EQ(st.SectionAnnouncedNumber[42], 4711);
}

// Signal 30 (number 84) faces right at 230,48; signal 17 (number 54) faces
// left at 177,54 with its head moved 2 pixels out.
struct SignalProbe {
  int g;
  int foot[2], front[2], head[2];
};
// Measured from the mast, signal 30 has its foot 3 pixels behind, its head 4 and its front marker
// 8 ahead. Signal 17 is mirrored, and its moved head puts these at 6 and 10: 177 - 6 = 171 and 177
// - 10 = 167. All lie 2 pixels below the signal's y.
const SignalProbe kSignals[] = {
    {30, {227, 50}, {238, 50}, {234, 50}},
    {17, {180, 56}, {167, 56}, {171, 56}},
};

TEST_F(Describer, SignalFootFrontMarkerAndHead) {
  struct Case {
    const char* what;
    std::function<void(Station&, int)> set;
    int foot, front, head;
  };
  const Case cases[] = {
      {"nothing", [](Station&, int) {}, ColourBlack, ColourBlack, ColourGrey},
      {"blocked to", [](Station& s, int g) { s.SignalBlockedTo[g] = 1; }, ColourRed, ColourBlack, ColourGrey},
      {"blocked from", [](Station& s, int g) { s.SignalBlockedFrom[g] = 1; }, ColourBlack, ColourRed, ColourGrey},
      {"route ends here", [](Station& s, int g) { s.SignalRouteEndCount[g] = 1; }, ColourGreen, ColourBlack,
       ColourGrey},
      {"route ends here, blocked to",
       [](Station& s, int g) {
         // Both conditions want the foot; red for blocked wins, whatever the count of route ends.
         s.SignalRouteEndCount[g] = 2;
         s.SignalBlockedTo[g] = 1;
       },
       ColourRed, ColourBlack, ColourGrey},
      {"time release",
       [](Station& s, int g) {
         // The blinking marker needs the release time and the approach lock together; the next
         // case sets the time alone and gets no marker.
         s.SignalReleaseTime.Set(g, 5);
         s.SignalApproachLocked[g] = 1;
       },
       ColourBlack, ColourGreenBlink, ColourGrey},
      {"release time without approach lock", [](Station& s, int g) { s.SignalReleaseTime.Set(g, 5); }, ColourBlack,
       ColourBlack, ColourGrey},
      {"route set", [](Station& s, int g) { s.SignalRouteState.Set(g, 1); }, ColourBlack, ColourBlack, ColourRed},
      {"route set into occupied track",
       [](Station& s, int g) {
         s.SignalRouteState.Set(g, 1);
         s.SignalOccupiedEntry[g] = 1;
       },
       ColourBlack, ColourBlack, ColourRedBlink},
      {"cleared",
       [](Station& s, int g) {
         // The route state stays 1 as in the red cases, so the yellow comes from the aspect alone.
         s.SignalRouteState.Set(g, 1);
         s.SignalAspect.Set(g, 1);
       },
       ColourBlack, ColourBlack, ColourYellow},
      {"cleared into occupied track",
       [](Station& s, int g) {
         s.SignalRouteState.Set(g, 1);
         s.SignalAspect.Set(g, 1);
         s.SignalOccupiedEntry[g] = 1;
       },
       ColourBlack, ColourBlack, ColourYellowBlink},
  };
  for (const SignalProbe& p : kSignals) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(p.g) + " " + c.what);
      TestSim fresh;
      c.set(fresh.st(), p.g);
      DrawSignal(*fresh.sim, p.g);
      const Screen& screen = fresh.io->screen;
      EXPECT_EQ(screen.Pixel(p.foot[0], p.foot[1]), c.foot);
      EXPECT_EQ(screen.Pixel(p.front[0], p.front[1]), c.front);
      EXPECT_EQ(screen.Pixel(p.head[0], p.head[1]), c.head);
      EXPECT_EQ(screen.Pixel(fresh.st().SignalX[p.g], fresh.st().SignalY[p.g]), c.head) << "mast";
    }
  }
}

TEST_F(Describer, StepMovesTheNumberToTheRouteEnd) {
  // Train 19849 leaves box "C" (section 7) on a route from signal 4 to box
  // "7" (section 30), where another number is shown.
  struct Case {
    int unitsLeft;
    int fromNumberAfter;
    const char* fromShows;
  };
  // The train takes its number along, which leaves the box without one. With one unit left it
  // falls back to its name; with three, the units left behind get the first star number.
  for (const Case c : {Case{1, 0, "c"}, Case{3, 900001, "900001"}}) {
    SCOPED_TRACE(c.unitsLeft);
    TestSim fresh;
    Station& s = fresh.st();
    constexpr int g = 4, from = 7, to = 30;
    s.SectionTrainNumber[from] = 19849;
    s.SectionTrainLength[from] = 5;
    s.SectionTrainSpeed[from] = 80;
    s.SectionOccupancy[from] = c.unitsLeft;
    s.SectionTrainNumber[to] = 555;
    s.SignalRouteFrom[g] = from;
    s.SignalRouteTo[g] = to;
    // State 2 is what StartTrain stores when a train departs; drawing the signal in that state
    // carries out the step.
    s.SignalRouteState.Set(g, 2);
    s.SignalAspect.Set(g, 1);
    s.SignalApproachLocked[g] = 1;
    s.SignalOccupiedEntry[g] = 1;
    DrawSignal(*fresh.sim, g);

    const std::string log = fresh.Log();
    EXPECT_NE(log.find("; TREIN  : nummer 19849 ging van spoor C naar 7\r\n"), std::string::npos) << log;
    EXPECT_EQ(s.SectionTrainNumber[to], 19849);
    EXPECT_EQ(s.SectionTrainLength[to], 5);
    EXPECT_EQ(s.SectionTrainSpeed[to], 80);
    EXPECT_EQ(s.SectionTrainNumber[from], c.fromNumberAfter);
    // Checked only here, because a star number brings a length and speed of its own.
    if (c.fromNumberAfter == 0) {
      EXPECT_EQ(s.SectionTrainLength[from], 0);
      EXPECT_EQ(s.SectionTrainSpeed[from], 0);
    }
    const Screen& screen = fresh.io->screen;
    EXPECT_EQ(ReadSigns(screen, 406, 72, ColourWhite, 6), "019849");
    const bool name = c.fromNumberAfter == 0;
    // A name starts 8 pixels further right than a number, 41 against 33, and is in the label
    // colour.
    EXPECT_EQ(ReadSigns(screen, name ? 41 : 33, 128, name ? ColourLabel : ColourWhite, name ? 1 : 6), c.fromShows);
    // The whole signal record is reset; a route state left at 2 would make the next drawing hand
    // on a number again.
    EXPECT_EQ(s.SignalRouteFrom[g], 0);
    EXPECT_EQ(s.SignalRouteTo[g], 0);
    EXPECT_EQ(s.SignalRouteState[g], 0);
    EXPECT_EQ(s.SignalAspect[g], 0);
    EXPECT_EQ(s.SignalApproachLocked[g], 0);
    EXPECT_EQ(s.SignalOccupiedEntry[g], 0);
    // Signal 4 faces right at 63,132 with its head 2 pixels out: grey now.
    EXPECT_EQ(screen.Pixel(69, 134), ColourGrey);
  }
}

TEST_F(Describer, DrawingChangesNoPixelOutsideTheElement) {
  Screen& screen = t.io->screen;
  const auto blank = [&] {
    // Colour 6 is drawn by nothing, so every pixel written shows.
    screen.SetColour(6, 0);
    screen.FilledBox(0, 0, 639, 479);
    return screen.Pixels();
  };
  for (int s = 1; s <= kSectionCount; ++s) {
    SCOPED_TRACE(s);
    const int x = st.SectionLabelX[s], y = st.SectionLabelY[s];
    Bounds b{x - 2, y - 2, x + 24, y + 6};
    // A track end of 0 is left out; adding it would stretch the bounds to the screen's left edge
    // and hide stray pixels there.
    if (st.SectionTrackX1[s] > 0) b.Add(st.SectionTrackX1[s], y + 2);
    if (st.SectionTrackX2[s] > 0) b.Add(st.SectionTrackX2[s], y + 2);
    if (s == 27) {
      b.Add(293, 46);
      b.Add(403, 18);
    }
    // Draws the box name first and then a full six-digit number, each on a newly blanked screen.
    for (const int number : {0, 123456}) {
      const auto before = blank();
      st.SectionTrainNumber[s] = number;
      DrawTrainNumber(*t.sim, s);
      EXPECT_EQ(ChangedOutside(before, screen, b), 0) << number;
    }
  }
  for (int g = 1; g <= kSignalCount; ++g) {
    SCOPED_TRACE(g);
    // The same reach on both sides, so the direction a signal faces need not be known. It covers
    // the front marker, 8 pixels out, or 10 with a moved head.
    const int reach = 10 + 2 * st.SignalFlag[g];
    const Bounds b{st.SignalX[g] - reach, st.SignalY[g], st.SignalX[g] + reach, st.SignalY[g] + 4};
    // Together with the blocking below, this makes both the foot and the front marker appear, so
    // the signal is drawn at its full width.
    st.SignalRouteEndCount[g] = 1;
    st.SignalBlockedFrom[g] = 1;
    const auto before = blank();
    DrawSignal(*t.sim, g);
    EXPECT_EQ(ChangedOutside(before, screen, b), 0);
  }
}

// A section end without a signal holds signal number 0, so drawing index 0 must leave the whole
// picture as it was.
TEST_F(Describer, IndexZeroDrawsNothing) {
  const auto before = t.io->screen.Pixels();
  DrawTrainNumber(*t.sim, 0);
  DrawSignal(*t.sim, 0);
  EXPECT_EQ(t.io->screen.Pixels(), before);
}

}  // namespace
}  // namespace zolmer
