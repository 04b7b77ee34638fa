// Keeps two sessions from writing the same file: a lock file beside it
// (".NAME.lock") held with flock for as long as the session runs, naming the
// process that holds it. The lock file, not the file itself, carries the lock,
// because a session replaces its log and moves an earlier recording aside.
#pragma once

#include <string>

namespace zolmer {

class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Locks path for this process. False only when another process holds it,
  // err then naming the file and that process; a folder where no lock file
  // can be made is not locked, and whatever writes there finds out itself.
  bool Acquire(const std::string& path, std::string& err);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::string lockPath_;
};

// The lock file of path: ".NAME.lock" in the same folder.
std::string LockPathOf(const std::string& path);

}  // namespace zolmer
