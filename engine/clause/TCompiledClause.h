// TCompiledClause: a clause text tokenized once and resolved as far as the text
// alone allows, so that evaluating it again does no text work that gives the same
// answer every time. Each element knows what the value pass will do with it (keep
// it, look a name up, call a built-in, evaluate a group), calls know their row of
// the function table, and each level knows which operator words it holds. The
// compiled form is immutable: evaluation works on a fresh list of element texts per
// level, so one compiled clause serves every render and every thread at once.
//
// Evaluation does exactly what evaluating the text does (TClause::GetResult): the
// same values, calls and messages in the same order, the same work charged and the
// same nesting counted. Built-ins still receive TClause objects: a level's working
// list is an element list of a TClause that was never tokenized.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

namespace vantrel {

class TPBaseTag;
class TClause;
struct TFunctionRow;

class TCompiledClause {
 public:
  enum class TElementKind : std::uint8_t {
    Fixed,  // kept as written: a literal, an operator word, a separator, bare digits
    Name,   // a name or signed number: replaced by its value in double quotes
    Call,   // name(...): the built-in's result in double quotes
    Group,  // (...): the group's result in double quotes
  };

  struct TElement {
    TElementKind Kind = TElementKind::Fixed;
    std::string Text;  // as tokenized
    // Call: the row the name selects (none: an unknown name, whose result is empty).
    const TFunctionRow* Function = nullptr;
    // Call: the arguments; Group: the group.
    std::unique_ptr<TCompiledClause> Nested;
    // Name: the text without blanks at its ends, and the name looked up (without a
    // leading "-" and blanks). PlainName is the looked-up name lower-cased when it is
    // a plain page or row variable (no scope, query, clause, quote or "#"), else empty.
    std::string Operand;
    std::string LookupName;
    std::string PlainName;
    bool Negated = false;
  };

  // Compiles a tokenized clause (the caller tokenized it at nesting depth 0); source
  // is the text of a top-level clause, kept with it.
  explicit TCompiledClause(const TClause& tokens, std::string_view source = {});

  // The text a top-level clause was compiled from.
  const std::string& Source() const { return Source_; }

  // The clause's result as TClause::GetResult gives it for a clause with these
  // elements whose names resolve through owner; parentFrame is the enclosing level
  // (none for a top-level clause).
  std::string Evaluate(TEngine& engine, TPBaseTag* owner, TClause* parentFrame) const;

  // Levels of nested clauses below this one.
  int Height() const { return Height_; }

 private:
  std::string Source_;
  std::vector<TElement> Elements_;
  std::string ListText_;           // the element texts, each followed by CR LF
  std::uint32_t Words_ = 0;        // the operator words among the fixed elements
  int Height_ = 0;

  // The value pass over frame's elements (TClause's ResolveElementValues).
  void ResolveValues(TClause& frame) const;
  // The element texts of this level, as the value pass finds them.
  void FillFrame(TClause& frame, bool arguments) const;
  // A call's arguments prepared in argsFrame (TClause::PrepareArguments).
  void PrepareArguments(TClause& argsFrame) const;
  static std::string ResolveName(const TElement& element, TClause& frame);
};

}  // namespace vantrel
