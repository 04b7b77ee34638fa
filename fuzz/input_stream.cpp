/*
 * Decodes raw bytes into a Script of operator commands, and encodes a parsed Script into the same
 * byte form. Both directions share the layout of the operation byte and the order of KeyTable(),
 * whose positions serve as key bytes, so a change on one side needs its match on the other.
 * Decoding folds arguments into range with a remainder; encoding drops or shortens what the form
 * cannot hold, so a round trip need not give back the same script.
 */
#include "fuzz/input_stream.h"

#include <algorithm>

namespace zolmer {
namespace {

// Bits 3 and 4 hold the buttons, and 0 counts as left: 0x01 and 0x09 are both a left click, 0x11
// is a right one.
int Buttons(std::uint8_t op) {
  const int b = (op >> 3) & 3;
  return b == 0 ? 1 : b;
}

std::uint8_t Op(int kind, int buttons) {
  return static_cast<std::uint8_t>(kind | ((buttons & 3) << 3));
}

// High byte first, the order next16 reads back. Bits above the low 16 are lost, so wait splits
// long times before it calls this.
void Push16(std::vector<std::uint8_t>& out, long long value) {
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// Splits a clock time written as decimal digits: 153020 gives 15 * 3600 + 30 * 60 + 20 = 55820.
long long Seconds(long long hhmmss) {
  return (hhmmss / 10000) * 3600 + (hhmmss / 100 % 100) * 60 + hhmmss % 100;
}

}  // namespace

const std::vector<std::string>& KeyTable() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (const int scan :
         {kScanF1, kScanF2, kScanF3, kScanF5, kScanF6, kScanHome, kScanUp, kScanPgUp, kScanEnd, kScanDown, kScanPgDn}) {
      k.push_back(ScanKey(scan));
    }
    // Not the hand keys: they throw a switch whatever holds it, and a route
    // may then be set over it, which the safety rules rightly call a violation.
    for (int c = 32; c < 127; ++c) {
      if (c != 'a' && c != 's' && c != 'd' && c != 'f') k.emplace_back(1, static_cast<char>(c));
    }
    return k;
  }();
  return keys;
}

Script DecodeSession(const std::uint8_t* data, std::size_t size) {
  Script script;
  script.file = "fuzz input";
  // Text 0 is empty, as in a parsed script; key k of the table is text k + 1.
  script.texts.emplace_back();
  script.texts.insert(script.texts.end(), KeyTable().begin(), KeyTable().end());
  std::size_t at = 0;
  // Past the end each missing byte reads as 0, so a command cut short still decodes: a lone 0x01
  // is a left click at 0, 0.
  auto next = [&]() -> int { return at < size ? data[at++] : 0; };
  auto next16 = [&] {
    // Read in its own statement, because C++ does not fix the order in which the operands of | are
    // evaluated.
    const int high = next();
    return (high << 8) | next();
  };
  while (at < size) {
    const std::uint8_t op = data[at++];
    ScriptCommand c;
    c.line = static_cast<int>(script.commands.size()) + 1;
    const int buttons = Buttons(op);
    switch (op & 7) {
      case 0:
        c.op = ScriptOp::Key;
        c.text = static_cast<std::uint32_t>(static_cast<std::size_t>(next()) % KeyTable().size() + 1);
        break;
      case 1: {
        c.op = buttons == 1 ? ScriptOp::Click : buttons == 2 ? ScriptOp::RightClick : ScriptOp::Both;
        const int x = next16() % kScreenWidth;
        c.a = x;
        c.b = next16() % kScreenHeight;
        break;
      }
      case 4: {
        c.op = ScriptOp::Hold;
        c.a = buttons;
        const int x = next16() % kScreenWidth;
        c.b = x;
        c.c = next16() % kScreenHeight;
        break;
      }
      case 2:
        c.op = ScriptOp::Section;
        c.a = next() % kSectionCount + 1;
        break;
      case 3:
        c.op = ScriptOp::Signal;
        c.a = next() % kSignalCount + 1;
        break;
      case 5:
        c.op = ScriptOp::Release;
        break;
      case 6: {
        c.op = ScriptOp::Answer;
        const int button = next() % 3 + 1;
        c.a = button;
        c.b = next() * 100LL;
        break;
      }
      default:
        c.op = ScriptOp::Wait;
        c.a = next16();
        break;
    }
    script.commands.push_back(c);
  }
  return script;
}

std::vector<std::uint8_t> EncodeScript(const Script& script, Millis maxWait) {
  std::vector<std::uint8_t> out;
  long long simSeconds = 15 * 3600;  // the simulated clock, as far as the script shows it
  auto wait = [&](long long ms) {
    // The clock moves by the full wait, before the cut to maxWait, so that a later Until is
    // measured from the script's own time.
    simSeconds += ms / 1000;
    // Waits beyond 16 bits go out in pieces: 100000 ms, if maxWait allows it, becomes 65535 and
    // 34465. A wait of 0 writes nothing.
    for (ms = std::min<long long>(ms, maxWait); ms > 0; ms -= 0xFFFF) {
      out.push_back(Op(7, 0));
      Push16(out, std::min<long long>(ms, 0xFFFF));
    }
  };
  for (const ScriptCommand& cmd : script.commands) {
    switch (cmd.op) {
      case ScriptOp::Wait:
        wait(cmd.a);
        break;
      case ScriptOp::Until:
        // A time already reached adds no wait. With the clock at 54000 s, 150010 is 54010 s and
        // waits 10 s.
        if (Seconds(cmd.a) > simSeconds) wait((Seconds(cmd.a) - simSeconds) * 1000);
        break;
      case ScriptOp::Key: {
        const auto& keys = KeyTable();
        const auto k = std::find(keys.begin(), keys.end(), script.Text(cmd));
        if (k != keys.end()) {
          out.push_back(Op(0, 0));
          out.push_back(static_cast<std::uint8_t>(k - keys.begin()));
        }
        break;
      }
      case ScriptOp::Click:
      case ScriptOp::RightClick:
      case ScriptOp::Both:
        out.push_back(Op(1, cmd.op == ScriptOp::Click ? 1 : cmd.op == ScriptOp::RightClick ? 2 : 3));
        Push16(out, cmd.a);
        Push16(out, cmd.b);
        break;
      case ScriptOp::Hold:
        out.push_back(Op(4, static_cast<int>(cmd.a)));
        Push16(out, cmd.b);
        Push16(out, cmd.c);
        break;
      case ScriptOp::Release:
        out.push_back(Op(5, 0));
        break;
      case ScriptOp::Section:
        out.push_back(Op(2, 1));
        out.push_back(static_cast<std::uint8_t>(cmd.a - 1));
        break;
      case ScriptOp::Signal:
        out.push_back(Op(3, 1));
        out.push_back(static_cast<std::uint8_t>(cmd.a - 1));
        break;
      case ScriptOp::Answer:
        out.push_back(Op(6, 0));
        out.push_back(static_cast<std::uint8_t>((cmd.a - 1) % 3));
        // Decoding multiplies by 100, so the time is rounded down to tenths of a second and stops
        // at 25.5 s.
        out.push_back(static_cast<std::uint8_t>(std::min<long long>(cmd.b / 100, 255)));
        break;
      default:
        // Pictures and dumps have no part in the fuzzer's input.
        break;
    }
  }
  return out;
}

}  // namespace zolmer
