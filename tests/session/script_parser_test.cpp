/*
 * These tests hold ParseScript to its contract: it turns the text of a script into a list of
 * commands, or returns nothing and fills err. Tables of short scripts drive most of the tests. One
 * gives the operation and arguments expected of a good line, one the exact message for a bad line,
 * and one the tighter limits that apply to recordings. The last test feeds texts of several lines
 * to check line numbers and that one bad line refuses the whole script. Messages are compared
 * whole, so a change of wording in the parser shows up here.
 */
#include <gtest/gtest.h>

#include <string>

#include "session/script.h"

namespace zolmer {
namespace {

// One accepted line and the command it must give. Numbers fill a, b and c from the left and unused
// ones must be 0; text is what the script returns for the command: the characters of a key, a file
// name or a checkpoint's digits.
struct Parsed {
  const char* line;
  ScriptOp op;
  long long a, b, c;
  std::string text;
};

TEST(ParseScript, EveryCommandAndItsArguments) {
  // A time of day is packed as decimal HHMMSS: 09:05:07 gives 9 * 10000 + 5 * 100 + 7 = 90507, and
  // 15:30 gets zero seconds, so 153000. Hours run on to 99. For hold the button comes first, as 1
  // left, 2 right or 3 both, which moves x and y to b and c. The # key has the name Hash, since a
  // # begins a comment, as the last row shows.
  const Parsed cases[] = {
      {"wait 250", ScriptOp::Wait, 250, 0, 0, ""},
      {"wait 0", ScriptOp::Wait, 0, 0, 0, ""},
      {"until 15:30", ScriptOp::Until, 153000, 0, 0, ""},
      {"until 09:05:07", ScriptOp::Until, 90507, 0, 0, ""},
      {"until 24:00:30", ScriptOp::Until, 240030, 0, 0, ""},
      {"until 99:59:59", ScriptOp::Until, 995959, 0, 0, ""},
      {"key F1", ScriptOp::Key, 0, 0, 0, ScanKey(kScanF1)},
      {"key PgDn", ScriptOp::Key, 0, 0, 0, ScanKey(kScanPgDn)},
      {"key End", ScriptOp::Key, 0, 0, 0, ScanKey(kScanEnd)},
      {"key Space", ScriptOp::Key, 0, 0, 0, " "},
      {"key ]", ScriptOp::Key, 0, 0, 0, "]"},
      {"key 7", ScriptOp::Key, 0, 0, 0, "7"},
      {"key F4", ScriptOp::Key, 0, 0, 0, ScanKey(kScanF4)},
      {"key Hash", ScriptOp::Key, 0, 0, 0, "#"},
      {"key Enter", ScriptOp::Key, 0, 0, 0, "\r"},
      {"checkpoint 0123456789abcdef", ScriptOp::Checkpoint, 0, 0, 0, "0123456789abcdef"},
      {"click 0 0", ScriptOp::Click, 0, 0, 0, ""},
      {"click 639 479", ScriptOp::Click, 639, 479, 0, ""},
      {"rclick 100 322", ScriptOp::RightClick, 100, 322, 0, ""},
      {"both 10 20", ScriptOp::Both, 10, 20, 0, ""},
      {"hold left 1 2", ScriptOp::Hold, 1, 1, 2, ""},
      {"hold right 3 4", ScriptOp::Hold, 2, 3, 4, ""},
      {"hold both 5 6", ScriptOp::Hold, 3, 5, 6, ""},
      {"release", ScriptOp::Release, 0, 0, 0, ""},
      {"section 48", ScriptOp::Section, 48, 0, 0, ""},
      {"signal 1", ScriptOp::Signal, 1, 0, 0, ""},
      {"answer 2", ScriptOp::Answer, 2, 0, 0, ""},
      {"answer 1 250", ScriptOp::Answer, 1, 250, 0, ""},
      {"shot a.png", ScriptOp::Shot, 0, 0, 0, "a.png"},
      {"dump dir/d.json", ScriptOp::Dump, 0, 0, 0, "dir/d.json"},
      {"   wait\t 5   # five", ScriptOp::Wait, 5, 0, 0, ""},
  };
  for (const Parsed& c : cases) {
    // Names the row in a failure message, since every row fails at the same source lines.
    SCOPED_TRACE(c.line);
    std::string err;
    const auto script = ParseScript("s.txt", c.line, err);
    // ASSERT and not EXPECT, because the lines below dereference script and index its commands. It
    // leaves the whole test, so the rows after a failing one are not tried.
    ASSERT_TRUE(script.has_value()) << err;
    ASSERT_EQ(script->commands.size(), 1U);
    const ScriptCommand& cmd = script->commands[0];
    EXPECT_EQ(cmd.op, c.op);
    EXPECT_EQ(cmd.a, c.a);
    EXPECT_EQ(cmd.b, c.b);
    EXPECT_EQ(cmd.c, c.c);
    // The text is asked of the script and not read from the command, so the script has to stay
    // alive as long as its commands are used.
    EXPECT_EQ(script->Text(cmd), c.text);
    EXPECT_EQ(cmd.line, 1);
  }
}

TEST(ParseScript, ArgumentErrorsSayWhatIsWrong) {
  // The message is kept without its file and line prefix, which is the same for every row and is
  // added at the comparison.
  struct Bad {
    const char* line;
    const char* message;
  };
  // A wrong number of words gives the usage line; with the right number, the first bad value is
  // named. So "hold left 1" gets the usage, while "hold left 1 999" is told about y. The blank in
  // "15: 30" makes two words, hence usage again. Signs are refused even where the value would fit:
  // -0 and +5 are both within range. The longest wait, 2592000000 ms, is 30 days and too large for
  // a signed 32-bit integer. Unlike until, start takes no hour 24.
  const Bad cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"Wait 3", "unknown command 'Wait'"},
      {"wait", "usage: wait MS"},
      {"wait 1 2", "usage: wait MS"},
      {"wait -1", "bad milliseconds '-1' (expected 0 to 2592000000)"},
      {"wait 1x", "bad milliseconds '1x' (expected 0 to 2592000000)"},
      {"wait 2592000001", "bad milliseconds '2592000001' (expected 0 to 2592000000)"},
      {"until", "usage: until HH:MM[:SS]"},
      {"until 100:00", "bad time '100:00' (expected HH:MM or HH:MM:SS)"},
      {"until +1:+1", "bad time '+1:+1' (expected HH:MM or HH:MM:SS)"},
      {"until -0:00", "bad time '-0:00' (expected HH:MM or HH:MM:SS)"},
      {"until 15: 30", "usage: until HH:MM[:SS]"},
      {"until 15:3a:00", "bad time '15:3a:00' (expected HH:MM or HH:MM:SS)"},
      {"wait -0", "bad milliseconds '-0' (expected 0 to 2592000000)"},
      {"wait +5", "bad milliseconds '+5' (expected 0 to 2592000000)"},
      {"section +3", "bad section row '+3' (expected 1 to 48)"},
      {"click 0x10 5", "bad x '0x10' (expected 0 to 639)"},
      {"until 15:60", "bad time '15:60' (expected HH:MM or HH:MM:SS)"},
      {"until 15:30:60", "bad time '15:30:60' (expected HH:MM or HH:MM:SS)"},
      {"until 9:30", "bad time '9:30' (expected HH:MM or HH:MM:SS)"},
      {"until 15:30:5x", "bad time '15:30:5x' (expected HH:MM or HH:MM:SS)"},
      {"key", "usage: key NAME"},
      {"key F12", "unknown key 'F12'"},
      {"key ab", "unknown key 'ab'"},
      {"key F1 F2", "usage: key NAME"},
      {"click 1", "usage: click X Y"},
      {"rclick 1 2 3", "usage: rclick X Y"},
      {"both", "usage: both X Y"},
      {"click 640 0", "bad x '640' (expected 0 to 639)"},
      {"click 0 480", "bad y '480' (expected 0 to 479)"},
      {"both -1 0", "bad x '-1' (expected 0 to 639)"},
      {"hold left 1", "usage: hold left|right|both X Y"},
      {"hold middle 1 1", "bad button 'middle' (expected left, right or both)"},
      {"hold left 1 999", "bad y '999' (expected 0 to 479)"},
      {"release now", "usage: release"},
      {"section 0", "bad section row '0' (expected 1 to 48)"},
      {"section 49", "bad section row '49' (expected 1 to 48)"},
      {"section", "usage: section N"},
      {"signal 66", "bad signal row '66' (expected 1 to 65)"},
      {"answer", "usage: answer N [MS]"},
      {"answer 0", "bad button '0' (expected 1 to 9)"},
      {"answer 1 -5", "bad milliseconds '-5' (expected 0 to 86400000)"},
      {"answer 1 2 3", "usage: answer N [MS]"},
      {"shot", "usage: shot FILE"},
      {"dump a b", "usage: dump FILE"},
      {"start +1:+2:+3.+45", "bad clock '+1:+2:+3.+45' (expected HH:MM:SS.mmm)"},
      {"start -0:00:00.000", "bad clock '-0:00:00.000' (expected HH:MM:SS.mmm)"},
      {"start 15:00:00.0", "bad clock '15:00:00.0' (expected HH:MM:SS.mmm)"},
      {"start 24:00:00.000", "bad clock '24:00:00.000' (expected HH:MM:SS.mmm)"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.line);
    std::string err;
    EXPECT_FALSE(ParseScript("s.txt", c.line, err).has_value());
    // The whole message is compared, prefix included: the file name as passed in, then the line
    // counted from 1.
    EXPECT_EQ(err, std::string("s.txt:1: ") + c.message);
  }
}

