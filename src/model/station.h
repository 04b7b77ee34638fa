// Station: every table and scalar of the simulation, in one plain struct.
// Tables are sized count + 1 and indexed from 1; index 0 stays unused except
// for the spare signal record 0. The field lists below are the single source
// for the struct and for the state dump.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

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

// Every write to a table of a Station, of any Station on this thread: a step
// that reads only tables finds them as it last saw them while this stands
// still. Kept per thread, so that runs on several threads do not share it.
inline thread_local std::uint64_t tTableWrites = 0;
inline void CountTableWrite() {
  ++tTableWrites;
}

// A table indexed by element number, 0 to Count; element numbers are ints
// throughout, as the tables themselves hold them. Any access that could write
// is counted, so that a step can tell that what it reads has not changed; a
// step that only looks reads through a const Station.
template <typename T, int Count>
class Indexed {
 public:
  T& operator[](int i) {
    assert(i >= 0 && i <= Count);
    ++writes_;
    CountTableWrite();
    return v_[static_cast<std::size_t>(i)];
  }
  const T& operator[](int i) const {
    assert(i >= 0 && i <= Count);
    return v_[static_cast<std::size_t>(i)];
  }
  std::uint64_t Writes() const { return writes_; }
  static constexpr int size() { return Count + 1; }
  auto begin() {
    ++writes_;
    CountTableWrite();
    return v_.begin();
  }
  auto end() { return v_.end(); }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }

 private:
  std::array<T, static_cast<std::size_t>(Count) + 1> v_{};
  std::uint64_t writes_ = 0;
};

inline constexpr Millis kNothingDue = std::numeric_limits<Millis>::max();

// Due times that a sweep acts on once the clock has passed them: those above 0,
// or, with AnyNonZero, every one but 0. Beside the times the table keeps a
// bound at or below every such time in rows 1 to Count, so the sweep can be
// skipped while the clock has not passed it. Writes go through Set, which
// lowers the bound; Sweep owns the skip, the sweep and making the bound exact
// again afterwards, so no step can forget either. NextDueClock reads the bound
// of every table of the field lists below.
template <int Count, bool AnyNonZero = false>
class DueTable {
 public:
  const Millis& operator[](int i) const {
    assert(i >= 0 && i <= Count);
    return v_[static_cast<std::size_t>(i)];
  }
  void Set(int i, Millis at) {
    assert(i >= 0 && i <= Count);
    v_[static_cast<std::size_t>(i)] = at;
    CountTableWrite();
    if (i > 0 && Pending(at) && at < earliest_) earliest_ = at;
  }
  // A sweep at this clock finds nothing due: every time it could act on is at
  // or above the clock.
  bool NoneDue(Millis clock) const { return clock <= earliest_; }
  // The earliest time a sweep can act on, kNothingDue for none.
  Millis Earliest() const { return earliest_; }
  // Calls row(i) for rows 1 to Count unless the bound says none is due at
  // clock; open runs it regardless. A row the sweep left pending below the
  // clock it ran at was passed over (a switch movement commanded back): it is
  // left out of the bound until it is Set again, so the sweep does not run
  // every pass for it.
  template <typename Row>
  void Sweep(bool open, Millis clock, Row&& row) {
    if (!open && NoneDue(clock)) return;
    for (int i = 1; i <= Count; ++i) row(i);
    earliest_ = kNothingDue;
    for (std::size_t i = 1; i < v_.size(); ++i) {
      if (Pending(v_[i]) && v_[i] >= clock && v_[i] < earliest_) earliest_ = v_[i];
    }
  }

  void Clear() {
    v_.fill(0);
    CountTableWrite();
    earliest_ = kNothingDue;
  }
  static constexpr int size() { return Count + 1; }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }

 private:
  static bool Pending(Millis at) { return AnyNonZero ? at != 0 : at > 0; }
  std::array<Millis, static_cast<std::size_t>(Count) + 1> v_{};
  Millis earliest_ = kNothingDue;
};

template <typename T, int Count>
using DueTimes = DueTable<Count, false>;
template <typename T, int Count>
using NonZeroDueTimes = DueTable<Count, true>;

// A table whose step only acts on rows above 0: it counts those in rows 1 to
// Count, so the step can be skipped while there are none. Writes go through Set.
template <typename T, int Count>
class CountedTable {
 public:
  const T& operator[](int i) const {
    assert(i >= 0 && i <= Count);
    return v_[static_cast<std::size_t>(i)];
  }
  void Set(int i, T value) {
    assert(i >= 0 && i <= Count);
    T& slot = v_[static_cast<std::size_t>(i)];
    if (i > 0) positive_ += (value > 0 ? 1 : 0) - (slot > 0 ? 1 : 0);
    slot = value;
    CountTableWrite();
  }
  int Positive() const { return positive_; }
  void Clear() {
    v_.fill(T{});
    positive_ = 0;
    CountTableWrite();
  }
  static constexpr int size() { return Count + 1; }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }

 private:
  std::array<T, static_cast<std::size_t>(Count) + 1> v_{};
  int positive_ = 0;
};

