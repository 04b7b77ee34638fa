/*
 * Turns live input into script lines on a file descriptor, and handles the renaming and copying of
 * earlier recordings. Create or Append opens the file, Attach and ContinueFrom set the state and
 * clock that later lines are measured from, and Pass, Elapsed and Answer then add lines until End.
 * Times are written as differences from lastClock_, so a clock set wrongly shifts everything after
 * it. An open fd_ means recording is on; a failed write or a lost file closes it, keeps the reason
 * in failure_ and turns later input calls into no-ops.
 */
#include "session/recorder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "model/state_hash.h"

namespace zolmer {
namespace {

// Reads errno, so callers build their message before a close or unlink can overwrite it.
std::string Reason() {
  return std::strerror(errno);
}

// Bit 1 is left and bit 2 is right; 3 gives "both". Callers rule out 0 first, since it would also
// read as "both".
const char* ButtonsName(int buttons) {
  return buttons == 1 ? "left" : buttons == 2 ? "right" : "both";
}

// path split at the extension of its last component: "dir/ZOLMER" and ".REC".
std::pair<std::string, std::string> SplitExtension(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot in a folder name or at the start of the file name starts no extension: "a.b/LOG" and
  // "dir/.REC" come back whole. Without a slash, npos + 1 wraps to 0, so the last test also covers
  // a plain ".REC".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) return {path, ""};
  return {path.substr(0, dot), path.substr(dot)};
}

}  // namespace

// Hours wrap at 24, which keeps the text within what the script's start line accepts: 90061001 ms
// (25 h 1 min 1.001 s) gives 01:01:01.001.
std::string ClockText(Millis ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", static_cast<long long>(ms / 3600000 % 24),
                static_cast<long long>(ms / 60000 % 60), static_cast<long long>(ms / 1000 % 60),
                static_cast<long long>(ms % 1000));
  return text;
}

// Closes without the end marker, so a recording dropped before End reads back as one that did not
// end.
Recorder::~Recorder() {
  if (fd_ >= 0) ::close(fd_);
}

bool Recorder::Create(const std::string& path, std::string& err) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
    err = "it is not a regular file";
    return false;
  }
  if (::lstat(path.c_str(), &info) == 0) {
    keptPrevious_ = KeepPrevious(path, err);
    if (keptPrevious_.empty()) return false;
  }
  // O_EXCL makes the open fail if something took the name after the move above, instead of writing
  // over it.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    err = Reason();
    return false;
  }
  path_ = path;
  return true;
}

bool Recorder::Append(const std::string& path, std::size_t keep, std::string& err) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) {
    err = Reason();
    return false;
  }
  struct stat info {};
  // Only a file longer than keep is cut; a shorter one is left as it is, because ftruncate would
  // pad it with zero bytes.
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) ||
      (static_cast<std::size_t>(info.st_size) > keep && ::ftruncate(fd_, static_cast<off_t>(keep)) != 0)) {
    err = S_ISREG(info.st_mode) ? Reason() : "not a regular file";
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  path_ = path;
  return true;
}

bool Recorder::CutAt(std::size_t keep, std::string& err) {
  if (fd_ < 0) {
    err = failure_.empty() ? "the session is not recorded" : failure_;
    return false;
  }
  // Create's file is written at its offset, not appended to: it goes to the new end.
  if (::ftruncate(fd_, static_cast<off_t>(keep)) != 0 || ::lseek(fd_, 0, SEEK_END) < 0) {
    err = Reason();
    return false;
  }
  return true;
}

// The first line is a comment to the script parser, but its mark is what makes the file count as a
// recording. Seed and start must come before any line that runs a pass, or the parser refuses
// them.
void Recorder::Header(std::string_view version, std::string_view made, std::uint64_t seed, Millis start) {
  Write(std::string(kRecordingMark) + std::string(version) + " session, recorded " + std::string(made) +
        "; replay with: zolmer --headless --script FILE\nseed " + std::to_string(seed) + "\nstart " + ClockText(start) +
        "\n");
}

