// The message line on the second status line: prefixed messages, notices in
// four modes, their tones, log lines and expiry.
#pragma once

#include <string_view>

#include "model/sim.h"

namespace zolmer {

enum MessageKindCode : int { kMessageNone = 0, kMessageError = 1, kMessageWarning = 2, kMessagePlanChange = 3 };
enum NoticeModeCode : int { kNoticeIdle = 0, kNoticeNormal = 1, kNoticeWarning = 2, kNoticePlanChange = 3 };

extern const std::string_view kIdleNotice;

// Posting: the loop composes and shows in later passes.
void PostMessage(Sim& sim, int kind, std::string_view text);
void PostNotice(Sim& sim, int mode, std::string_view text);

void ComposeMessage(Sim& sim);
void ShowNotice(Sim& sim);
// Once a second from the clock tick: the idle notice replaces an expired text.
void NoticeExpiry(Sim& sim);

}  // namespace zolmer