// The plan's tables, whose write counts the edge traffic step keeps its
// candidate lines by.
template <typename T, int Count>
using Tracked = Indexed<T, Count>;

// X(type, name, table) per field of one element; table is Indexed unless a
// step guards on the field.
#define ZOLMER_SECTION_FIELDS(X)          \
  X(int, SectionLabelX, Indexed)          \
  X(int, SectionLabelY, Indexed)          \
  X(int, SectionTrackX1, Indexed)         \
  X(int, SectionTrackX2, Indexed)         \
  X(std::string, SectionName, Indexed)    \
  X(int, SectionLeftSignal, Indexed)      \
  X(int, SectionRightSignal, Indexed)     \
  X(int, SectionTrainNumber, Indexed)     \
  X(int, SectionOccupancy, Indexed)       \
  X(int, SectionTrainLength, Indexed)     \
  X(int, SectionTrainSpeed, Indexed)      \
  X(int, SectionRouteLock, Indexed)       \
  X(Millis, SectionEnterDue, DueTimes)    \
  X(Millis, SectionLeaveDue, DueTimes)    \
  X(int, SectionAnnouncedNumber, Indexed) \
  X(int, SectionDepartureTime, Indexed)

#define ZOLMER_SIGNAL_FIELDS(X)                \
  X(int, SignalNumber, Indexed)                \
  X(int, SignalX, Indexed)                     \
  X(int, SignalY, Indexed)                     \
  X(int, SignalDirection, Indexed)             \
  X(int, SignalFlag, Indexed)                  \
  X(int, SignalRouteState, CountedTable)       \
  X(int, SignalRouteFrom, Indexed)             \
  X(int, SignalRouteTo, Indexed)               \
  X(std::string, SignalRouteElements, Indexed) \
  X(int, SignalOccupiedEntry, Indexed)         \
  X(int, SignalAspect, CountedTable)           \
  X(int, SignalApproachLocked, Indexed)        \
  X(Millis, SignalReleaseTime, DueTimes)       \
  X(int, SignalRouteEndCount, Indexed)         \
  X(Millis, SignalEndReleaseTime, DueTimes)    \
  X(int, SignalBlockedTo, Indexed)             \
  X(int, SignalBlockedFrom, Indexed)

#define ZOLMER_SWITCH_FIELDS(X)               \
  X(int, SwitchX, Indexed)                    \
  X(int, SwitchY, Indexed)                    \
  X(int, SwitchApproachEnd, Indexed)          \
  X(int, SwitchStraightEnd, Indexed)          \
  X(int, SwitchLegDirection, Indexed)         \
  X(int, SwitchBranchDirection, Indexed)      \
  X(int, SwitchExtraLeg, Indexed)             \
  X(std::string, SwitchName, Indexed)         \
  X(int, SwitchPosition, Indexed)             \
  X(int, SwitchActualPosition, Indexed)       \
  X(Millis, SwitchMoveDue, NonZeroDueTimes)   \
  X(int, SwitchRouteLock, Indexed)            \
  X(int, SwitchTimeLock, Indexed)             \
  X(Millis, SwitchLockUntil, NonZeroDueTimes) \
  X(int, SwitchOccupancy, Indexed)            \
  X(Millis, SwitchEnterDue, DueTimes)         \
  X(Millis, SwitchLeaveDue, DueTimes)         \
  X(int, SwitchConflictMark, Indexed)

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

// What a step acts on by itself beside the due tables, next to the fields it
// reads: WORK(condition) for work a step finds in the next pass, AT(condition,
// time) for a clock time a step acts after. NextDueClock is made from this
// list and from every due table of the field lists above, so a new one is
// added here and nowhere else.
#define ZOLMER_WAKES(WORK, AT)                                                   \
  WORK(st.RouteRequestReady == 1 && st.RouteMode != 0)                           \
  WORK(SignalsMayChange(st))                                                     \
  WORK(DeparturesMayStart(st))                                                   \
  WORK(EdgeTrafficMayMove(st))                                                   \
  WORK(st.RepairState == 1)                                                      \
  WORK(st.NoticeMode != 0)                                                       \
  WORK(st.MessageKind != 0)                                                      \
  WORK(st.EditDialogRequest != 0)                                                \
  WORK(st.CommState == 1)                                                        \
  /* a call rings only while another tab is shown */                             \
  WORK(st.CommState == 2 && st.ActiveTab == kCommunicationsTab)                  \
  AT(true, st.BlinkDue)                                                          \
  AT(true, st.NextSecondDue)                                                     \
  AT(st.CommState == 0 && st.CommDue > 0, st.CommDue)                            \
  AT(st.CommRinging == 1 && st.ActiveTab != kCommunicationsTab, st.CommNextRing) \
  AT(st.RepairState == 2 && st.RepairEndTime > 0, st.RepairEndTime)

