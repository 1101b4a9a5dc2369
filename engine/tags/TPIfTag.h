// The if tag: renders its first branch when its condition gives exactly "true",
// otherwise every elseif branch whose condition holds, and the else branch when
// those together rendered nothing.
#pragma once

#include <memory>
#include <vector>

#include "engine/TPBaseTag.h"
#include "engine/clause/TClause.h"

namespace vantrel {

class TPIfTag : public TPBaseTag {
 public:
  TPIfTag(TPBaseTag* parent, std::string_view attributeText);
  std::string Render() override;
  std::string GetValue(std::string_view Name, bool Quoted) override { return ParentGetValue(Name, Quoted); }
  bool IsDefined(std::string_view Name) override { return ParentIsDefined(Name); }
  void ResetRenderState(const TRunBinding& run) override;
  // The parser hands the tag its else and elseif branches as it meets them.
  void AddElseTag(std::unique_ptr<TPBaseTag> tag) { ElseTags.push_back(std::move(tag)); }
  void AddElseIfTag(std::unique_ptr<TPBaseTag> tag) { ElseIfTags.push_back(std::move(tag)); }
  const std::vector<std::unique_ptr<TPBaseTag>>& GetElseTags() const { return ElseTags; }
  const std::vector<std::unique_ptr<TPBaseTag>>& GetElseIfTags() const { return ElseIfTags; }

 private:
  bool ConditionHeld = false;
  std::vector<std::unique_ptr<TPBaseTag>> ElseTags;
  std::vector<std::unique_ptr<TPBaseTag>> ElseIfTags;
  TClauseCache ConditionClause;  // the condition, compiled once (speed)
};

}  // namespace vantrel
