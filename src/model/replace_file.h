// Writing a file whole or not at all.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace zolmer {

// Writes path through write(file, err): into a temporary file in the same
// folder, renamed over path only once it is complete, so a failure (a full
// disk) keeps the earlier file of that name and leaves no temporary one. A
// path that names something other than a regular file (a device, a pipe, a
// link) is written in place instead, as renaming would replace it.
bool ReplaceFile(const std::string& path, const std::function<bool(std::FILE*, std::string&)>& write, std::string& err);

}  // namespace zolmer
