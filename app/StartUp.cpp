// The hosts' start-up; see StartUp.h.
#include "app/StartUp.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "platform/FileSystem.h"
#include "platform/RegionalSettings.h"

namespace vantrel {

std::optional<std::string> EnterApplicationFolder(const std::string& appDir, std::ostream& err) {
  // The engine form is taken from appDir as given, before the current folder changes.
  std::string appFolder = platform::EngineFolderFromHost(appDir);
  std::string error;
  if (!platform::ChangeCurrentFolder(appDir, error)) {
    err << "vantrel: cannot enter application folder " << appDir << ": " << error << "\n";
    return std::nullopt;
  }
  return appFolder;
}

std::string DefaultApplicationFolder(const std::string& sourceDemo) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The installed sample is looked for relative to the running executable, read from
  // /proc/self/exe; without that link or without the installed folder, sourceDemo is used.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return sourceDemo;
  const fs::path installed = (exe.parent_path() / ".." / "share" / "vantrel" / "demo").lexically_normal();
  if (!fs::is_directory(installed, ec)) return sourceDemo;
  fs::path data;
  // XDG_DATA_HOME counts only when it is an absolute path; otherwise HOME gives the default data
  // folder, and with neither the installed folder is run directly.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
    data = xdg;
  else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
    data = fs::path(home) / ".local" / "share";
  else
    return installed.string();
  const fs::path own = data / "vantrel" / "demo";
  // An existing copy is used as it is, never refreshed from the installed one.
  if (fs::is_directory(own, ec)) return own.string();
  // A copy made aside and renamed into place, so that an interrupted first start
  // leaves no half copy behind.
  const fs::path partial = data / "vantrel" / "demo.partial";
  // Clears what an interrupted earlier copy left.
  fs::remove_all(partial, ec);
  fs::create_directories(partial.parent_path(), ec);
  fs::copy(installed, partial, fs::copy_options::recursive, ec);
  if (!ec) {
    // Installed files are read-only for the user; the copy's must be writable.
    for (const auto& entry : fs::recursive_directory_iterator(partial, ec))
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ec);
    fs::rename(partial, own, ec);
  }
  // A failed copy, permission change or rename removes the partial copy and falls back to the
  // installed folder.
  if (ec) {
    fs::remove_all(partial, ec);
    return installed.string();
  }
  return own.string();
}

std::string ChooseLocaleId(const std::string& given) {
  return given.empty() ? platform::RegionalSettings::LocaleIdFromEnvironment() : given;
}

}  // namespace vantrel
