// The variable tag; see TPVarTag.h.
#include "engine/tags/TPVarTag.h"

#include "engine/Strings.h"

namespace vantrel {

TPVarTag::TPVarTag(TPBaseTag* parent, std::string_view attributeText)
    : TPBaseTag(parent, kVariable, attributeText), Name_(Trim(AttributeText)), PlainName_(PlainVariableName(Name_)) {}

std::string TPVarTag::Render() {
  InheritSuppression();
  if (Engine->Stopped() || Suppressed) return std::string();
  std::string result;
  if (QuoteOutput) result += '"';
  // Speed: a plain name is read straight from the row and the page variables.
  std::string value;
  bool defined = false;
  if (Parent != nullptr && !PlainName_.empty() && Parent->LookupPlainName(PlainName_, value, defined, &RowHint_)) {
    result += value;
  } else {
    if (Engine->Diagnostics != nullptr) defined = IsDefined(Name_);
    result += GetValue(Name_, false);
  }
  if (!defined && Engine->Diagnostics != nullptr && LooksLikeVariableName(Name_))
    Warn(rules::kUndefinedVariable, "#" + Name_ + "# reads a variable that is not defined here: it shows as the empty text");
  if (QuoteOutput) result += '"';
  return result;
}

}  // namespace vantrel
