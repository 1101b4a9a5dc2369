// Matching the page script's reports with the browser's questions; see Hints.h.
#include "app/desktop/Hints.h"

namespace vantrel::desktop {

namespace {

// The separator goes only between indexes: {0, 2} with "," gives "0,2", and an empty path gives
// "".
std::string Join(const std::vector<int>& path, const char* separator) {
  std::string text;
  for (int i : path) text += (text.empty() ? "" : separator) + std::to_string(i);
  return text;
}

// Without a '?', find returns npos and substr keeps the whole address.
std::string WithoutQuery(const std::string& url) { return url.substr(0, url.find('?')); }

}  // namespace

void THintList::Add(THint hint) {
  Hints_.push_back(std::move(hint));
  while (Hints_.size() > kKept) Hints_.pop_front();
}

std::optional<TNavigationSource> THintList::Take(const std::string& uri, long long now) {
  while (!Hints_.empty() && now - Hints_.front().Time > kLifetime) Hints_.pop_front();
  // The search runs from the oldest report forward, so the oldest matching report wins.
  for (auto it = Hints_.begin(); it != Hints_.end(); ++it) {
    const bool match = it->Form ? WithoutQuery(it->Url) == WithoutQuery(uri) : it->Url == uri;
    if (!match) continue;
    TNavigationSource source = it->Source;
    // The matched report and every report older than it are erased, so one report answers one
    // question at most.
    Hints_.erase(Hints_.begin(), it + 1);
    return source;
  }
  return std::nullopt;
}

std::string FramePathArgument(const std::vector<int>& path) { return Join(path, ","); }

std::string FramePathText(const std::vector<int>& path) {
  const std::string text = Join(path, ".");
  // The main document has an empty path, which would otherwise print as nothing.
  return text.empty() ? "top" : text;
}

}  // namespace vantrel::desktop
