// The set tag (<cfset> and <cfsetq>): evaluates the expression after the first "="
// and stores it under the name before it.
#pragma once

#include "engine/TPBaseTag.h"
#include "engine/clause/TClause.h"

namespace vantrel {

class TPSetTag : public TPBaseTag {
 public:
  // <cfset> and <cfsetq>. The tag reads its attribute text itself: it builds no
  // attribute fragment (one would never be rendered).
  TPSetTag(TPBaseTag* parent, std::string_view attributeText);
  std::string Render() override;
  std::string GetValue(std::string_view Name, bool Quoted) override { return ParentGetValue(Name, Quoted); }
  bool IsDefined(std::string_view Name) override { return ParentIsDefined(Name); }

 private:
  std::string Name_;        // the text before the first "=", trimmed
  std::string Expression_;  // the text after it (or the whole text), trimmed
  std::string PlainName_;   // Name_ as a plain page variable name, if it is one (speed)
  TClauseCache Clause_;     // the expression, compiled once (speed)
};

}  // namespace vantrel
