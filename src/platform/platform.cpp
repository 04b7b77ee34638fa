/*
 * Keeps simulated time, seeded random draws and one log file, with hooks for the back end. Tone
 * and WaitTicks move clock_ first and then call PlayTone or Pause. Raw random values come through
 * NextRaw into Uniform, and DrawWhileAtMost can put them back into ahead_ for later draws. Writing
 * needs OpenCreate first; an error stays in fileError_ and stops further writes until another file
 * is opened or Restart clears it.
 */
#include "platform/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <utility>
#include <vector>

namespace zolmer {
namespace {

constexpr int kBellFrequency = 880;
constexpr int kBellTicks = 2;

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

Platform::Platform(Millis startClock, std::uint64_t seed) : clock_(startClock), random_(seed) {}

Platform::~Platform() {
  CloseFile();
}

void Platform::Restart(Millis startClock, std::uint64_t seed) {
  CloseFile();
  clock_ = startClock;
  random_.seed(seed);
  // The colours the player chose are the window's, not the run's.
  std::vector<Recolour> recolouring = screen.Recolouring();
  screen = Screen();
  screen.SetRecolouring(std::move(recolouring));
  // Cleared only after CloseFile, which may itself store an error here.
  fileError_.clear();
  exitRequested_ = false;
  exitCode_ = 0;
}

void Platform::Tone(int frequency, int ticks) {
  if (frequency < 20 || ticks <= 0) return;
  const Millis ms = TicksToMillis(ticks);
  AdvanceClock(ms);
  PlayTone(frequency, ms);
}

void Platform::WaitTicks(int ticks) {
  if (ticks <= 0) return;
  const Millis ms = TicksToMillis(ticks);
  AdvanceClock(ms);
  Pause(ms);
}

void Platform::Print(std::string_view text) {
  const int bells = screen.Print(text);
  for (int i = 0; i < bells; ++i) Tone(kBellFrequency, kBellTicks);
}

// Values put back by DrawWhileAtMost come first. They count in draws_ again because it took them
// off.
std::uint64_t Platform::NextRaw() {
  ++draws_;
  if (ahead_.empty()) return random_();
  const std::uint64_t value = ahead_.back();
  ahead_.pop_back();
  return value;
}

// taken, when given, gets the raw values the draw used.
int Platform::Uniform(int n, std::vector<std::uint64_t>* taken) {
  // A range of one value or less uses up no raw value.
  if (n <= 1) return 0;
  // Rejection keeps every value equally likely and the sequence the same on
  // every standard library.
  const auto range = static_cast<std::uint64_t>(n);
  // The limit is a multiple of n. If max() were 15 and n 6, it would be 12: 0..11 hold each
  // remainder twice, and 12..15 are drawn again.
  const std::uint64_t limit = random_.max() - random_.max() % range;
  std::uint64_t value = NextRaw();
  if (taken != nullptr) taken->push_back(value);
  while (value >= limit) {
    value = NextRaw();
    if (taken != nullptr) taken->push_back(value);
  }
  return static_cast<int>(value % range);
}

int Platform::Random(int n) {
  return Uniform(n, nullptr);
}

// With n 6, above 3 and the values 2, 0, 5 the result is 2, and the next Random(6) gives 5.
std::int64_t Platform::DrawWhileAtMost(int n, int above, std::int64_t most, bool keepAll) {
  std::vector<std::uint64_t> taken;
  std::vector<std::uint64_t> kept;
  std::int64_t drawn = 0;
  for (; drawn < most; ++drawn) {
    // taken holds rejected raw values too, so a later Uniform with the same n goes through the
    // same rejections.
    taken.clear();
    const int value = Uniform(n, &taken);
    const bool stop = value > above;
    if (stop || keepAll) kept.insert(kept.end(), taken.begin(), taken.end());
    if (stop) break;
  }
  // Back in the order they came, the first on top.
  draws_ -= kept.size();
  // Whatever is left in ahead_ comes later in the sequence, so these go on top even if they were
  // taken from there.
  ahead_.insert(ahead_.end(), kept.rbegin(), kept.rend());
  return drawn;
}

std::string Platform::DateText() {
  const std::tm t = LocalNow();
  char text[64];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
  return text;
}

std::string Platform::TimeText() {
  const std::tm t = LocalNow();
  char text[64];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

bool Platform::FileExists(const std::string& name) const {
  struct stat info {};
  // lstat looks at the link itself, so a dangling link counts as there, just as it would make
  // O_EXCL fail.
  return lstat(name.c_str(), &info) == 0;
}

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

bool Platform::MayReplace(const std::string& name, std::string& why) const {
  return MayReplaceFile(name, why);
}

bool MayReplaceFile(const std::string& name, std::string& why) {
  struct stat info {};
  if (lstat(name.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return true;
  if (!S_ISLNK(info.st_mode)) {
    why = std::string("it is ") + KindOf(info.st_mode);
    return false;
  }
  struct stat target {};
  // stat follows the link, so its failure is how a dangling one passes.
  if (stat(name.c_str(), &target) != 0 || S_ISREG(target.st_mode)) return true;
  why = std::string("it is a link to ") + KindOf(target.st_mode);
  return false;
}

bool Platform::DeleteFile(const std::string& name) {
  return unlink(name.c_str()) == 0;
}

bool Platform::OpenCreate(const std::string& name, std::string& err) {
  CloseFile();
  // O_EXCL with O_NOFOLLOW: a link or file placed there since the delete is
  // refused instead of written through.
  fd_ = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    err = std::strerror(errno);
    return false;
  }
  fileError_.clear();
  return true;
}

bool Platform::WriteAll(std::string_view text, std::string& err) {
  while (!text.empty()) {
    const ssize_t written = write(fd_, text.data(), text.size());
    // A signal that came before any byte was written is no failure; the same bytes are tried
    // again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      err = std::strerror(errno);
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void Platform::WriteText(std::string_view text) {
  // After the first failure nothing more is written: lines that got through
  // later, once space came back, would hide the gap before them.
  if (fd_ < 0 || !fileError_.empty()) return;
  logBytes_ += text.size();
  // This is -1 where the file cannot seek, which rules out cutting back after a failure.
  const off_t before = lseek(fd_, 0, SEEK_CUR);
  std::string err;
  if (!WriteAll(text, err)) {
    // A text is written whole or not at all: cut off the part that got out.
    if (before >= 0 && ftruncate(fd_, before) != 0) err += "; the last line may be cut";
    fileError_ = err;
    std::cerr << "zolmer: writing the log failed: " << fileError_ << '\n';
  }
}

void Platform::WriteLine(std::string_view text) {
  std::string line(text);
  // Joined to the text first, so that a failed write cuts off the line and its ending together.
  line += "\r\n";
  WriteText(line);
}

void Platform::CloseFile() {
  if (fd_ < 0) return;
  if (close(fd_) != 0 && fileError_.empty()) {
    fileError_ = std::strerror(errno);
    std::cerr << "zolmer: closing the log failed: " << fileError_ << '\n';
  }
  // Given up even when close fails: the number may already belong to another file, which a second
  // close would hit.
  fd_ = -1;
}

void Platform::ExitProgram(int code) {
  // The first request decides the status; a later Fail still prints its message.
  if (exitRequested_) return;
  exitRequested_ = true;
  exitCode_ = code;
}

void Platform::Fail(std::string_view message, int code) {
  std::cerr << message << '\n';
  ExitProgram(code);
}

}  // namespace zolmer
