#include "frame/dispatch.h"

#include "frame/main_loop.h"

namespace zolmer {
namespace {

constexpr int kMessageBoxQuestion = 3;

void QuitConfirmation(Sim &sim) {
  if (sim.io.MessageBox(kMessageBoxQuestion, kQuitQuestion, 1, kQuitButtons) ==
      1)
    Shutdown(sim);
}

} // namespace

int KeyCode(std::string_view key) {
  int code = 0;
  if (!key.empty())
    code += static_cast<unsigned char>(key[0]);
  if (key.size() > 1)
    code += 256 * static_cast<unsigned char>(key[1]);
  return code;
}

void DispatchKey(Sim &sim, std::string_view key) {
  switch (KeyCode(key)) {
  case 256 * kScanEnd:
    QuitConfirmation(sim);
    break;
  default:
    break;
  }
}

void RefusalBeep(Sim &sim) { sim.io.Tone(4000, 1); }

} // namespace zolmer
