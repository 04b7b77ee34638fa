#include "session/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string_view>
#include <thread>

namespace zolmer {
namespace {

// The process id the holder wrote, or "" when it has not written it yet.
std::string HolderOf(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return {};
  std::string_view pid(text, static_cast<std::size_t>(n));
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.remove_suffix(1);
  return pid.find_first_not_of("0123456789") == std::string_view::npos ? std::string(pid) : std::string();
}

bool SameFile(int fd, const std::string& path) {
  struct stat open {};
  struct stat named {};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

}  // namespace

std::string LockPathOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, name) + "." + path.substr(name) + ".lock";
}

FileLock::~FileLock() {
  Release();
}

bool FileLock::Acquire(const std::string& path, std::string& err) {
  Release();
  const std::string lockPath = LockPathOf(path);
  // A holder that ends removes its lock file; one opened just before that is
  // no longer the file under the name, and the next round opens the new one.
  for (int round = 0; round < 100; ++round) {
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) {
        ::close(fd);
        return true;
      }
      // The holder writes its id just after it took the lock.
      std::string holder = HolderOf(fd);
      for (int wait = 0; holder.empty() && wait < 20; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        holder = HolderOf(fd);
      }
      ::close(fd);
      err = path + " is in use by another session (" +
            (holder.empty() ? std::string("a process that did not say which") : "process " + holder) + ")";
      return false;
    }
    if (!SameFile(fd, lockPath)) {
      ::close(fd);
      continue;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
      [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    fd_ = fd;
    lockPath_ = lockPath;
    return true;
  }
  return true;
}

void FileLock::Release() {
  if (fd_ < 0) return;
  // Removed while still held, so no one locks a file that is about to go.
  ::unlink(lockPath_.c_str());
  ::close(fd_);
  fd_ = -1;
  lockPath_.clear();
}

}  // namespace zolmer
