/*
 * Reduces the text of StateJson to a fixed-width hexadecimal string.
 */
#include "model/state_hash.h"

#include <cstdint>
#include <cstdio>

#include "model/state_dump.h"

namespace zolmer {

std::string StateHash(const Sim& sim) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : StateJson(sim)) {
    // Without the cast, a negative char would sign-extend and flip the upper 56 bits.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace zolmer
