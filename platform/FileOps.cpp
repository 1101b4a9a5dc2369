// File operations of the file tags; see FileOps.h.
#include "platform/FileOps.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/UniqueFd.h"

namespace vantrel::platform {

// Opened without O_CREAT, so a missing file fails here instead of being created.
bool AppendToFile(std::string_view enginePath, std::string_view data, std::string& error) {
  const std::string host = ToHostPath(enginePath).string();
  TUniqueFd fd(::open(host.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
  if (!fd) {
    error = FileMessage("Cannot open file", enginePath, std::strerror(errno));
    return false;
  }
  // write may take fewer bytes than asked; the loop sends the rest and retries a call interrupted
  // by a signal.
  while (!data.empty()) {
    const ssize_t n = ::write(fd.Get(), data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = FileMessage("Write error on file", enginePath, std::strerror(errno));
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  // Close can report a write error not seen before, so it fails the append too.
  if (fd.Close() != 0) {
    error = FileMessage("Write error on file", enginePath, std::strerror(errno));
    return false;
  }
  return true;
}

bool DeleteFile(std::string_view enginePath, std::string& error) {
  const std::string host = ToHostPath(enginePath).string();
  if (::unlink(host.c_str()) != 0) {
    error = FileMessage("Cannot delete file", enginePath, std::strerror(errno));
    return false;
  }
  return true;
}

bool MoveFileNoReplace(std::string_view sourceEnginePath, std::string_view destEnginePath, std::string& error) {
  const std::string from = ToHostPath(sourceEnginePath).string();
  const std::string to = ToHostPath(destEnginePath).string();
  const auto fail = [&] {
    error = "Cannot move file \"" + std::string(sourceEnginePath) + "\" to \"" + std::string(destEnginePath) +
            "\". " + std::strerror(errno);
    return false;
  };
#ifdef SYS_renameat2
  constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
  if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), kNoReplace) == 0) return true;
  // EINVAL or ENOSYS means the kernel or file system lacks the no-replace flag, so the link path
  // below is tried; any other error, such as EEXIST, fails the move.
  if (errno != EINVAL && errno != ENOSYS) return fail();
#endif
  // File systems without the no-replace rename: a hard link fails when the
  // destination exists, and only then is the source name removed.
  if (::link(from.c_str(), to.c_str()) != 0) return fail();
  if (::unlink(from.c_str()) != 0) {
    // fail reads errno before the cleanup unlink can change it, so the message gives why the
    // source was not removed; removing the new link leaves only the source.
    fail();
    ::unlink(to.c_str());
    return false;
  }
  return true;
}

}  // namespace vantrel::platform
