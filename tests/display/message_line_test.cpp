/*
 * Posts text to a fresh simulation, runs the display steps directly or through passes, and reads
 * back pixels, tones, log lines and Station fields. ComposeMessage turns a posted message into
 * NoticeText and NoticeMode; ShowNotice then draws the pending notice, clears the mode and, unless
 * it is the idle one, sets the expiry. NoticeExpiry later puts the idle text back.
 */
#include "display/message_line.h"

#include <gtest/gtest.h>

#include <string>

#include "display/palette.h"
#include "display/switch_drawing.h"
#include "support/screen_text.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

using testing::AllColour;
using testing::ShowsText;
using testing::SignCount;
using testing::TestSim;

// The last line of the log, without its time stamp.
std::string LastEvent(const TestSim& t) {
  std::string log = t.Log();
  // Drops the closing line break; otherwise rfind would find that one and the last line would come
  // out empty.
  if (log.size() >= 2) log.resize(log.size() - 2);
  const std::size_t start = log.rfind("\r\n");
  const std::string line = log.substr(start == std::string::npos ? 0 : start + 2);
  // The stamp fills the first 8 characters and the text starts at index 10, after the ';' and one
  // more character. A line without that shape gives an empty string.
  return line.size() > 10 && line[8] == ';' ? line.substr(10) : "";
}

