/*
 * Gives a path new content through a callback that writes to an open stream. What lstat finds
 * picks the way: straight into the path, or into a temporary file that is then renamed. Both ways
 * end in Close, whose result decides whether the write counts.
 */
#include "model/replace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zolmer {
namespace {

// Flushes and closes; err gets the first failure, keeping one set by write.
bool Close(std::FILE* file, bool ok, std::string& err) {
  // The call stands before the test of ok, so the stream is flushed even after a failed write; the
  // same holds for fclose below.
  if (std::fflush(file) != 0 && ok) {
    err = std::strerror(errno);
    ok = false;
  }
  // Catches a failed write that the callback did not report.
  if (std::ferror(file) != 0 && ok) {
    err = "a write failed";
    ok = false;
  }
  if (std::fclose(file) != 0 && ok) {
    err = std::strerror(errno);
    ok = false;
  }
  return ok;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::function<bool(std::FILE*, std::string&)>& write,
                 std::string& err) {
  struct stat info {};
  // lstat looks at a link itself, not its target. If it fails, as for a new file, the temporary
  // way is taken.
  if (lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
      err = std::strerror(errno);
      return false;
    }
    return Close(file, write(file, err), err);
  }

  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = folder + "." + name + ".XXXXXX";
  // mkstemp replaces the X's in temp itself, so unlink and rename below use the real name.
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    err = std::strerror(errno);
    return false;
  }
  // mkstemp makes the file private; a finished file gets the usual rights.
  const mode_t mask = umask(0);
  // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives rights
  // 0644.
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    err = std::strerror(errno);
    // Without a stream the descriptor must be closed here; later fclose does it.
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  if (!Close(file, write(file, err), err)) {
    unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    err = std::strerror(errno);
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace zolmer
