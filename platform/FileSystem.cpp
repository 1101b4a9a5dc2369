// Engine-path mapping and file access; see FileSystem.h.
#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <system_error>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/UniqueFd.h"

namespace vantrel::platform {
namespace fs = std::filesystem;

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// The entry of folder whose name equals name without regard to case; the
// alphabetically first one when several match, so the choice is stable.
bool FindNoCase(const fs::path& folder, const std::string& name, std::string& found) {
  // Speed: the entries are read with readdir, without a path object for each.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
  if (!dir) return false;
  std::vector<std::string> matches;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view n(entry->d_name);
    if (n == "." || n == "..") continue;
    if (EqualNoCase(n, name)) matches.emplace_back(n);
  }
  if (matches.empty()) return false;
  std::sort(matches.begin(), matches.end());
  found = matches.front();
  return true;
}

// ---- Replacing a file ----
//
// A file is replaced by writing a temporary file in the folder the file really lives
// in and renaming it over the file, so that a reader sees the old content or the new,
// never a part, and a failure leaves the file as it was:
// - A symbolic link at the path is followed: the file it points to is replaced, and
//   the link stays.
// - The temporary is named ".vantrel-tmp.PID.RANDOM" (PID: the writing process; RANDOM:
//   16 random characters) and created with O_CREAT|O_EXCL|O_NOFOLLOW, so no one can
//   plant a file or link at its name beforehand. It gets the mode (and, where allowed,
//   the owner and group) of the file it replaces; a new file gets 0666 less the umask.
// - The content is flushed to the disk before the rename, and the folder after it.
// - A temporary whose process no longer runs was left by a crash: every replacement
//   removes those it finds in its folder. Those of running processes (another instance
//   writing now) stay.

bool WriteAll(int fd, std::string_view data, std::string& reason) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = std::strerror(errno);
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

constexpr std::string_view kTemporaryPrefix = ".vantrel-tmp.";
constexpr int kMaxLinkHops = 40;

// The process that made a temporary from its name; 0 when the name is not one of ours.
pid_t TemporaryOwner(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix)) return 0;
  name.remove_prefix(kTemporaryPrefix.size());
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return 0;
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + dot, pid);
  return ec == std::errc() && end == name.data() + dot && pid > 0 ? pid : 0;
}

// Earlier versions wrote "NAME.vantrel-tmp" beside the file and renamed it over the
// file; one left behind was left by a crash.
bool EarlierTemporary(std::string_view name) {
  constexpr std::string_view kEarlierSuffix = ".vantrel-tmp";
  return name.size() > kEarlierSuffix.size() && name.ends_with(kEarlierSuffix);
}

// Removes the temporaries in folder whose process no longer runs, and those that
// earlier versions left. Only regular files are removed; a link of such a name is
// not ours.
void RemoveStaleTemporaries(int folder) {
  TUniqueFd listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!listing) return;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listing.Get()), closedir);
  if (!dir) return;
  listing.Release();  // the listing owns it now
  std::vector<std::string> stale;
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(dir.get())) {
    if (EarlierTemporary(entry->d_name)) {
      stale.emplace_back(entry->d_name);
      continue;
    }
    const pid_t owner = TemporaryOwner(entry->d_name);
    if (owner == 0 || owner == self) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // running, perhaps as another user
    stale.emplace_back(entry->d_name);
  }
  for (const std::string& name : stale) {
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(folder, name.c_str(), 0);
  }
}

// The file a replacement writes: the folder it lives in, its name there and, when it
// exists, its status.
struct TReplaceTarget {
  TUniqueFd Folder;
  std::string Name;
  bool Exists = false;
  struct stat Status {};
};

