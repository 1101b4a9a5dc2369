// The page keeper; see PageKeeper.h.
#include "engine/PageKeeper.h"

namespace vantrel {

std::unique_ptr<TPBaseTag> TPageKeeper::Take(std::string_view path) {
  // Searches from the most recently kept page, so of several pages over one file the newest is
  // taken.
  const std::string_view filePath = path.substr(0, path.find('?'));
  std::lock_guard<std::mutex> lock(Mutex_);
  for (auto it = Pages_.rbegin(); it != Pages_.rend(); ++it) {
    if ((*it)->GetAttributeText() == filePath) {
      std::unique_ptr<TPBaseTag> page = std::move(*it);
      // std::next(it).base() is the forward iterator to the element it points at.
      Pages_.erase(std::next(it).base());
      Source_ -= page->SourceSize();
      return page;
    }
  }
  return nullptr;
}

void TPageKeeper::Give(std::unique_ptr<TPBaseTag> page) {
  // A page refused here is destroyed when the parameter goes out of scope.
  if (page == nullptr || !page->CanBeUsedAgain() || page->SourceSize() > kMaxPageSource) return;
  std::lock_guard<std::mutex> lock(Mutex_);
  Source_ += page->SourceSize();
  Pages_.push_back(std::move(page));
  // The oldest pages leave from the front until both the count and the total source size fit.
  while (Pages_.size() > kMaxPages || Source_ > kMaxSource) {
    Source_ -= Pages_.front()->SourceSize();
    Pages_.erase(Pages_.begin());
  }
}

}  // namespace vantrel
