// Station: every table and scalar of the simulation, in one plain struct.
// Tables are sized count + 1 and indexed from 1; index 0 stays unused except
// for the spare signal record 0. The field lists below are the single source
// for the struct and for the state dump.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace zolmer {

inline constexpr int kSectionCount = 48;
inline constexpr int kSignalCount = 65;
inline constexpr int kSwitchCount = 82;
inline constexpr int kButtonCount = 17;
inline constexpr int kPlanLineCount = 100;
inline constexpr int kCompletedLineCount = 6;
inline constexpr int kCommLineCount = 10;
inline constexpr int kDigitScratchCount = 100;
inline constexpr int kGlyphCodes = 23;

// A table indexed by element number, 0 to Count; element numbers are ints
// throughout, as the tables themselves hold them.
template <typename T, int Count>
struct Indexed {
  std::array<T, static_cast<std::size_t>(Count) + 1> v{};
  T& operator[](int i) {
    assert(i >= 0 && i <= Count);
    return v[static_cast<std::size_t>(i)];
  }
  const T& operator[](int i) const {
    assert(i >= 0 && i <= Count);
    return v[static_cast<std::size_t>(i)];
  }
  static constexpr int size() { return Count + 1; }
  auto begin() { return v.begin(); }
  auto end() { return v.end(); }
  auto begin() const { return v.begin(); }
  auto end() const { return v.end(); }
};

// X(type, name) per field of one element.
#define ZOLMER_SECTION_FIELDS(X) \
  X(int, SectionLabelX)          \
  X(int, SectionLabelY)          \
  X(int, SectionTrackX1)         \
  X(int, SectionTrackX2)         \
  X(std::string, SectionName)    \
  X(int, SectionLeftSignal)      \
  X(int, SectionRightSignal)     \
  X(int, SectionTrainNumber)     \
  X(int, SectionOccupancy)       \
  X(int, SectionTrainLength)     \
  X(int, SectionTrainSpeed)      \
  X(int, SectionRouteLock)       \
  X(Millis, SectionEnterDue)     \
  X(Millis, SectionLeaveDue)     \
  X(int, SectionAnnouncedNumber) \
  X(int, SectionDepartureTime)

#define ZOLMER_SIGNAL_FIELDS(X)       \
  X(int, SignalNumber)                \
  X(int, SignalX)                     \
  X(int, SignalY)                     \
  X(int, SignalDirection)             \
  X(int, SignalFlag)                  \
  X(int, SignalRouteState)            \
  X(int, SignalRouteFrom)             \
  X(int, SignalRouteTo)               \
  X(std::string, SignalRouteElements) \
  X(int, SignalOccupiedEntry)         \
  X(int, SignalAspect)                \
  X(int, SignalApproachLocked)        \
  X(Millis, SignalReleaseTime)        \
  X(int, SignalRouteEndCount)         \
  X(Millis, SignalEndReleaseTime)     \
  X(int, SignalBlockedTo)             \
  X(int, SignalBlockedFrom)

#define ZOLMER_SWITCH_FIELDS(X) \
  X(int, SwitchX)               \
  X(int, SwitchY)               \
  X(int, SwitchApproachEnd)     \
  X(int, SwitchStraightEnd)     \
  X(int, SwitchLegDirection)    \
  X(int, SwitchBranchDirection) \
  X(int, SwitchExtraLeg)        \
  X(std::string, SwitchName)    \
  X(int, SwitchPosition)        \
  X(int, SwitchActualPosition)  \
  X(Millis, SwitchMoveDue)      \
  X(int, SwitchRouteLock)       \
  X(int, SwitchTimeLock)        \
  X(Millis, SwitchLockUntil)    \
  X(int, SwitchOccupancy)       \
  X(Millis, SwitchEnterDue)     \
  X(Millis, SwitchLeaveDue)     \
  X(int, SwitchConflictMark)

#define ZOLMER_BUTTON_FIELDS(X) \
  X(int, ButtonX)               \
  X(int, ButtonY)               \
  X(std::string, ButtonLabel)   \
  X(int, ButtonPage)            \
  X(int, ButtonPressed)

// Shared by the process plan and its completed lines.
#define ZOLMER_PLAN_FIELDS(X)     \
  X(int, PlanTrainNumber)         \
  X(int, PlanAction)              \
  X(int, PlanTime)                \
  X(int, PlanStartTime)           \
  X(int, PlanFrom)                \
  X(int, PlanTo)                  \
  X(std::string, PlanComposition) \
  X(int, PlanTrainLength)         \
  X(int, PlanSpeed)               \
  X(int, PlanDelay)               \
  X(int, PlanTrainEntered)

#define ZOLMER_COMM_FIELDS(X) \
  X(std::string, CommLines)   \
  X(int, CommUnconfirmed)

