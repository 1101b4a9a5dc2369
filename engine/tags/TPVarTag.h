// The variable tag that stands for #name# in a body with ExpandHashes set.
#pragma once

#include <string>

#include "engine/TPBaseTag.h"

namespace vantrel {

class TPVarTag : public TPBaseTag {
 public:
  TPVarTag(TPBaseTag* parent, std::string_view attributeText);
  std::string Render() override;
  std::string GetValue(std::string_view Name, bool Quoted) override { return ParentGetValue(Name, Quoted); }
  bool IsDefined(std::string_view Name) override { return ParentIsDefined(Name); }

 private:
  std::string Name_;       // the text between the two "#", trimmed
  std::string PlainName_;  // its plain variable name, if it is one (speed)
  size_t RowHint_ = 0;     // where the row list held the name last time (speed)
};

}  // namespace vantrel