// Follows the symbolic links at host (a dangling one names the file to create) and
// opens the folder of the file they end at. False with a reason on failure, also when
// the file exists but is no regular file.
bool ResolveTarget(const fs::path& host, TReplaceTarget& target, std::string& reason) {
  fs::path path = host;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::error_code ec;
    const fs::path link = fs::read_symlink(path, ec);
    if (ec || hops == kMaxLinkHops) {
      reason = ec ? ec.message() : std::strerror(ELOOP);
      return false;
    }
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  target.Name = path.filename().string();
  if (target.Name.empty() || target.Name == "." || target.Name == "..") {
    reason = std::strerror(EISDIR);
    return false;
  }
  const fs::path folder = path.parent_path();
  target.Folder = TUniqueFd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!target.Folder) {
    reason = std::strerror(errno);
    return false;
  }
  if (::fstatat(target.Folder.Get(), target.Name.c_str(), &target.Status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return true;
    reason = std::strerror(errno);
    return false;
  }
  target.Exists = true;
  if (S_ISREG(target.Status.st_mode)) return true;
  reason = S_ISDIR(target.Status.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
  return false;
}

// A temporary file of ours in a folder, removed when it goes unless it was renamed
// over its target.
class TTemporaryFile {
 public:
  explicit TTemporaryFile(int folder) : folder_(folder) {}
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;
  ~TTemporaryFile() {
    File.Close();
    if (!Name.empty()) ::unlinkat(folder_, Name.c_str(), 0);
  }

  // Creates the file under a fresh name, open for writing.
  bool Create(mode_t mode, std::string& reason) {
    static constexpr char kLetters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = std::string(kTemporaryPrefix) + std::to_string(::getpid()) + ".";
      for (int i = 0; i < 16; ++i) name += kLetters[entropy() % (sizeof kLetters - 1)];
      File = TUniqueFd(::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
      if (File) {
        Name = std::move(name);
        return true;
      }
      if (errno != EEXIST) break;
    }
    reason = std::strerror(errno);
    return false;
  }
  // The file now has the target's name: nothing to remove.
  void Keep() { Name.clear(); }

  TUniqueFd File;
  std::string Name;

 private:
  int folder_;
};

// Replaces the file at enginePath (see above) with what fill writes into the open
// temporary; fill sets error itself when it fails.
bool ReplaceFile(std::string_view enginePath, const std::function<bool(int fd)>& fill, std::string& error) {
  TReplaceTarget target;
  std::string reason;
  const auto fail = [&](std::string_view what) {
    error = FileMessage(what, enginePath, reason.empty() ? std::strerror(errno) : reason);
    return false;
  };
  if (!ResolveTarget(ToHostPath(enginePath), target, reason)) return fail("Cannot create file");
  const int folder = target.Folder.Get();
  RemoveStaleTemporaries(folder);
  TTemporaryFile temporary(folder);
  if (!temporary.Create(target.Exists ? 0600 : 0666, reason)) return fail("Cannot create file");
  const int fd = temporary.File.Get();
  if (target.Exists) {
    const struct stat& old = target.Status;
    // The owner can be kept only with the privilege to; the group often can.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    if (::fchmod(fd, old.st_mode & 07777) != 0) return fail("Cannot create file");
  }
  if (!fill(fd)) return false;
  if (::fsync(fd) != 0 || temporary.File.Close() != 0) return fail("Write error on file");
  if (::renameat(folder, temporary.Name.c_str(), folder, target.Name.c_str()) != 0) return fail("Cannot create file");
  temporary.Keep();
  // A file system that cannot flush folders at all answers EINVAL, which is no failure.
  // After any other failure the new content is in place but may not survive a crash.
  if (::fsync(folder) != 0 && errno != EINVAL) return fail("Write error on file");
  return true;
}

}  // namespace

std::string FileMessage(std::string_view what, std::string_view enginePath, std::string_view reason) {
  return std::string(what) + " \"" + std::string(enginePath) + "\". " + std::string(reason);
}

std::string EngineFolderFromHost(const fs::path& folder) {
  std::string s = fs::absolute(folder).lexically_normal().string();
  std::replace(s.begin(), s.end(), '/', '\\');
  if (s.empty() || s.back() != '\\') s += '\\';
  return s;
}

