// The param tag; see TPParamTag.h.
#include "engine/tags/TPParamTag.h"

namespace vantrel {

// Unlike the tags that call TakeTagRow and Parse, the constructor builds only the attribute
// fragment.
TPParamTag::TPParamTag(TPBaseTag* parent, std::string_view attributeText) : TPBaseTag(parent, kParam, attributeText) {
  MakeAttributeFragment();
}

std::string TPParamTag::Render() {
  InheritSuppression();
  if (Engine->Stopped() || Suppressed) return std::string();
  if (!PrepareAttributes()) return std::string();
  std::string name = GetAttribute("name", "");
  std::string def = GetAttribute("default", "");
  // The default is stored only for a non-empty name that IsParamDefined answers with the text
  // "false", so a defined parameter keeps its value.
  if (!name.empty() && IsParamDefined(name) == "false") SetVariable(name, def);
  return std::string();
}

}  // namespace vantrel
