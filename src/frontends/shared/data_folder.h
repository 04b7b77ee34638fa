// The folder of a run started from the desktop menu, which has no working
// directory of the operator's choosing: the log and the recording go there.
#pragma once

#include <string>

namespace zolmer {

// $XDG_DATA_HOME/zolmer, or $HOME/.local/share/zolmer when XDG_DATA_HOME is
// unset, empty or relative (the XDG rule). Either may be null. Returns "" and
// sets err when neither gives an absolute folder.
std::string DesktopDataFolder(const char* xdgDataHome, const char* home, std::string& err);

// Makes the folder and its missing parents, then works in it; err names the
// folder and the reason when that fails.
bool EnterDataFolder(const std::string& folder, std::string& err);

}  // namespace zolmer
