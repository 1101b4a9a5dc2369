// The elseif branch; see TPElseIfTag.h.
#include "engine/tags/TPElseIfTag.h"

#include "engine/tags/TPIfTag.h"

namespace vantrel {

TPElseIfTag::TPElseIfTag(TPBaseTag* parent, std::string_view attributeText)
    : TPBaseTag(parent, kElseIf, attributeText) {
  TakeTagRow();
  Parse();
}

std::string TPElseIfTag::Render() {
  InheritSuppression();
  if (Engine->Stopped()) return std::string();
  // The result stays in ConditionHeld until ResetRenderState clears it; a condition that gives
  // anything but exactly "true", or that throws, leaves the body unrendered.
  ConditionHeld = EvaluateCondition(ConditionClause);
  return ConditionHeld ? RenderChildren() : std::string();
}

}  // namespace vantrel
