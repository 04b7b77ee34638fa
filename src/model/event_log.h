// ZOLMER.LOG: a start line, one stamped line per event, an end line.
#pragma once

#include <string>
#include <string_view>

#include "model/sim.h"

namespace zolmer {

enum LogKindCode : int {
  kLogMessage = 0,
  kLogError = 1,
  kLogRoute = 2,
  kLogSignal = 3,
  kLogTrain = 4,
  kLogPlan = 5,
};

// The simulated time in seconds, with the carries of a pending tick made.
int SimStampSeconds(int simTime, int simSeconds);
// "hh:mm:ss" of SimStampSeconds.
std::string SimTimeStamp(int stampSeconds);

void OpenLog(Sim& sim);
void LogEvent(Sim& sim);
// Sets LogText and LogKind and logs; the usual way a Part reports.
void LogEvent(Sim& sim, int kind, std::string_view text);
void CloseLog(Sim& sim);

}  // namespace zolmer
