// The cookie tag; see TPCookieTag.h.
#include "engine/tags/TPCookieTag.h"

namespace vantrel {

TPCookieTag::TPCookieTag(TPBaseTag* parent, std::string_view attributeText)
    : TPBaseTag(parent, kCookie, attributeText) {
  MakeAttributeFragment();
}

std::string TPCookieTag::Render() {
  InheritSuppression();
  if (Engine->Stopped() || Suppressed) return std::string();
  // Attributes that fail to prepare leave the cookies untouched.
  if (!PrepareAttributes()) return std::string();
  std::string name = GetAttribute("name", "");
  std::string value = GetAttribute("value", "");
  // A missing name or value is taken as empty; the tag sets the cookie and renders no text of its
  // own.
  Cookies->SetValue(name, value);
  Cookies->Changed = true;
  return std::string();
}

}  // namespace vantrel