// Leaves lastClock_ alone, so ContinueFrom has to set the clock that the copied text ends at.
void Recorder::Raw(std::string_view text) {
  Write(std::string(text));
}

void Recorder::ContinueFrom(Millis clock, int buttons) {
  lastClock_ = clock;
  lastButtons_ = buttons;
  // Takes the current minute as already hashed, so the next checkpoint waits for the minute to
  // turn. This needs Attach to have come first.
  if (sim_ != nullptr) lastMinute_ = sim_->st.SimTime;
}

// Brings the script's clock up to the pass. With lastClock_ at 1000, a key at 1016 gives "wait
// 16"; a second key in the same pass adds no wait.
void Recorder::Wait(std::string& out, Millis clock) {
  if (clock <= lastClock_) return;
  out += "wait " + std::to_string(clock - lastClock_) + "\n";
  lastClock_ = clock;
}

void Recorder::Pass(Millis clock, const std::vector<std::string>& keys, int x, int y, int buttons) {
  if (fd_ < 0) return;
  std::string out;
  if (sim_ != nullptr && sim_->st.SimTime != lastMinute_) {
    // The checkpoint goes before this pass's input because it hashes the state before the pass
    // runs, and a replay compares it at that same point.
    lastMinute_ = sim_->st.SimTime;
    if (!StillAtPath()) return;
    Wait(out, clock);
    out += "checkpoint " + StateHash(*sim_) + "\n";
  }
  for (const std::string& key : keys) {
    const std::string name = ScriptKeyName(key);
    Wait(out, clock);
    out += name.empty() ? "# a key the script cannot name was left out\n" : "key " + name + "\n";
  }
  // The simulation reads the position only while a button is down.
  if (buttons != lastButtons_ || (buttons != 0 && (x != lastX_ || y != lastY_))) {
    Wait(out, clock);
    if (buttons == 0) {
      out += "release\n";
    } else {
      out += std::string("hold ") + ButtonsName(buttons) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    // Updated only when a line is written: moves with no button down leave no trace. A press at 10
    // 20 dragged to 12 20 gives two hold lines, then "release".
    lastButtons_ = buttons;
    lastX_ = x;
    lastY_ = y;
  }
  if (!out.empty()) Write(out);
}

void Recorder::Elapsed(Millis clock) {
  if (fd_ < 0) return;
  std::string out;
  Wait(out, clock);
  if (!out.empty()) Write(out);
}

// Written without a wait and without moving lastClock_. The time the box stood open is therefore
// also part of the next wait, which the parser allows for when it bounds that wait.
void Recorder::Answer(int button, Millis ms) {
  if (fd_ < 0) return;
  Write("answer " + std::to_string(button) + " " + std::to_string(ms) + "\n");
}

void Recorder::End(Millis clock) {
  if (fd_ < 0) return;
  std::string out;
  // At least one pass: the one the session ended in.
  Wait(out, std::max(clock, lastClock_ + 1));
  // To the parser this line is a comment; ReadRecording looks for it as the last line to tell that
  // the session ended.
  out += std::string(kEndOfSession) + "\n";
  Write(out);
  ::close(fd_);
  fd_ = -1;
}

bool Recorder::StillAtPath() {
  struct stat open {};
  struct stat named {};
  // Device and inode together identify a file. The check is needed because writes to a deleted
  // file still succeed through the open descriptor, so Write would notice nothing.
  if (::fstat(fd_, &open) == 0 && ::stat(path_.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
      open.st_ino == named.st_ino) {
    return true;
  }
  failure_ = "cannot write the recording " + path_ + ": it was deleted or replaced";
  ::close(fd_);
  fd_ = -1;
  return false;
}

// write may take only part of the text, so the loop goes on from done. A result of 0 counts as a
// failure, or the loop might never finish.
void Recorder::Write(const std::string& text) {
  std::size_t done = 0;
  while (fd_ >= 0 && done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure_ = "cannot write the recording " + path_ + ": " + (n < 0 ? Reason() : "nothing was written");
      ::close(fd_);
      fd_ = -1;
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

// Gives the file at from the first free name beside path that shows the time
// when; from is gone afterwards. A hard link never replaces a file that is
// there, as rename would.
std::string MoveToDatedName(const std::string& from, const std::string& path, std::time_t when, std::string& err) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[64];
  std::strftime(stamp, sizeof stamp, ".%Y-%m-%d_%H-%M-%S", &local);
  const auto [stem, extension] = SplitExtension(path);
  for (int n = 1; n < 1000; ++n) {
    // The first try has no number and the next ones count from 2, so a second file with the same
    // stamp gets "-2" before its extension.
    const std::string name = stem + stamp + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
    if (::link(from.c_str(), name.c_str()) == 0) {
      // For a moment the file has both names. If the old one cannot be removed, the new one is
      // taken back, leaving the file where it was.
      if (::unlink(from.c_str()) != 0) {
        err = "cannot move " + from + " aside: " + Reason();
        ::unlink(name.c_str());
        return {};
      }
      return name;
    }
    // Only a taken name is worth another number; any other error would meet the next name too.
    if (errno != EEXIST) {
      err = "cannot keep " + path + " as " + name + ": " + Reason();
      return {};
    }
  }
  err = "cannot keep " + path + ": too many kept under the same time";
  return {};
}

std::string KeepPrevious(const std::string& path, std::string& err) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    err = "cannot keep the previous recording " + path + ": " + Reason();
    return {};
  }
  // The time comes from lstat, so for a symbolic link it is the link's own.
  return MoveToDatedName(path, path, info.st_mtime, err);
}

std::string RecordingPathOfLog(const std::string& logPath) {
  return SplitExtension(logPath).first + ".REC";
}

std::string KeepCopy(const std::string& path, std::string& err) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  struct stat info {};
  if (!in || ::stat(path.c_str(), &info) != 0) {
    err = "cannot read " + path + ": " + Reason();
    return {};
  }
  const std::string temporary = path + ".copy";
  // A ".copy" file already there makes this fail rather than be overwritten.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    err = "cannot copy " + path + " to " + temporary + ": " + Reason();
    return {};
  }
  const std::string data = text.str();
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the copy gets its dated name, so that name never stands
  // for a half-written file.
  const bool written = done == data.size() && ::fsync(fd) == 0;
  if (!written) err = "cannot copy " + path + " to " + temporary + ": " + Reason();
  ::close(fd);
  std::string kept = written ? MoveToDatedName(temporary, path, info.st_mtime, err) : "";
  // After a successful move the temporary name is already gone; this clears it when writing or
  // moving failed.
  if (kept.empty()) ::unlink(temporary.c_str());
  return kept;
}

