// Runs one regression scenario of tests/scenarios through the headless binary
// and compares what it wrote with what the scenario expects:
//   NAME.script      the headless script
//   NAME.log         the expected event log, without its two dated lines
//   NAME.dump.json   optional: fields the last dump written must hold, one
//                    "Field": value a line as the dump writes them
// The run happens in WORK/NAME, which keeps the actual log (NAME.log as
// written, NAME.actual.log comparable with the expected one) and every file
// the script wrote.
//
//   zolmer_scenario BINARY SCENARIOS WORK NAME        compare; status 1 on a difference
//   zolmer_scenario --update BINARY SCENARIOS WORK    rewrite every expected file
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "shape.h"

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs BINARY --headless on the script inside dir; the exit status, or -1.
int RunBinary(const std::string& binary, const fs::path& script, const fs::path& dir, const std::string& log) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    execl(binary.c_str(), binary.c_str(), "--headless", "--script", script.c_str(), "--log", log.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int raw = 0;
  if (waitpid(pid, &raw, 0) != pid) return -1;
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The log as the scenario keeps it: the start and end lines carry the
// computer's date and are left out; every other line must end in CR LF.
bool ComparableLog(const std::string& raw, std::string& out, std::string& err) {
  const std::vector<std::string> lines = Lines(raw);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (line.empty() || line.back() != '\r') {
      err = "line " + std::to_string(i + 1) + " of the log does not end in CR LF";
      return false;
    }
    line.pop_back();
    if (zolmer::testing::FitsShape(line, "##.##.#### ##:##:## Begin programma.") ||
        zolmer::testing::FitsShape(line, "##.##.#### ##:##:## Einde programma.")) {
      continue;
    }
    out += line + "\n";
  }
  if (!raw.empty() && raw.back() != '\n') {
    err = "the log's last line is not ended";
    return false;
  }
  return true;
}

// The field name of a dump line `  "Name": value,`, or "".
std::string FieldName(const std::string& line) {
  const std::size_t open = line.find('"');
  if (open == std::string::npos) return "";
  const std::size_t close = line.find('"', open + 1);
  if (close == std::string::npos || line.compare(close + 1, 1, ":") != 0) return "";
  return line.substr(open + 1, close - open - 1);
}

std::string Trimmed(std::string line) {
  while (!line.empty() && (line.back() == ',' || line.back() == ' ' || line.back() == '\r')) line.pop_back();
  std::size_t start = 0;
  while (start < line.size() && line[start] == ' ') ++start;
  return line.substr(start);
}

// The files of the script's dump commands, in order.
std::vector<std::string> Dumps(const std::string& script) {
  std::vector<std::string> files;
  for (std::string line : Lines(script)) {
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string command, argument;
    if (words >> command >> argument && command == "dump") files.push_back(argument);
  }
  return files;
}

struct Scenario {
  std::string binary;
  fs::path dir;   // the scenario files
  fs::path work;  // WORK/NAME
  std::string name;

  fs::path File(const std::string& ext) const { return dir / (name + ext); }
};

// Runs the scenario; on success `log` is the comparable log and `dump` the
// last dump's text ("" without one).
bool Run(const Scenario& s, std::string& log, std::string& dump) {
  std::error_code ec;
  fs::remove_all(s.work, ec);
  fs::create_directories(s.work, ec);
  if (ec) {
    std::cerr << s.name << ": cannot make " << s.work << ": " << ec.message() << '\n';
    return false;
  }
  const std::optional<std::string> script = ReadText(s.File(".script"));
  if (!script) {
    std::cerr << s.name << ": cannot read " << s.File(".script") << '\n';
    return false;
  }
  const int status = RunBinary(s.binary, fs::absolute(s.File(".script")), s.work, s.name + ".log");
  if (status != 0) {
    std::cerr << s.name << ": the program ended with status " << status << '\n';
    return false;
  }
  const std::optional<std::string> raw = ReadText(s.work / (s.name + ".log"));
  std::string err;
  if (!raw || !ComparableLog(*raw, log, err)) {
    std::cerr << s.name << ": " << (raw ? err : "no log was written") << '\n';
    return false;
  }
  WriteText(s.work / (s.name + ".actual.log"), log);
  // The last dump the run wrote: a script may stop before its last dump command.
  dump.clear();
  for (const std::string& file : Dumps(*script)) {
    if (const std::optional<std::string> text = ReadText(s.work / file)) dump = *text;
  }
  return true;
}

