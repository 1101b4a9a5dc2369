// The compiled clause; see TCompiledClause.h.
#include "engine/clause/TCompiledClause.h"

#include <algorithm>

#include "engine/Failure.h"
#include "engine/Messages.h"
#include "engine/Strings.h"
#include "engine/TPBaseTag.h"
#include "engine/clause/ClauseSupport.h"
#include "engine/clause/TClause.h"
#include "engine/functions/FunctionTable.h"

namespace vantrel {

TCompiledClause::TCompiledClause(const TClause& tokens, std::string_view source)
    : Source_(source), ListText_(tokens.Elements.Text()) {
  const size_t n = tokens.Elements.Count();
  Elements_.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const TMyStringList::Item& item = tokens.Elements[i];
    TElement e;
    e.Text = item.Text;
    if (item.Clause) {
      e.Nested = std::make_unique<TCompiledClause>(*item.Clause);
      Height_ = std::max(Height_, 1 + e.Nested->Height_);
      if (e.Text.empty()) {
        e.Kind = TElementKind::Group;
      } else {
        e.Kind = TElementKind::Call;
        e.Function = FindFunction(LowerCase(e.Text));
      }
    } else if (IsNameOrSignedNumber(e.Text)) {
      e.Kind = TElementKind::Name;
      e.Operand = Trim(e.Text);
      e.Negated = !e.Operand.empty() && e.Operand[0] == '-';
      e.LookupName = Trim(std::string_view(e.Operand).substr(e.Negated ? 1 : 0));
      e.PlainName = PlainVariableName(e.LookupName);
    } else {
      Words_ |= OperatorWordBits(e.Text);
    }
    Elements_.push_back(std::move(e));
  }
}

void TCompiledClause::FillFrame(TClause& frame, bool arguments) const {
  frame.Elements.Reserve(Elements_.size());
  // Speed: the value pass replaces every element but the fixed ones without reading
  // it, and only a built-in reads what a failure left unreplaced: the texts of
  // arguments are copied, elsewhere only the fixed ones.
  for (const TElement& e : Elements_)
    frame.Elements.Add(arguments || e.Kind == TElementKind::Fixed ? e.Text : std::string());
}

// What ResolveOperand gives for the element's text, with the text work done ahead.
std::string TCompiledClause::ResolveName(const TElement& e, TClause& frame) {
  if (frame.IsNumber(e.Operand)) return e.Operand;
  const std::string_view t = std::string_view(e.Operand).substr(e.Negated ? 1 : 0);
  std::string result;
  std::string value;
  TPBaseTag* owner = frame.OwnerTag;
  if (owner == nullptr) {
    result = t;  // without an owner a name stands for itself
  } else {
    try {
      bool defined = false;
      if (e.PlainName.empty() || !owner->LookupPlainName(e.PlainName, value, defined)) {
        defined = owner->IsDefined(e.LookupName);
        if (defined) value = owner->GetValue(e.LookupName, false);
      }
      if (!defined && frame.Engine.Diagnostics != nullptr) WarnUndefined(frame.Engine, e.LookupName);
      result = value;
    } catch (...) {
      result = t;
      value.clear();
    }
  }
  if (e.Negated) {
    const char sep = frame.Engine.Regional.DecimalSeparator;
    const std::optional<double> number = ReadNumber(value, sep);
    // An undefined or non-numeric value leaves the name without its minus.
    result = number ? FormatGeneral(-*number, sep) : std::string(t);
  }
  return result;
}

void TCompiledClause::ResolveValues(TClause& frame) const {
  for (size_t i = 0; i < Elements_.size(); ++i) {
    const TElement& e = Elements_[i];
    std::string& text = frame.Elements[i].Text;
    switch (e.Kind) {
      case TElementKind::Fixed:
        break;
      case TElementKind::Name:
        // Values are quoted so that they are not taken for names or operator words later.
        text = Quoted(ResolveName(e, frame));
        break;
      case TElementKind::Call: {
        TClause arguments(frame.Engine, &frame, frame.OwnerTag, TClause::TFrameKey{});
        e.Nested->FillFrame(arguments, true);
        e.Nested->PrepareArguments(arguments);
        std::string result;
        if (e.Function != nullptr && e.Function->Function != nullptr)
          e.Function->Function(frame, arguments, result);
        else if (frame.Engine.Diagnostics != nullptr)
          WarnUnknownFunction(frame.Engine, e.Text);
        if (frame.ParentClause) result = Quoted(result);
        text = Quoted(result);
        break;
      }
      case TElementKind::Group:
        text = Quoted(e.Nested->Evaluate(frame.Engine, frame.OwnerTag, &frame));
        break;
    }
    frame.Engine.Charge(static_cast<long long>(text.size()));
  }
}

void TCompiledClause::PrepareArguments(TClause& arguments) const {
  try {
    ResolveValues(arguments);
  } catch (...) {
    // The built-in still runs on the arguments as far as they were prepared.
    return;
  }
  // Resolved values are quoted, so the operator words present are the fixed ones.
  arguments.ApplyOperators(Words_);
}

std::string TCompiledClause::Evaluate(TEngine& engine, TPBaseTag* owner, TClause* parentFrame) const {
  TDepthGuard guard(engine);
  if (!guard.Entered() || Elements_.empty()) return {};
  TClause frame(engine, parentFrame, owner, TClause::TFrameKey{});
  FillFrame(frame, false);
  std::string result;
  try {
    ResolveValues(frame);
    result = StripQuotes(frame.Elements.Count() <= 1 ? frame.Elements[0].Text : frame.EvaluateOperators(Words_));
    engine.Charge(4 * static_cast<long long>(result.size()));  // a value is copied a few times
    if (result.size() > engine.MaxValueLength) throw TEngineFailure("value too long");
  } catch (...) {
    engine.ReportError(messages::ClauseResults(ListText_, frame.Elements.Count()));
    result.clear();
  }
  TClause::CleanResultInPlace(result);
  if (parentFrame != nullptr) return Quoted(result);
  return result;
}

}  // namespace vantrel
