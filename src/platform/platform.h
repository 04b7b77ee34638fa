// What the simulation reaches the outside world through: screen, keys, mouse,
// clock, tones, randomness, date and the one text file of the event log.
// Both back ends derive from this; the simulation never talks to the OS itself.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/screen.h"

namespace zolmer {

// Scan codes of the keys ReadKey reports as NUL plus scan code.
enum ScanCode : int {
  kScanF1 = 59,
  kScanF2 = 60,
  kScanF3 = 61,
  kScanF4 = 62,
  kScanF5 = 63,
  kScanF6 = 64,
  kScanF7 = 65,
  kScanF8 = 66,
  kScanF9 = 67,
  kScanF10 = 68,
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
};

inline std::string ScanKey(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

class Platform {
 public:
  explicit Platform(Millis startClock, std::uint64_t seed);
  virtual ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  Screen screen;

  // The one clock: every pass, tone and wait moves it on by its own length.
  Millis Clock() const { return clock_; }
  void AdvanceClock(Millis ms) { clock_ += ms; }
  // Back to where a run begins: the clock at startClock, the randomness drawn
  // afresh from seed, a blank screen, the log closed and no end asked. A
  // rewind replays the session from here.
  void Restart(Millis startClock, std::uint64_t seed);

  void SetGraphicsScreen() { screen.ClearScreen(); }
  virtual void SetTextScreen() {}

  // "" when no key waits; one sign, or NUL and the scan code.
  virtual std::string ReadKey() = 0;
  // Whether ReadKey would give a key, so a pass with none makes no string.
  // Each back end says; one default beside them would keep the call indirect.
  virtual bool KeyWaiting() = 0;
  virtual int MouseX() = 0;
  virtual int MouseY() = 0;
  virtual int MouseButtons() = 0;
  // Modal; returns the button chosen, from 1, or 0 when no answer can be had.
  virtual int MessageBox(int icon, std::string_view text, int defaultButton, std::string_view buttons) = 0;

  void Tone(int frequency, int ticks);
  void WaitTicks(int ticks);
  // Print at the text cursor; a bell sign rings.
  void Print(std::string_view text);
  int Random(int n);
  // Draws Random(n) up to `most` times while each value is at most `above`,
  // and returns how many were drawn. The first value above it is kept back
  // for the Random(n) that would have drawn it, and so, with keepAll, is every
  // value: the sequence is then as if nothing had been drawn.
  std::int64_t DrawWhileAtMost(int n, int above, std::int64_t most, bool keepAll = false);
  // How many raw values the sequence has handed out, kept-back ones not counted.
  std::uint64_t RandomDraws() const { return draws_; }
  // Bytes written to the log so far.
  std::uint64_t LogBytes() const { return logBytes_; }

  virtual std::string DateText();
  virtual std::string TimeText();

  // The event log's text channel. Creation never follows a link and never
  // reuses a file that is there; err gets the reason when it fails.
  bool FileExists(const std::string& name) const;
  // Whether the log may replace what stands at name: a regular file, or a
  // link that dangles or leads to one (the link itself goes, not its target).
  // Anything else, a device, a pipe, a folder, is left alone; why says what it is.
  bool MayReplace(const std::string& name, std::string& why) const;
  bool DeleteFile(const std::string& name);
  bool OpenCreate(const std::string& name, std::string& err);
  void WriteText(std::string_view text);
  void WriteLine(std::string_view text);
  void CloseFile();
  bool FileOpen() const { return fd_ >= 0; }
  // A write that failed, kept so the run can end with the reason.
  const std::string& FileError() const { return fileError_; }

  void ExitProgram(int code);
  // A failure that ends the run: the message goes to stderr, status is 1.
  void Fail(std::string_view message, int code = 1);
  bool ExitRequested() const { return exitRequested_; }
  int ExitCode() const { return exitCode_; }

 protected:
  // A back end plays the tone or waits for real; the clock has already moved on.
  virtual void PlayTone(int frequency, Millis ms) = 0;
  virtual void Pause(Millis ms) = 0;
  // Writes all of text to the open log file; false with the reason when a
  // write fails.
  virtual bool WriteAll(std::string_view text, std::string& err);

 private:
  Millis clock_;
  std::uint64_t NextRaw();
  int Uniform(int n, std::vector<std::uint64_t>* taken);

  std::mt19937_64 random_;
  // Raw values drawn ahead and kept back, the next one last.
  std::vector<std::uint64_t> ahead_;
  std::uint64_t draws_ = 0;
  std::uint64_t logBytes_ = 0;
  int fd_ = -1;
  std::string fileError_;
  bool exitRequested_ = false;
  int exitCode_ = 0;
};

// What Platform::MayReplace says, for a file the session writes elsewhere.
bool MayReplaceFile(const std::string& name, std::string& why);

}  // namespace zolmer