bool CompareLog(const Scenario& s, const std::string& actual) {
  const std::optional<std::string> expectedText = ReadText(s.File(".log"));
  if (!expectedText) {
    std::cerr << s.name << ": cannot read " << s.File(".log") << '\n';
    return false;
  }
  const std::vector<std::string> expected = Lines(*expectedText);
  const std::vector<std::string> got = Lines(actual);
  for (std::size_t i = 0; i < std::max(expected.size(), got.size()); ++i) {
    if (i < expected.size() && i < got.size() && expected[i] == got[i]) continue;
    std::cerr << s.File(".log").string() << ":" << i + 1 << ": the log differs\n"
              << "  expected: " << (i < expected.size() ? expected[i] : "(end of log)") << '\n'
              << "  actual:   " << (i < got.size() ? got[i] : "(end of log)") << '\n'
              << "  whole actual log: " << (s.work / (s.name + ".actual.log")).string() << '\n';
    return false;
  }
  return true;
}

// The actual dump lines by field name.
std::optional<std::string> ActualField(const std::string& dump, const std::string& name) {
  for (const std::string& line : Lines(dump)) {
    if (FieldName(line) == name) return Trimmed(line);
  }
  return std::nullopt;
}

bool CompareDump(const Scenario& s, const std::string& dump) {
  const std::optional<std::string> expected = ReadText(s.File(".dump.json"));
  if (!expected) return true;
  if (dump.empty()) {
    std::cerr << s.File(".dump.json").string() << ": the run wrote no dump to compare with\n";
    return false;
  }
  const std::vector<std::string> lines = Lines(*expected);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string name = FieldName(lines[i]);
    if (name.empty()) continue;
    const std::optional<std::string> got = ActualField(dump, name);
    if (got && *got == Trimmed(lines[i])) continue;
    std::cerr << s.File(".dump.json").string() << ":" << i + 1 << ": the dump differs in " << name << '\n'
              << "  expected: " << Trimmed(lines[i]) << '\n'
              << "  actual:   " << (got ? *got : "(no such field)") << '\n';
    return false;
  }
  return true;
}

// Writes the actual log, and the current values of the dump fields already
// chosen, as the new expected files.
bool Update(const Scenario& s, const std::string& log, const std::string& dump) {
  if (!WriteText(s.File(".log"), log)) return false;
  const std::optional<std::string> expected = ReadText(s.File(".dump.json"));
  if (!expected) return true;
  std::string updated;
  for (const std::string& line : Lines(*expected)) {
    const std::string name = FieldName(line);
    const std::optional<std::string> got = name.empty() ? std::nullopt : ActualField(dump, name);
    if (!got) {
      updated += line + "\n";
      continue;
    }
    const std::size_t last = line.find_last_not_of(" \r");
    const bool comma = last != std::string::npos && line[last] == ',';
    updated += line.substr(0, line.find('"')) + *got + (comma ? "," : "") + "\n";
  }
  return WriteText(s.File(".dump.json"), updated);
}

int Usage() {
  std::cerr << "usage: zolmer_scenario BINARY SCENARIOS WORK NAME\n"
               "       zolmer_scenario --update BINARY SCENARIOS WORK\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool update = !args.empty() && args[0] == "--update";
  if (args.size() != 4) return Usage();
  const std::size_t at = update ? 1 : 0;
  const std::string binary = fs::absolute(args[at]).string();
  const fs::path dir = args[at + 1];
  const fs::path work = args[at + 2];

  std::vector<std::string> names;
  if (update) {
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
  } else {
    names.push_back(args[3]);
  }

  int status = 0;
  for (const std::string& name : names) {
    const Scenario s{binary, dir, work / name, name};
    std::string log, dump;
    if (!Run(s, log, dump)) {
      status = 1;
      continue;
    }
    if (update) {
      if (!Update(s, log, dump)) {
        std::cerr << name << ": cannot write the expected files\n";
        status = 1;
      } else {
        std::cout << "updated " << name << '\n';
      }
    } else if (!CompareLog(s, log) || !CompareDump(s, dump)) {
      status = 1;
    }
  }
  return status;
}
