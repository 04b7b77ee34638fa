// The byte form of an operator session that the Sim fuzzer reads: each
// command is an operation byte and its argument bytes, and decodes to the
// script command of the same name. Every byte string decodes to some
// session, so the fuzzer never wastes an input.
//
//   op & 7:  0 key K           K indexes KeyTable()
//            1 click XX YY     big-endian pixel, x mod 640, y mod 480
//            2 section N       N mod 48 + 1
//            3 signal N        N mod 65 + 1
//            4 hold XX YY
//            5 release
//            6 answer B T      button B mod 3 + 1, open T * 100 ms
//            7 wait HH LL      milliseconds, big-endian
//   (op >> 3) & 3: the buttons of a click or hold (0 and 1 left, 2 right,
//            3 both); a section and a signal take the left one
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/script.h"

namespace zolmer {

// F1 to PgDn and END as NUL and scan code, then the printable signs but the
// hand keys of the switches.
const std::vector<std::string>& KeyTable();

Script DecodeSession(const std::uint8_t* data, std::size_t size);

// The byte form of a parsed script, for the seed corpus. A script's waits are
// cut to maxWait each, so that its keys and clicks fit in the fuzzer's time;
// `until` becomes a wait for the simulated seconds it stands for.
std::vector<std::uint8_t> EncodeScript(const Script& script, Millis maxWait);

}  // namespace zolmer
