// The include tag; see TPIncludeTag.h.
#include "engine/tags/TPIncludeTag.h"

#include <exception>

#include "engine/Strings.h"

namespace vantrel {

TPIncludeTag::TPIncludeTag(TPBaseTag* parent, std::string_view attributeText)
    : TPBaseTag(parent, kInclude, attributeText) {
  MakeAttributeFragment();
}

std::string TPIncludeTag::Render() {
  InheritSuppression();
  if (Engine->Stopped() || Suppressed) return std::string();
  try {
    if (!PrepareAttributes()) return std::string();
    std::string t = GetAttribute("template", "");
    std::string d = Folder.Text();  // the including page's folder
    if (!t.empty()) {
      for (char& c : t)
        if (c == '/') c = '\\';
      std::string path;
      if (StartsWith(t, "\\")) {
        // Rooted at the application folder; a path that already names the
        // application folder is taken as it stands.
        path = StartsWith(t, Engine->AppFolder) ? t : Engine->AppFolder + t.substr(1);
      } else {
        while (Contains(t, "..\\")) {
          d = TrimRight(d);
          if (EndsWith(d, "\\")) d.pop_back();
          size_t slash = d.rfind('\\');
          if (slash != std::string::npos) d.resize(slash + 1);
          t.erase(0, 3);
        }
        path = d + t;
      }
      TDepthGuard guard(*Engine);
      if (!guard.Entered()) return std::string();
      // The page of the previous rendering is used again when it is the same page.
      std::unique_ptr<TPBaseTag> kept = IncludedPage ? std::move(IncludedPage) : std::move(SparePage_);
      SparePage_.reset();
      // The tag's run-wide lists are its parent's (it took them when it was made or
      // bound to a run).
      IncludedPage = CreatePage(*Engine, path, this, AppVariables, Cookies, QueryList, std::move(kept));
    }
    if (IncludedPage) {
      TDepthGuard guard(*Engine);
      if (!guard.Entered()) return std::string();
      return IncludedPage->Render();
    }
  } catch (const std::exception&) {
  }
  return std::string();
}

}  // namespace vantrel