#define ZOLMER_SCALARS(X)                                             \
  X(int, SectionCount, 0)                                             \
  X(int, SignalCount, 0)                                              \
  X(int, SwitchCount, 0)                                              \
  X(int, ButtonCount, kButtonCount)                                   \
  X(std::uint32_t, PassCount, 0)                                      \
  X(std::string, LastKey, "")                                         \
  X(int, MouseLatch, 0)                                               \
  X(int, PlanTopLine, 1)                                              \
  X(int, RouteIndicationMode, 1)                                      \
  X(std::string, RouteIndicationText, "volgens de werkelijkheid.   ") \
  X(Millis, AutoReturnTime, 0)                                        \
  X(int, SimTime, 1500)                                               \
  X(int, SimSeconds, 0)                                               \
  X(Millis, NextSecondDue, 0)                                         \
  X(int, LabelsShown, 1)                                              \
  X(int, ActiveTab, 6)                                                \
  X(int, ColourScheme, 0)                                             \
  X(int, RouteMode, 0)                                                \
  X(int, RouteOperation, 1)                                           \
  X(int, RouteRequestReady, 0)                                        \
  X(int, ClickedSection, 0)                                           \
  X(int, RepairState, 0)                                              \
  X(int, MessageKind, 0)                                              \
  X(int, NoticeMode, 0)                                               \
  X(int, EditDialogRequest, 0)                                        \
  X(int, StarNumberCounter, 1)                                        \
  X(std::string, LogText, "")                                         \
  X(int, LogKind, 0)                                                  \
  X(int, ReaderPosition, 0)                                           \
  X(Millis, BlinkDue, 0)                                              \
  X(int, BlinkPhase, 0)                                               \
  X(int, LastShownTab, 0)                                             \
  X(int, WindowFrameColour, 1)                                        \
  X(std::string, MessageText, "")                                     \
  X(std::string, NoticeText, "")                                      \
  X(Millis, NoticeExpiry, 0)                                          \
  X(int, PromptKind, 0)                                               \
  X(std::string, PromptText, "")                                      \
  X(int, BlockingMode, 0)                                             \
  X(int, BlockingSignal, 0)                                           \
  X(int, BlockingPlaced, 0)                                           \
  X(std::string, RouteModeLabel, "")                                  \
  X(int, FirstSection, 0)                                             \
  X(int, SecondSection, 0)                                            \
  X(int, PlanPage, 0)                                                 \
  X(int, ActivePlanLine, 0)                                           \
  X(int, ActiveCompletedSlot, 0)                                      \
  X(int, EditedPlanLine, 0)                                           \
  X(int, PlanPageDrawn, 0)                                            \
  X(int, PlanNumberEntry, 0)                                          \
  X(std::string, TypedNumber, "")                                     \
  X(int, RouteEditFrom, 0)                                            \
  X(int, RouteEditTo, 0)                                              \
  X(int, RouteEditState, 0)                                           \
  X(std::string, TypedSectionNumber, "")                              \
  X(int, NumberChangeState, 0)                                        \
  X(int, NumberChangeSection, 0)                                      \
  X(std::string, OldNumberText, "")                                   \
  X(int, OccupiedEntryRequest, 0)                                     \
  X(int, PlanRequest, 0)                                              \
  X(int, PlanRequestLine, 0)                                          \
  X(Millis, ReleaseTime, 0)                                           \
  X(Millis, LongReleaseTime, 0)                                       \
  X(int, LastRouteEnd, 0)                                             \
  X(Millis, RepairEndTime, 0)                                         \
  X(int, LastDepotNumber24, 0)                                        \
  X(int, LastDepotNumber12, 0)                                        \
  X(int, CommIndex, 0)                                                \
  X(int, CommState, 0)                                                \
  X(Millis, CommDue, 0)                                               \
  X(int, CommRinging, 0)                                              \
  X(Millis, CommNextRing, 0)                                          \
  X(int, IncidentState, 0)                                            \
  X(Millis, IncidentDue, 0)                                           \
  X(std::string, IncidentLine1, "")                                   \
  X(std::string, IncidentLine2, "")

struct Station {
#define ZOLMER_DECLARE_SECTION(type, name) Indexed<type, kSectionCount> name;
  ZOLMER_SECTION_FIELDS(ZOLMER_DECLARE_SECTION)
#undef ZOLMER_DECLARE_SECTION
#define ZOLMER_DECLARE_SIGNAL(type, name) Indexed<type, kSignalCount> name;
  ZOLMER_SIGNAL_FIELDS(ZOLMER_DECLARE_SIGNAL)
#undef ZOLMER_DECLARE_SIGNAL
#define ZOLMER_DECLARE_SWITCH(type, name) Indexed<type, kSwitchCount> name;
  ZOLMER_SWITCH_FIELDS(ZOLMER_DECLARE_SWITCH)
#undef ZOLMER_DECLARE_SWITCH
#define ZOLMER_DECLARE_BUTTON(type, name) Indexed<type, kButtonCount> name;
  ZOLMER_BUTTON_FIELDS(ZOLMER_DECLARE_BUTTON)
#undef ZOLMER_DECLARE_BUTTON
#define ZOLMER_DECLARE_PLAN(type, name) Indexed<type, kPlanLineCount> name;
  ZOLMER_PLAN_FIELDS(ZOLMER_DECLARE_PLAN)
#undef ZOLMER_DECLARE_PLAN
#define ZOLMER_DECLARE_COMM(type, name) Indexed<type, kCommLineCount> name;
  ZOLMER_COMM_FIELDS(ZOLMER_DECLARE_COMM)
#undef ZOLMER_DECLARE_COMM

  // The six most recently completed plan lines, with the plan's own fields.
  struct Completed {
#define ZOLMER_DECLARE_COMPLETED(type, name) Indexed<type, kCompletedLineCount> name;
    ZOLMER_PLAN_FIELDS(ZOLMER_DECLARE_COMPLETED)
#undef ZOLMER_DECLARE_COMPLETED
  } CompletedLines;

  // Glyph indices of the digits of a number being drawn.
  Indexed<int, kDigitScratchCount> DigitScratch;

  // The screen block slots of the two glyph sets, codes 0 to 22.
  Indexed<int, kGlyphCodes - 1> GlyphsA;
  Indexed<int, kGlyphCodes - 1> GlyphsB;

#define ZOLMER_DECLARE_SCALAR(type, name, start) type name = start;
  ZOLMER_SCALARS(ZOLMER_DECLARE_SCALAR)
#undef ZOLMER_DECLARE_SCALAR
};

}  // namespace zolmer
