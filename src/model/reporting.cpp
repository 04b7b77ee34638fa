/*
 * Keeps one message and one notice in the station state, so a new post overwrites the earlier one
 * of its sort.
 */
#include "model/reporting.h"

#include <string>

namespace zolmer {

void PostMessage(Sim& sim, int kind, std::string_view text) {
  sim.st.MessageText = std::string(text);
  sim.st.MessageKind = kind;
}

void PostNotice(Sim& sim, int mode, std::string_view text) {
  sim.st.NoticeText = std::string(text);
  sim.st.NoticeMode = mode;
}

void RefusalBeep(Sim& sim) {
  sim.io.Tone(4000, 1);
}

}  // namespace zolmer
