// Reporting without drawing: a message or a notice is only stored here and
// shown by the loop in a later pass; a refusal is one short tone.
#pragma once

#include <string_view>

#include "model/sim.h"

namespace zolmer {

enum MessageKindCode : int { kMessageNone = 0, kMessageError = 1, kMessageWarning = 2, kMessagePlanChange = 3 };
enum NoticeModeCode : int { kNoticeIdle = 0, kNoticeNormal = 1, kNoticeWarning = 2, kNoticePlanChange = 3 };

void PostMessage(Sim& sim, int kind, std::string_view text);
void PostNotice(Sim& sim, int mode, std::string_view text);
void RefusalBeep(Sim& sim);

}  // namespace zolmer