// A recording (a file that begins with its header, or any file replayed or
// resumed) writes no files and holds only the times the recorder writes: a
// wait of at most two minutes beyond the answers before it.
TEST(ParseScript, WhatARecordingCannotHold) {
  const std::string header = "# zolmer 0.1.0 session, recorded 25.12.2026 10:00:00\nseed 1\n";
  struct Case {
    std::string text;
    // Passed on to ParseScript. Rows that start with the header leave it false, which shows that
    // the header alone makes a recording; rows without it set the flag to get the same limits.
    bool asRecording;
    const char* message;  // "" when it parses
  };
  // Answers add up until the next wait: 5000 + 1000 on top of 120000 allows 126000. That wait uses
  // the allowance up, so after it 121000 is refused again. The longest answer in a recording is 7
  // * 86400000 * 1000 = 604800000000 ms, against one day, 86400000, in a plain script.
  const Case cases[] = {
      {header + "wait 10\ndump d.json\n", false,
       "s.txt:4: dump is refused in a recording: a recording writes no files"},
      {header + "shot ../escape.png\n", false, "s.txt:3: shot is refused in a recording: a recording writes no files"},
      {"wait 10\ndump /tmp/d.json\n", true, "s.txt:2: dump is refused in a recording: a recording writes no files"},
      {"wait 10\ndump /tmp/d.json\n", false, ""},
      {header + "wait 120000\n", false, ""},
      {header + "wait 120001\n", false, "s.txt:3: bad milliseconds '120001' (expected 0 to 120000)"},
      {"wait 120001\n", false, ""},
      {"wait 999999\n", true, "s.txt:1: bad milliseconds '999999' (expected 0 to 120000)"},
      // A box's time comes on top of the next wait, and only of that one.
      {header + "answer 1 5000\nanswer 2 1000\nwait 126000\n", false, ""},
      {header + "answer 1 5000\nwait 126000\n", false, "s.txt:4: bad milliseconds '126000' (expected 0 to 125000)"},
      {header + "answer 1 5000\nwait 125000\nwait 121000\n", false,
       "s.txt:5: bad milliseconds '121000' (expected 0 to 120000)"},
      // A box open a week at 1000 times real time.
      {header + "answer 1 604800000000\n", false, ""},
      {header + "answer 1 604800000001\n", false,
       "s.txt:3: bad milliseconds '604800000001' (expected 0 to 604800000000)"},
      {"answer 1 86400001\n", false, "s.txt:1: bad milliseconds '86400001' (expected 0 to 86400000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string err;
    const auto script = ParseScript("s.txt", c.text, err, c.asRecording);
    // An empty message means the row must parse. The next check then also requires that a
    // successful parse leaves err empty.
    EXPECT_EQ(script.has_value(), *c.message == '\0');
    EXPECT_EQ(err, c.message);
  }
}

// Comments and blank lines count as lines; one mistake anywhere refuses the
// whole script before anything runs.
TEST(ParseScript, LineNumbersAndTheWholeScript) {
  std::string err;
  const auto script = ParseScript("t.script", "# heading\n\nwait 1   # one\n  \nkey a\r\n", err);
  ASSERT_TRUE(script.has_value()) << err;
  ASSERT_EQ(script->commands.size(), 2U);
  EXPECT_EQ(script->commands[0].line, 3);
  EXPECT_EQ(script->commands[1].line, 5);
  EXPECT_EQ(script->file, "t.script");

  EXPECT_FALSE(ParseScript("t.script", "wait 1\nwait 2\n\n# x\nwiat 3\nwait 4\n", err).has_value());
  EXPECT_EQ(err, "t.script:5: unknown command 'wiat'");
  // An empty text is a valid script. Only the result is checked, as err goes in still holding the
  // message from the call above.
  EXPECT_TRUE(ParseScript("t.script", "", err).has_value());
}

}  // namespace
}  // namespace zolmer
