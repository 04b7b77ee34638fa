// Writes the benchmarks' operator session as a recording file, for catching
// up with it where a benchmark cannot reach: the window (--resume FILE) and
// the page.
//
//   zolmer-bench-recording FILE [HOURS]     (default 9 hours, seed 9; the
//   operator of the nine-hour catch-up benchmark)
#include <charconv>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "operator_recording.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: zolmer-bench-recording FILE [HOURS]\n";
    return 2;
  }
  int hours = 9;
  if (argc == 3) {
    const std::string_view text = argv[2];
    const auto got = std::from_chars(text.data(), text.data() + text.size(), hours);
    if (got.ec != std::errc() || got.ptr != text.data() + text.size() || hours < 1 || hours > 20) {
      std::cerr << "zolmer-bench-recording: HOURS must be a whole number from 1 to 20\n";
      return 2;
    }
  }
  std::string err;
  const std::string text = zolmer::AsRecording(
      zolmer::OperatorScript(9, hours * 3600000LL, zolmer::kNineHourGaps.first, zolmer::kNineHourGaps.second), 9, err);
  if (text.empty()) {
    std::cerr << "zolmer-bench-recording: " << err << '\n';
    return 1;
  }
  std::ofstream out(argv[1]);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "zolmer-bench-recording: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