TEST(ShowNotice, TheFourModes) {
  struct Case {
    int mode;
    int background, colour;
    const char* logLine;  // nullptr: nothing logged
    int tones, lastTone;
    Millis stays;  // 0: the expiry is left alone
  };
  const Case cases[] = {
      {0, ColourGrey, ColourWhite, nullptr, 0, 0, 0},
      {1, ColourGrey, ColourWhite, "Bericht: een melding", 0, 0, 3000},
      {2, ColourRed, ColourWhite, "FOUT   : een melding", 3, 1000, 6000},
      {3, ColourGrey, ColourYellow, "Bericht: een melding", 2, 2000, 9000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TestSim t;
    Station& st = t.st();
    const std::string eventBefore = LastEvent(t);
    const int tonesBefore = t.io->TonesPlayed();
    // An arbitrary marker: in mode 0 it must survive, which shows that the idle notice sets no
    // expiry.
    st.NoticeExpiry = 1234;
    PostNotice(*t.sim, c.mode, "een melding");
    ShowNotice(*t.sim);

    const Screen& screen = t.io->screen;
    EXPECT_TRUE(AllColour(screen, 62, 231, 62, 244, c.background));
    EXPECT_TRUE(AllColour(screen, 638, 231, 638, 244, c.background));
    const std::string_view shown = c.mode == 0 ? kIdleNotice : "een melding";
    EXPECT_TRUE(ShowsText(screen, 63, 241, c.colour, c.background, shown));
    EXPECT_EQ(t.io->TonesPlayed() - tonesBefore, c.tones);
    if (c.tones > 0) {
      EXPECT_EQ(t.io->LastToneFrequency(), c.lastTone);
    }
    EXPECT_EQ(LastEvent(t), c.logLine != nullptr ? c.logLine : eventBefore);
    EXPECT_EQ(st.NoticeExpiry, c.stays > 0 ? t.io->Clock() + c.stays : 1234);
    EXPECT_EQ(st.NoticeMode, 0);
  }
}

TEST(ShowNotice, TheIdleNoticeFitsTheStrip) {
  // Signs are 8 pixels wide from column 63, so 71 of them end at 630, while 72 would reach 638,
  // the column that must stay background.
  EXPECT_LE(SignCount(kIdleNotice), 71);
  EXPECT_NE(kIdleNotice.find("README.md"), std::string_view::npos);
}

TEST(ShowNotice, PlainNoticesClearTheConflictMarks) {
  struct Case {
    int mode;
    bool cleared;
  };
  const Case cases[] = {{0, true}, {1, true}, {2, false}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TestSim t;
    Station& st = t.st();
    const int w = 5;
    // The mark lies on the side away from the legs and towards the diverging track. Switch 5 at
    // 103,172 has its legs to the right and diverges upwards, so the pixel is 101,170.
    const int markX = st.SwitchX[w] - 2 * st.SwitchLegDirection[w];
    const int markY = st.SwitchY[w] + 2 * st.SwitchBranchDirection[w];
    st.SwitchConflictMark[w] = 1;
    DrawSwitch(*t.sim, w);
    // Without this, a mark that was never drawn would pass as cleared.
    ASSERT_EQ(t.io->screen.Pixel(markX, markY), ColourYellowBlink);
    PostNotice(*t.sim, c.mode, "weg ermee");
    ShowNotice(*t.sim);
    EXPECT_EQ(st.SwitchConflictMark[w], c.cleared ? 0 : 1);
    EXPECT_EQ(t.io->screen.Pixel(markX, markY), c.cleared ? ColourBlack : ColourYellowBlink);
  }
}

TEST(ComposeMessage, PrefixAndModeByKind) {
  struct Case {
    int kind;
    const char* text;
    int mode;
  };
  const Case cases[] = {{kMessageError, "FOUT: iets", kNoticeWarning},
                        {kMessageWarning, "LET OP: iets", kNoticeWarning},
                        {kMessagePlanChange, "Procesplan is AANGEPAST: iets", kNoticePlanChange}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TestSim t;
    PostMessage(*t.sim, c.kind, "iets");
    ComposeMessage(*t.sim);
    EXPECT_EQ(t.st().NoticeText, c.text);
    EXPECT_EQ(t.st().NoticeMode, c.mode);
    EXPECT_EQ(t.st().MessageKind, 0);
  }
}

TEST(ComposeMessage, OfTwoMessagesInOnePassOnlyTheLastIsShownAndLogged) {
  TestSim t;
  PostMessage(*t.sim, kMessageError, "de eerste");
  PostMessage(*t.sim, kMessageWarning, "de tweede");
  // The second post replaces the first before a pass picks it up. The logged line carries two
  // prefixes: "FOUT" from the notice mode and "LET OP" from the message kind.
  t.Passes(2);
  EXPECT_EQ(LastEvent(t), "FOUT   : LET OP: de tweede");
  EXPECT_EQ(t.Log().find("de eerste"), std::string::npos);
  EXPECT_TRUE(ShowsText(t.io->screen, 63, 241, ColourWhite, ColourRed, "LET OP: de tweede"));
}

TEST(NoticeExpiry, TheIdleNoticeReturnsOnceTheTextHasHadItsTime) {
  TestSim t;
  Station& st = t.st();
  PostNotice(*t.sim, kNoticeWarning, "pas op");
  ShowNotice(*t.sim);
  const Millis shownAt = t.io->Clock();

  // The clock now equals the expiry, which is not enough: it has to be past it.
  t.io->AdvanceClock(6000);
  NoticeExpiry(*t.sim);
  EXPECT_EQ(st.NoticeExpiry, shownAt + 6000) << "not yet past";
  EXPECT_EQ(t.io->screen.Pixel(62, 231), ColourRed);

  // One millisecond past the limit, so only the pending mode can hold the idle notice back.
  t.io->AdvanceClock(1);
  st.NoticeMode = kNoticeNormal;
  NoticeExpiry(*t.sim);
  EXPECT_EQ(st.NoticeExpiry, shownAt + 6000) << "a pending notice goes first";

  st.NoticeMode = kNoticeIdle;
  const std::string eventBefore = LastEvent(t);
  NoticeExpiry(*t.sim);
  EXPECT_EQ(st.NoticeExpiry, 0);
  EXPECT_TRUE(ShowsText(t.io->screen, 63, 241, ColourWhite, ColourGrey, kIdleNotice));
  EXPECT_EQ(LastEvent(t), eventBefore);
}

}  // namespace
}  // namespace zolmer
