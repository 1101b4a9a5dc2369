// The template text cache; see TemplateCache.h.
#include "engine/TemplateCache.h"

#include "engine/Scramble.h"
#include "engine/Strings.h"

namespace vantrel {

// The extension test looks anywhere in the lower-cased path, so "page.html" and "x.cfm.bak" both
// count. The descrambled text is used only when it starts with "<crypt>", and those 7 characters
// are cut off; otherwise the joined text is returned, not the descrambled one.
std::string TemplateText(std::string_view path, std::string bytes) {
  const std::string lower = LowerCase(path);
  if (!Contains(lower, ".htm") && !Contains(lower, ".cfm") && !Contains(lower, ".qsp")) return bytes;
  std::string text = JoinTemplateLines(bytes);
  std::string plain = DescrambleTemplate(text);
  if (StartsWith(plain, "<crypt>")) return plain.substr(7);
  return text;
}

namespace {

bool ReadText(std::string_view path, TTemplateCache::TLoaded& loaded, std::string& error) {
  std::string bytes;
  if (!platform::ReadFileBytes(path, bytes, error)) return false;
  // The size of the raw file, which can differ from the size of the text built from it.
  loaded.FileBytes = bytes.size();
  loaded.Text = std::make_shared<const std::string>(TemplateText(path, std::move(bytes)));
  return true;
}

}  // namespace

bool ReadTemplate(std::string_view path, TTemplateCache::TLoaded& loaded, std::string& error) {
  loaded.Identified = platform::FileIdentityOf(path, loaded.Identity);
  return ReadText(path, loaded, error);
}

bool TTemplateCache::Load(std::string_view path, TLoaded& loaded, std::string& error) {
  const std::string key(path);
  // The identity is taken before the file is read: a file that changes while it is
  // read has another identity at the next load and is read again then.
  platform::TFileIdentity identity;
  const bool identified = platform::FileIdentityOf(path, identity);
  loaded.Identity = identity;
  loaded.Identified = identified;
  // Without an identity there is nothing to compare, so such a file is read on every load and
  // never kept.
  if (identified) {
    std::lock_guard<std::mutex> lock(Mutex_);
    auto it = Entries_.find(key);
    if (it != Entries_.end() && it->second.Loaded.Identity == identity) {
      it->second.LastUse = ++Uses_;
      loaded.Text = it->second.Loaded.Text;
      loaded.FileBytes = it->second.Loaded.FileBytes;
      return true;
    }
  }
  // The read happens outside the lock, so loads of other files do not wait. Two threads may read
  // the same file at once, and the later Keep replaces the earlier entry.
  if (!ReadText(path, loaded, error)) return false;
  if (identified) Keep(key, loaded);
  return true;
}

void TTemplateCache::Keep(const std::string& path, const TLoaded& loaded) {
  const std::size_t size = loaded.Text->size();
  if (size > kMaxKeptBytes) return;
  std::lock_guard<std::mutex> lock(Mutex_);
  auto old = Entries_.find(path);
  if (old != Entries_.end()) {
    KeptBytes_ -= old->second.Loaded.Text->size();
    Entries_.erase(old);
  }
  // Each round scans every entry for the smallest LastUse. For example, with 60 MiB kept and a 10
  // MiB text, entries are dropped until at most 54 MiB remain.
  while (KeptBytes_ + size > kMaxKeptBytes && !Entries_.empty()) {
    auto oldest = Entries_.begin();
    for (auto it = Entries_.begin(); it != Entries_.end(); ++it)
      if (it->second.LastUse < oldest->second.LastUse) oldest = it;
    KeptBytes_ -= oldest->second.Loaded.Text->size();
    Entries_.erase(oldest);
  }
  Entries_[path] = TEntry{loaded, ++Uses_};
  KeptBytes_ += size;
}

}  // namespace vantrel
