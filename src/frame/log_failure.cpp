/*
 * Asks at most once a run, since the flag is set before the box opens; the answer 1 requests an
 * exit with status 1.
 */
#include "frame/log_failure.h"

namespace zolmer {
namespace {

constexpr int kMessageBoxWarning = 2;

}  // namespace

void OfferStopAfterLogFailure(Sim& sim) {
  if (sim.logFailureAsked || sim.io.FileError().empty()) return;
  sim.logFailureAsked = true;
  if (sim.io.MessageBox(kMessageBoxWarning, kLogFailureQuestion, 1, kLogFailureButtons) == 1) sim.io.ExitProgram(1);
}

}  // namespace zolmer
