// Runs a shell command as a user would type it and keeps what it printed,
// for the tests that drive the program from outside.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace zolmer::testing {

struct Outcome {
  int status = -1;     // the exit status, -1 when killed by a signal
  std::string output;  // stdout and stderr together
};

inline Outcome Shell(const std::string& command) {
  Outcome run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

}  // namespace zolmer::testing
