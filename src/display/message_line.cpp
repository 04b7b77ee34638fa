/*
 * Turns messages into notices and shows them on the status line. ComposeMessage puts the prefixed
 * text and its mode into the station. ShowNotice logs, sounds and draws it, sets its expiry and
 * returns the mode to idle. NoticeExpiry later calls ShowNotice in that idle mode, which brings
 * back the idle text.
 */
#include "display/message_line.h"

#include <string>

#include "display/palette.h"
#include "display/switch_drawing.h"
#include "model/event_log.h"

namespace zolmer {
namespace {

constexpr std::string_view kErrorPrefix = "FOUT: ";
constexpr std::string_view kWarningPrefix = "LET OP: ";
constexpr std::string_view kPlanChangePrefix = "Procesplan is AANGEPAST: ";

struct NoticeLook {
  int background;
  int text;
  Millis stays;  // 0: the idle notice stays until replaced
  int logKind;
};

NoticeLook LookOf(int mode) {
  switch (mode) {
    case kNoticeNormal:
      return {ColourGrey, ColourWhite, 3000, kLogMessage};
    case kNoticeWarning:
      return {ColourRed, ColourWhite, 6000, kLogError};
    case kNoticePlanChange:
      return {ColourGrey, ColourYellow, 9000, kLogMessage};
    default:
      return {ColourGrey, ColourWhite, 0, kLogMessage};
  }
}

void SoundOf(Sim& sim, int mode) {
  if (mode == kNoticeWarning) {
    for (int i = 0; i < 3; ++i) sim.io.Tone(1000, 1);
  } else if (mode == kNoticePlanChange) {
    sim.io.Tone(4000, 1);
    sim.io.Tone(2000, 1);
  }
}

// A new plain notice (or the idle one) means the refusal it marked is over.
void ClearConflictMarks(Sim& sim) {
  Station& st = sim.st;
  for (int w = 1; w <= kSwitchCount; ++w) {
    if (st.SwitchConflictMark[w] == 0) continue;
    // Cleared first, so that DrawSwitch draws the switch without its mark.
    st.SwitchConflictMark[w] = 0;
    DrawSwitch(sim, w);
  }
}

}  // namespace

const std::string_view kIdleNotice = "Testversie van de simulator van seinpost Zolmer. Uitleg: zie README.md";

void ComposeMessage(Sim& sim) {
  Station& st = sim.st;
  // Errors and warnings share this mode; a plan change replaces it below.
  st.NoticeMode = kNoticeWarning;
  switch (st.MessageKind) {
    case kMessageError:
      st.NoticeText = std::string(kErrorPrefix) + st.MessageText;
      break;
    case kMessageWarning:
      st.NoticeText = std::string(kWarningPrefix) + st.MessageText;
      break;
    case kMessagePlanChange:
      st.NoticeText = std::string(kPlanChangePrefix) + st.MessageText;
      st.NoticeMode = kNoticePlanChange;
      break;
    default:
      break;
  }
  st.MessageKind = kMessageNone;
}

void ShowNotice(Sim& sim) {
  Station& st = sim.st;
  Screen& screen = sim.io.screen;
  const int mode = st.NoticeMode;
  const NoticeLook look = LookOf(mode);
  // Warnings and plan changes leave the conflict marks standing.
  if (mode == kNoticeIdle || mode == kNoticeNormal) ClearConflictMarks(sim);
  if (mode != kNoticeIdle) LogEvent(sim, look.logKind, st.NoticeText);

  screen.SetColour(look.background, look.background);
  screen.FilledBox(62, 231, 638, 244);
  screen.SetColour(look.text, look.background);
  SoundOf(sim, mode);
  screen.TextAt(63, 241, mode == kNoticeIdle ? kIdleNotice : std::string_view(st.NoticeText));
  // Counted from when the text appears, after the tones.
  if (look.stays > 0) st.NoticeExpiry = sim.io.Clock() + look.stays;
  st.NoticeMode = kNoticeIdle;
}

void NoticeExpiry(Sim& sim) {
  Station& st = sim.st;
  // A notice still waiting to be shown keeps its mode, and the idle text does not replace it.
  // Setting the expiry to 0 keeps the idle text from being drawn again at each call.
  if (st.NoticeExpiry > 0 && st.NoticeMode == kNoticeIdle && sim.io.Clock() > st.NoticeExpiry) {
    st.NoticeExpiry = 0;
    ShowNotice(sim);
  }
}

}  // namespace zolmer
