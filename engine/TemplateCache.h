// The texts of template files as the parser reads them (lines joined with CR LF,
// scrambled templates descrambled), kept per file and used again while the file
// stays the same: its identity (device, inode, size, modification time and inode
// change time) is checked before every use, so a template edited or replaced between two loads is
// read afresh, and a scrambled file is descrambled once per change. One cache may
// serve several engines and threads at once.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/FileSystem.h"

namespace vantrel {

// The text the parser reads for the bytes of the file at path: a template file
// (".htm", ".cfm" or ".qsp" anywhere in its lower-cased path) as joined lines, or
// its descrambled text when it is scrambled; any other file as its bytes.
std::string TemplateText(std::string_view path, std::string bytes);

class TTemplateCache {
 public:
  struct TLoaded {
    std::shared_ptr<const std::string> Text;
    std::size_t FileBytes = 0;  // the size of the file the text was read from
    // The identity of the file taken before it was read (none when it could not be
    // taken): the version of the file the text belongs to.
    platform::TFileIdentity Identity;
    bool Identified = false;
  };

  // The text of the existing file at path, read afresh unless the kept text came
  // from the same version of the file. False when reading fails (error says why).
  bool Load(std::string_view path, TLoaded& loaded, std::string& error);

  // At most this many bytes of text are kept; beyond it the least recently used
  // files are dropped first.
  static constexpr std::size_t kMaxKeptBytes = std::size_t{64} << 20;

 private:
  struct TEntry {
    TLoaded Loaded;  // with the identity of the version kept
    std::uint64_t LastUse = 0;
  };
  void Keep(const std::string& path, const TLoaded& loaded);

  std::mutex Mutex_;
  std::unordered_map<std::string, TEntry> Entries_;
  std::size_t KeptBytes_ = 0;
  std::uint64_t Uses_ = 0;
};

// Reads the file at path into loaded without keeping it.
bool ReadTemplate(std::string_view path, TTemplateCache::TLoaded& loaded, std::string& error);

}  // namespace vantrel
