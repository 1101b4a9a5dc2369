// The output tag: renders its body once, or once per row of a named result set,
// with optional grouping. Names inside it are resolved here, the current row first.
#pragma once

#include "engine/TPBaseTag.h"

namespace vantrel {

class TPOutputTag : public TPBaseTag {
 public:
  TPOutputTag(TPBaseTag* parent, std::string_view attributeText);
  std::string Render() override;
  std::string GetValue(std::string_view Name, bool Quoted) override;
  bool IsDefined(std::string_view Name) override;
  void ResetRenderState(const TRunBinding& run) override {
    TPBaseTag::ResetRenderState(run);
    PreviousGroupValue.clear();
  }

 private:
  // The group column's value of the previous row.
  std::string PreviousGroupValue;
};

}  // namespace vantrel
