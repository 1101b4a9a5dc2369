// Pages the hosts built, kept after their runs so that a later request for the same
// file can use the tree again instead of parsing it (see TPBaseTag::CreatePage). A
// page is taken out for one run and given back after it, so a tree serves one run
// at a time; one keeper may serve several runs and threads at once.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/TPBaseTag.h"

namespace vantrel {

class TPageKeeper {
 public:
  // A kept page over the file (the path without its query string), or none.
  std::unique_ptr<TPBaseTag> Take(std::string_view path);
  // Keeps a page whose run has ended (TPBaseTag::EndRun); the least recently kept
  // pages go first when there are too many.
  void Give(std::unique_ptr<TPBaseTag> page);

  static constexpr std::size_t kMaxPages = 64;
  static constexpr std::size_t kMaxPageSource = std::size_t{1} << 20;  // larger templates are not kept
  static constexpr std::size_t kMaxSource = std::size_t{16} << 20;

 private:
  std::mutex Mutex_;
  std::vector<std::unique_ptr<TPBaseTag>> Pages_;  // most recently kept last
  std::size_t Source_ = 0;
};

}  // namespace vantrel
