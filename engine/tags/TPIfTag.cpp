// The if tag and the condition evaluation it shares with the elseif tag.
#include "engine/tags/TPIfTag.h"

#include <exception>

#include "engine/clause/TClause.h"

namespace vantrel {

bool TPBaseTag::EvaluateCondition(TClauseCache& kept) {
  std::string condition;
  if (!AttributeText.empty()) {
    try {
      condition = kept.Evaluate(*Engine, AttributeText, Parent);
    } catch (const std::exception&) {
      condition = "false";
    }
  }
  return condition == "true";
}

TPIfTag::TPIfTag(TPBaseTag* parent, std::string_view attributeText) : TPBaseTag(parent, kIf, attributeText) {
  QuoteOutput = false;  // no branch content is ever wrapped in quotes
  TakeTagRow();
  Parse();
}

void TPIfTag::ResetRenderState(const TRunBinding& run) {
  TPBaseTag::ResetRenderState(run);
  ConditionHeld = false;
  for (auto& tag : ElseIfTags) tag->ResetRenderState(run);
  for (auto& tag : ElseTags) tag->ResetRenderState(run);
}

std::string TPIfTag::Render() {
  InheritSuppression();
  if (Engine->Stopped()) return std::string();
  ConditionHeld = EvaluateCondition(ConditionClause);
  try {
    if (ConditionHeld) return RenderChildren();
    // Every elseif whose condition holds renders; the else branch renders when the
    // elseif branches together produced no text.
    std::string result;
    for (auto& tag : ElseIfTags) {
      TRenderingScope rendering(*Engine, tag.get());
      result += tag->Render();
    }
    if (result.empty())
      for (auto& tag : ElseTags) {
        TRenderingScope rendering(*Engine, tag.get());
        result += tag->Render();
      }
    return result;
  } catch (const std::exception&) {
    return std::string();
  }
}

}  // namespace vantrel