fs::path ToHostPath(std::string_view enginePath) {
  std::string p(enginePath);
  std::replace(p.begin(), p.end(), '\\', '/');
  const bool absolute = !p.empty() && p[0] == '/';
  // Speed: a path that exists exactly as written needs no matching of its components.
  // So does the folder of a missing name: only the name itself is matched then.
  fs::path result = absolute ? fs::path("/") : fs::path();
  size_t start = absolute ? 1 : 0;
  if (absolute && p.find("//") == std::string::npos) {
    std::error_code exactError;
    if (fs::exists(fs::path(p), exactError)) return fs::path(p);
    const size_t lastSlash = p.rfind('/');
    if (lastSlash > 0 && lastSlash + 1 < p.size() && fs::exists(fs::path(p.substr(0, lastSlash)), exactError)) {
      result = fs::path(p.substr(0, lastSlash));
      start = lastSlash + 1;
    }
  }
  bool resolving = true;  // once a component is missing, the rest is taken as written
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    std::string comp = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!comp.empty()) {
      fs::path exact = result / comp;
      std::error_code ec;
      if (resolving && comp != "." && comp != ".." && !fs::exists(exact, ec)) {
        std::string found;
        if (FindNoCase(result, comp, found)) {
          exact = result / found;
        } else {
          resolving = false;
        }
      }
      result = exact;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (!p.empty() && p.back() == '/' && !result.empty()) result /= "";
  return result;
}

bool FileExists(std::string_view enginePath) {
  if (enginePath.empty()) return false;
  std::error_code ec;
  return fs::is_regular_file(ToHostPath(enginePath), ec);
}

bool DirectoryExists(std::string_view enginePath) {
  if (enginePath.empty()) return false;
  std::error_code ec;
  return fs::is_directory(ToHostPath(enginePath), ec);
}

bool FileIdentityOf(std::string_view enginePath, TFileIdentity& identity) {
  if (enginePath.empty()) return false;
  struct stat st {};
  if (::stat(ToHostPath(enginePath).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  identity.Device = static_cast<std::uint64_t>(st.st_dev);
  identity.Inode = static_cast<std::uint64_t>(st.st_ino);
  identity.Size = static_cast<std::uint64_t>(st.st_size);
  identity.ModifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  identity.ModifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  identity.ChangedSeconds = static_cast<std::int64_t>(st.st_ctim.tv_sec);
  identity.ChangedNanoseconds = static_cast<std::int64_t>(st.st_ctim.tv_nsec);
  return true;
}

bool ReadFileBytes(std::string_view enginePath, std::string& out, std::string& error) {
  fs::path host = ToHostPath(enginePath);
  std::ifstream in(host, std::ios::binary);
  if (!in) {
    error = FileMessage("Cannot open file", enginePath, std::strerror(errno));
    return false;
  }
  std::string bytes;
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) bytes.append(buffer, static_cast<size_t>(in.gcount()));
  if (in.bad()) {
    error = FileMessage("Read error on file", enginePath, std::strerror(errno));
    return false;
  }
  out = std::move(bytes);
  return true;
}

bool WriteFileBytes(std::string_view enginePath, std::string_view data, std::string& error) {
  return ReplaceFile(
      enginePath,
      [&](int fd) {
        std::string reason;
        if (WriteAll(fd, data, reason)) return true;
        error = FileMessage("Write error on file", enginePath, reason);
        return false;
      },
      error);
}

bool ChangeCurrentFolder(const fs::path& folder, std::string& error) {
  if (::chdir(folder.c_str()) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

// ---- File copy (the filecopy built-in) ----

bool CopyFile(std::string_view sourceEnginePath, std::string_view destEnginePath, std::string& error) {
  // Without O_NONBLOCK a FIFO would wait for a writer before it could be refused.
  const TUniqueFd in(
      ::open(ToHostPath(sourceEnginePath).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!in) {
    error = FileMessage("Cannot open file", sourceEnginePath, std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (::fstat(in.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = FileMessage("Cannot open file", sourceEnginePath, "Not a file");
    return false;
  }
  return ReplaceFile(
      destEnginePath,
      [&](int fd) {
        std::vector<char> buffer(size_t{64} << 10);
        std::string reason;
        for (;;) {
          const ssize_t got = ::read(in.Get(), buffer.data(), buffer.size());
          if (got < 0 && errno == EINTR) continue;
          if (got < 0) {
            error = FileMessage("Read error on file", sourceEnginePath, std::strerror(errno));
            return false;
          }
          if (got == 0) return true;
          if (!WriteAll(fd, std::string_view(buffer.data(), static_cast<size_t>(got)), reason)) {
            error = FileMessage("Write error on file", destEnginePath, reason);
            return false;
          }
        }
      },
      error);
}

}  // namespace vantrel::platform
