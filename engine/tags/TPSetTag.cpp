// The set tag; see TPSetTag.h.
#include "engine/tags/TPSetTag.h"

#include <exception>

#include "engine/Strings.h"
#include "engine/clause/TClause.h"

namespace vantrel {

TPSetTag::TPSetTag(TPBaseTag* parent, std::string_view attributeText) : TPBaseTag(parent, kSet, attributeText) {
  // Only the first "=" splits: a = b = c stores "b = c" evaluated under a.
  const size_t eq = AttributeText.find('=');
  if (eq == std::string::npos) {
    Expression_ = Trim(AttributeText);
  } else {
    Name_ = Trim(std::string_view(AttributeText).substr(0, eq));
    Expression_ = Trim(std::string_view(AttributeText).substr(eq + 1));
  }
  PlainName_ = PlainVariableName(Name_);
}

std::string TPSetTag::Render() {
  InheritSuppression();
  if (Engine->Stopped() || Suppressed) return std::string();
  std::string value;
  if (!AttributeText.empty()) {
    try {
      value = Clause_.Evaluate(*Engine, Expression_, Parent);
    } catch (const std::exception&) {
      value = "sClause";
    }
  }
  // Speed: a plain name (no scope, "#", quote or blank) goes straight to the page
  // variables, as SetVariable would store it.
  if (!PlainName_.empty()) {
    if (LocalVariables != nullptr) LocalVariables->SetValue(PlainName_, value);
  } else {
    SetVariable(Name_, value);
  }
  return std::string();
}

}  // namespace vantrel
