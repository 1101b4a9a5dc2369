// Disk access for the engine. Engine paths are Windows-style texts: "\" separates
// folders ("/" is accepted too) and an absolute path begins with "\". Only this
// layer turns them into host paths; when a component does not exist with the exact
// letter case, it is matched without regard to case, so a template tree written on
// a case-insensitive file system runs unchanged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::platform {

// "/tmp/x/app" -> "\tmp\x\app\" : the engine form of a host folder, ending in "\".
std::string EngineFolderFromHost(const std::filesystem::path& folder);

// Maps an engine path to a host path, resolving each component case-insensitively
// when the exact name is missing. A relative engine path stays relative to the
// process's current folder.
std::filesystem::path ToHostPath(std::string_view enginePath);

// The failure texts of the file functions: WHAT "PATH". REASON, as in
// Cannot open file "x.txt". No such file or directory.
std::string FileMessage(std::string_view what, std::string_view enginePath, std::string_view reason);

bool FileExists(std::string_view enginePath);
bool DirectoryExists(std::string_view enginePath);

// Reads the whole file as bytes. Returns false and sets error on failure.
bool ReadFileBytes(std::string_view enginePath, std::string& out, std::string& error);

// What tells one version of a file from another without reading it: the device and
// inode of the file (after symbolic links), its size, its modification time and the
// time its inode last changed (a change of mode, or a modification time set back).
struct TFileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::uint64_t Size = 0;
  std::int64_t ModifiedSeconds = 0;
  std::int64_t ModifiedNanoseconds = 0;
  std::int64_t ChangedSeconds = 0;
  std::int64_t ChangedNanoseconds = 0;
  bool operator==(const TFileIdentity&) const = default;
};
// The identity of the regular file at an engine path; false when there is none.
bool FileIdentityOf(std::string_view enginePath, TFileIdentity& identity);

// Writes bytes to a new file or replaces an existing one. The new content is written
// to a temporary file in the target's folder, flushed to the disk and renamed over
// the target, so a failed write never leaves a half-written file and leaves an
// existing file as it was. A symbolic link at the path is followed (the file it
// points to gets the content, the link stays); a replaced file keeps its mode. A
// missing file name component is created with the name as given. Temporaries that
// a crashed process left in the folder are removed (see FileSystem.cpp).
bool WriteFileBytes(std::string_view enginePath, std::string_view data, std::string& error);

// The current folder of the process.
bool ChangeCurrentFolder(const std::filesystem::path& folder, std::string& error);

// ---- File copy (the filecopy built-in) ----

// Copies every byte of the source file to the destination, creating it or replacing
// an existing one as WriteFileBytes does. The source must be a regular file (a folder
// or a device such as an endless stream is refused). A failed copy leaves the
// destination as it was, and copying a file onto itself keeps its content. Returns
// false and sets error on failure.
bool CopyFile(std::string_view sourceEnginePath, std::string_view destEnginePath, std::string& error);

}  // namespace vantrel::platform