std::string MostRecentRecording(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto [stem, extension] = SplitExtension(base);
  std::string best;
  std::timespec bestTime{};
  // Keeps the newest regular file by seconds, then nanoseconds. On a tie the earlier candidate
  // stays, so path itself, considered first, wins over a kept one.
  auto consider = [&](const std::string& candidate) {
    struct stat info {};
    if (::stat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    const std::timespec t = info.st_mtim;
    if (best.empty() || t.tv_sec > bestTime.tv_sec || (t.tv_sec == bestTime.tv_sec && t.tv_nsec > bestTime.tv_nsec)) {
      best = candidate;
      bestTime = t;
    }
  };
  consider(path);
  if (DIR* dir = ::opendir(folder.c_str()); dir != nullptr) {
    while (const dirent* entry = ::readdir(dir)) {
      // The 20 is the dot and the 19 characters of the stamp. For ZOLMER.REC a kept name needs at
      // least 6 + 20 + 4 = 30 characters, so the 10 of the recording itself do not match again.
      const std::string name = entry->d_name;
      // stem.YYYY-MM-DD_HH-MM-SS[-N]extension
      if (name.size() >= stem.size() + 20 + extension.size() && name.compare(0, stem.size() + 1, stem + ".") == 0 &&
          name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
        consider(slash == std::string::npos ? name : folder + "/" + name);
      }
    }
    ::closedir(dir);
  }
  return best;
}

}  // namespace zolmer
