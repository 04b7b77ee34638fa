// zolmer-fuzz-corpus DIR SCRIPT...: the byte form of each script for the Sim
// fuzzer's seed corpus (DIR/NAME.bin); the script reader's seeds are the
// scripts themselves.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "fuzz/input_stream.h"

// A script that cannot be used or written is reported and the rest are still converted; the exit
// status is then 1, against 2 for a wrong call.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: zolmer-fuzz-corpus DIR SCRIPT...\n";
    return 2;
  }
  const std::string dir = argv[1];
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string path = argv[i];
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string err;
    const auto script = zolmer::ParseScript(path, text.str(), err);
    // A file that did not open leaves the stream failed, even if the parser accepts the empty
    // text.
    if (!in || !script) {
      std::cerr << "zolmer-fuzz-corpus: cannot use " << path << ": " << (err.empty() ? "cannot read it" : err) << '\n';
      status = 1;
      continue;
    }
    const auto bytes = zolmer::EncodeScript(*script, 20000);
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    std::ofstream out(dir + "/" + name + ".bin", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << "zolmer-fuzz-corpus: cannot write " << dir << "/" << name << ".bin\n";
      status = 1;
    }
  }
  return status;
}
