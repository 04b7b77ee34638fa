/*
 * Reads the skip mode from the environment, telling a missing setting from a wrong one.
 */
#include "frontends/shared/skip_setting.h"

#include <cstdlib>

#include "frame/skip.h"
#include "session/script.h"

namespace zolmer {

std::optional<SkipMode> SkipModeFromEnvironment(std::string& err) {
  const char* value = std::getenv("ZOLMER_SKIP");
  // Unset and empty both mean on; neither is an error.
  if (value == nullptr || *value == '\0') return SkipMode::kOn;
  const std::optional<SkipMode> mode = ParseSkipMode(value);
  if (!mode) err = "ZOLMER_SKIP must be on, off or check, not '" + QuoteScriptText(value) + "'";
  return mode;
}

}  // namespace zolmer