// What the steps that look at the whole layout (signals, departures, edge
// traffic) read: the tables, through the count of writes to any of them, and
// the few scalars they take. Such a step finds nothing new to do while
// this is what it was when it last ran, as it would have written what it did.
struct StepInputs {
  std::uint64_t writes = std::numeric_limits<std::uint64_t>::max();
  int simTime = -1;
  int routeIndicationMode = -1;
  int depot24 = -1;
  int depot12 = -1;
  bool operator==(const StepInputs&) const = default;
};

// The plan lines that may enter at an edge of the layout in this minute, in
// line order, kept by the edge traffic step; valid while the plan's writes and
// SimTime are those it was made for.
struct EntryCandidates {
  std::uint64_t planWrites = std::numeric_limits<std::uint64_t>::max();
  int simTime = -1;
  int count = 0;
  std::array<int, kPlanLineCount> line{};
  std::array<int, kPlanLineCount> entry{};
};

struct Station {
#define ZOLMER_DECLARE_SECTION(type, name, table) table<type, kSectionCount> name;
  ZOLMER_SECTION_FIELDS(ZOLMER_DECLARE_SECTION)
#undef ZOLMER_DECLARE_SECTION
#define ZOLMER_DECLARE_SIGNAL(type, name, table) table<type, kSignalCount> name;
  ZOLMER_SIGNAL_FIELDS(ZOLMER_DECLARE_SIGNAL)
#undef ZOLMER_DECLARE_SIGNAL
#define ZOLMER_DECLARE_SWITCH(type, name, table) table<type, kSwitchCount> name;
  ZOLMER_SWITCH_FIELDS(ZOLMER_DECLARE_SWITCH)
#undef ZOLMER_DECLARE_SWITCH
#define ZOLMER_DECLARE_BUTTON(type, name) Indexed<type, kButtonCount> name;
  ZOLMER_BUTTON_FIELDS(ZOLMER_DECLARE_BUTTON)
#undef ZOLMER_DECLARE_BUTTON
#define ZOLMER_DECLARE_PLAN(type, name) Tracked<type, kPlanLineCount> name;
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

  // Not part of the state (never dumped): what the guarded steps keep to skip
  // work that cannot change anything.
  EntryCandidates EntryLines;
  // The write count of ButtonPressed when every button was last found up.
  std::uint64_t ButtonsUpAfter = std::numeric_limits<std::uint64_t>::max();
  // What the layout steps read when they last ran.
  StepInputs SignalsSeen;
  StepInputs DeparturesSeen;
  StepInputs EdgesSeen;
  // For tests: every guarded step runs as if its guard were open. Read only
  // through StepMayAct.
  bool GuardsForcedOpen = false;
};

// Whether a guarded step runs: its guard says it may act, or the guards are
// forced open.
inline bool StepMayAct(const Station& st, bool mayAct) {
  return mayAct || st.GuardsForcedOpen;
}

inline StepInputs InputsOf(const Station& st) {
  return {tTableWrites, st.SimTime, st.RouteIndicationMode, st.LastDepotNumber24, st.LastDepotNumber12};
}

// Only signals with a route recorded are looked at.
inline bool SignalsMayChange(const Station& st) {
  return st.SignalRouteState.Positive() > 0 && st.SignalsSeen != InputsOf(st);
}
// A train starts only over a signal that shows proceed.
inline bool DeparturesMayStart(const Station& st) {
  return st.SignalAspect.Positive() > 0 && st.DeparturesSeen != InputsOf(st);
}
inline bool EdgeTrafficMayMove(const Station& st) {
  return st.EdgesSeen != InputsOf(st);
}

// One timed sweep of a due table, skipped while the clock (read now, as an
// earlier sweep of the pass may have moved it with a tone) has not passed the
// table's earliest time.
template <int Count, bool AnyNonZero, typename Row>
void SweepDue(const Station& st, DueTable<Count, AnyNonZero>& table, Millis clock, Row&& row) {
  table.Sweep(StepMayAct(st, false), clock, std::forward<Row>(row));
}

}  // namespace zolmer
