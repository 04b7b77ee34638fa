#include "fuzz/input_stream.h"

#include <algorithm>

namespace zolmer {
namespace {

int Buttons(std::uint8_t op) {
  const int b = (op >> 3) & 3;
  return b == 0 ? 1 : b;
}

std::uint8_t Op(int kind, int buttons) {
  return static_cast<std::uint8_t>(kind | ((buttons & 3) << 3));
}

void Push16(std::vector<std::uint8_t>& out, long long value) {
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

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

std::vector<SessionCommand> DecodeSession(const std::uint8_t* data, std::size_t size) {
  std::vector<SessionCommand> out;
  std::size_t at = 0;
  auto next = [&]() -> int { return at < size ? data[at++] : 0; };
  while (at < size) {
    const std::uint8_t op = data[at++];
    SessionCommand c;
    c.buttons = Buttons(op);
    switch (op & 7) {
      case 0:
        c.op = SessionOp::Key;
        c.key = KeyTable()[static_cast<std::size_t>(next()) % KeyTable().size()];
        break;
      case 1:
      case 4:
        c.op = (op & 7) == 1 ? SessionOp::Click : SessionOp::Hold;
        c.x = ((next() << 8) | next()) % kScreenWidth;
        c.y = ((next() << 8) | next()) % kScreenHeight;
        break;
      case 2:
        c.op = SessionOp::Click;
        c.aim = SessionAim::Section;
        c.x = next() % kSectionCount + 1;
        break;
      case 3:
        c.op = SessionOp::Click;
        c.aim = SessionAim::Signal;
        c.x = next() % kSignalCount + 1;
        break;
      case 5:
        c.op = SessionOp::Release;
        break;
      case 6:
        c.op = SessionOp::Answer;
        c.answer = next() % 3 + 1;
        c.ms = next() * 100LL;
        break;
      default:
        c.op = SessionOp::Wait;
        c.ms = (next() << 8) | next();
        break;
    }
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<std::uint8_t> EncodeScript(const Script& script, Millis maxWait) {
  std::vector<std::uint8_t> out;
  long long simSeconds = 15 * 3600;  // the simulated clock, as far as the script shows it
  auto wait = [&](long long ms) {
    simSeconds += ms / 1000;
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
