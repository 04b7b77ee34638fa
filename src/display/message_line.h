// The message line on the second status line: prefixed messages, notices in
// four modes, their tones, log lines and expiry.
#pragma once

#include <string_view>

#include "model/reporting.h"
#include "model/sim.h"

namespace zolmer {

extern const std::string_view kIdleNotice;

void ComposeMessage(Sim& sim);
void ShowNotice(Sim& sim);
// Once a second from the clock tick: the idle notice replaces an expired text.
void NoticeExpiry(Sim& sim);

}  // namespace zolmer
