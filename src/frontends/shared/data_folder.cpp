/*
 * Chooses the data folder from the two environment values and makes it the working directory, so
 * that relative file names used afterwards resolve inside it.
 */
#include "frontends/shared/data_folder.h"

#include <filesystem>
#include <system_error>

namespace zolmer {

namespace {

bool IsAbsolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

}  // namespace

std::string DesktopDataFolder(const char* xdgDataHome, const char* home, std::string& err) {
  if (IsAbsolute(xdgDataHome)) return (std::filesystem::path(xdgDataHome) / "zolmer").string();
  if (IsAbsolute(home)) return (std::filesystem::path(home) / ".local/share/zolmer").string();
  err = "no folder for the files: neither XDG_DATA_HOME nor HOME names an absolute folder";
  return "";
}

bool EnterDataFolder(const std::string& folder, std::string& err) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Each step runs only while ec is clear, so the working directory stays as it was when the
  // folder cannot be made or the path is something other than a folder.
  if (!ec && !std::filesystem::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (!ec) std::filesystem::current_path(folder, ec);
  if (ec) {
    err = "cannot use the folder " + folder + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace zolmer
