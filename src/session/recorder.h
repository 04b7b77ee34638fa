// Writes a session as it is played, as a headless script that replays it: a
// header, every input at the clock of the pass that took it, the answers to
// message boxes, and a checkpoint of the whole state once per simulated minute.
// Every call writes its whole lines at once with write(2), so a session killed
// at any moment loses at most the input of its last pass. Front-end neutral: a
// back end reports what each pass takes, the recorder knows the rest.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/sim.h"
#include "session/session_input.h"

namespace zolmer {

// How the first line of a recording begins.
inline constexpr std::string_view kRecordingMark = "# zolmer ";
// The last line of a recording whose session ended; a resume cuts it off.
inline constexpr std::string_view kEndOfSession = "# end of session";

// A clock as a recording's header writes it: HH:MM:SS.mmm.
std::string ClockText(Millis ms);

class Recorder final : public InputRecorder {
 public:
  Recorder() = default;
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // A new recording at path. A file already there is first moved to a name
  // that shows when it was last written (see KeepPrevious); nothing is lost.
  bool Create(const std::string& path, std::string& err);
  // Goes on with the recording at path, after its first `keep` bytes.
  bool Append(const std::string& path, std::size_t keep, std::string& err);

  // Cuts the recording back to its first `keep` bytes, to go on from there
  // (a rewind); ContinueFrom then says where.
  bool CutAt(std::size_t keep, std::string& err);

  // The state a checkpoint hashes, and the minute it last did.
  void Attach(const Sim& sim) { sim_ = &sim; }
  // `made` is when the recording began, as the platform's date and time give it.
  void Header(std::string_view version, std::string_view made, std::uint64_t seed, Millis start);
  // Text copied in as it is, such as the replayed part of an earlier recording.
  void Raw(std::string_view text);
  // The first pass to be recorded follows clock (after start-up, or where a
  // replay ended, with the mouse buttons then down); input is timed from there.
  void ContinueFrom(Millis clock, int buttons);

  // What a pass about to run at clock takes: the keys that became readable and
  // the mouse as it reads it. Writes a checkpoint first when the simulated
  // minute changed.
  void Pass(Millis clock, const std::vector<std::string>& keys, int x, int y, int buttons) override;
  void Answer(int button, Millis ms) override;
  // A wait up to clock: replays as the passes it stands for.
  void Elapsed(Millis clock) override;
  // The session ended at clock: the last pass is covered, and the end marked.
  void End(Millis clock);

  bool Active() const { return fd_ >= 0; }
  // The next pass it is told of writes a checkpoint (the minute has turned),
  // so that pass must not be skipped.
  bool CheckpointWaiting() const { return fd_ >= 0 && sim_ != nullptr && sim_->st.SimTime != lastMinute_; }
  // The clock the recording has reached: the pass of its last input.
  Millis LastClock() const { return lastClock_; }
  const std::string& Path() const { return path_; }
  // Set once when a write failed: the recording stopped, the reason.
  const std::string& Failure() const { return failure_; }
  // Where Create moved the previous recording, or "".
  const std::string& KeptPrevious() const { return keptPrevious_; }

 private:
  void Wait(std::string& out, Millis clock);
  // Whether path still names the file being written; a recording deleted or
  // replaced under the session stops, with the reason, instead of going on
  // into a file nobody can find. Checked once a simulated minute.
  bool StillAtPath();
  void Write(const std::string& text);

  int fd_ = -1;
  std::string path_;
  std::string failure_;
  std::string keptPrevious_;
  const Sim* sim_ = nullptr;
  Millis lastClock_ = 0;
  int lastMinute_ = -1;
  int lastButtons_ = 0;
  int lastX_ = -1;
  int lastY_ = -1;
};

// Moves the file at path to a name beside it that shows when it was last
// written (ZOLMER.REC -> ZOLMER.2026-12-23_16-30-00.REC), never over another
// file. Returns the new name, or "" with err set when it cannot.
std::string KeepPrevious(const std::string& path, std::string& err);

// The newest of the recording at path and the ones kept beside it, or "".
std::string MostRecentRecording(const std::string& path);

// Where the session of a log is recorded: the log's name with the extension .REC.
std::string RecordingPathOfLog(const std::string& logPath);

// Copies the file at path to a name as KeepPrevious gives, leaving it in place.
std::string KeepCopy(const std::string& path, std::string& err);

}  // namespace zolmer
