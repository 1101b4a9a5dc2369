// TClause: the clause (expression) language. A clause is tokenized at construction
// into a flat element list, with a nested TClause attached to every parenthesised
// part; GetResult then replaces calls, groups and names by their values and applies
// the operators in OperatorOrder. Every value is a text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/TextStream.h"

namespace vantrel {

class TPBaseTag;
class TClause;
class TCompiledClause;

// The element list of a clause: texts, each with an optional attached clause.
class TMyStringList {
 public:
  struct Item {
    std::string Text;
    std::unique_ptr<TClause> Clause;
  };

  size_t Count() const { return Items_.size(); }
  Item& operator[](size_t i) { return Items_[i]; }
  const Item& operator[](size_t i) const { return Items_[i]; }
  void Add(std::string text, std::unique_ptr<TClause> clause = nullptr);
  void Reserve(size_t n) { Items_.reserve(n); }
  void Delete(size_t i);
  // Keeps the first n entries.
  void Truncate(size_t n) {
    if (n < Items_.size()) Items_.resize(n);
  }
  // First entry equal to text without regard to letter case, or -1.
  int IndexOf(std::string_view text) const;
  // Text of entry i+1, or the empty text when there is none.
  std::string NextItem(size_t i) const;
  // Text of entry i-1, or the empty text when i-1 is negative.
  std::string PrevItem(size_t i) const;
  // Deletes entry i+1 if it exists, then entry i-1 if i >= 1.
  void DeleteNeighbours(size_t i);
  // Every entry followed by CR LF.
  std::string Text() const;

 private:
  std::vector<Item> Items_;
};

class TClause {
 public:
  // Tokenizes a nested clause over the shared stream; the owner is the parent's.
  TClause(TEngine& engine, TTextStream& stream, TClause* parentClause);
  // Tokenizes a clause over the stream; names resolve through owner (may be none).
  TClause(TEngine& engine, TTextStream& stream, TClause* parentClause, TPBaseTag* owner);
  ~TClause();
  TClause(const TClause&) = delete;
  TClause& operator=(const TClause&) = delete;

  std::string GetResult();
  std::string EvaluateOperators();
  std::string ResolveOperand(std::string_view text);
  bool IsNumber(std::string_view text) const;
  static std::string CleanResult(std::string_view text);
  static void CleanResultInPlace(std::string& text);

  // Evaluates an argument clause in place (calls, groups, names, then operators).
  void PrepareArguments();
  // Runs the built-in the name selects on the prepared argument clause.
  std::string CallFunction(std::string_view name, TClause& arguments);
  // The value of the variable name cut at every occurrence of delimiter; none for an
  // empty value or a value ending with the delimiter.
  std::optional<std::vector<std::string>> SplitList(std::string_view name, std::string_view delimiter);
  static std::string JoinList(const std::optional<std::vector<std::string>>& list, std::string_view delimiter);

  TEngine& Engine;
  TMyStringList Elements;
  TPBaseTag* OwnerTag = nullptr;
  TClause* ParentClause = nullptr;
  std::string LeftOperand;
  std::string RightOperand;

  // A level of a compiled clause being evaluated: an element list that was never
  // tokenized, filled by TCompiledClause (only it can name the key).
  class TFrameKey {
    friend class TCompiledClause;
    TFrameKey() = default;
  };
  TClause(TEngine& engine, TClause* parentClause, TPBaseTag* owner, TFrameKey)
      : Engine(engine), OwnerTag(owner), ParentClause(parentClause) {}
  // The operator pass when the operator words present in Elements are known.
  std::string EvaluateOperators(std::uint32_t presentWords);
  // The operator pass alone, leaving the reduced list in Elements; false when an
  // operator failed (the list is then left as far as it was reduced).
  bool ApplyOperators(std::uint32_t presentWords);

 private:
  void Tokenize(TTextStream& stream);
};

// Speed: a clause text that a tag evaluates again and again (a function tag in an
// output body, a loop's set and if tags) is compiled once and kept; see
// TCompiledClause. The engine's clause compiler shares one compiled form among all
// the tags that evaluate the same text. The compiled form is used only where tokenizing afresh at the
// current nesting depth would reach the same list (the nesting limit can cut a deep
// clause short); otherwise the text is tokenized afresh.
class TClauseCache {
 public:
  // The result of text as EvaluateClause gives it.
  std::string Evaluate(TEngine& engine, std::string_view text, TPBaseTag* owner);

 private:
  void Keep(TEngine& engine, std::string_view text);

  std::shared_ptr<const TCompiledClause> Compiled_;
  bool Usable_ = false;  // false when even a top-level tokenization is cut short
};

// Evaluates text as a top-level clause whose names resolve through owner. Any
// failure gives the empty text (reported through the engine's error hook).
std::string EvaluateClause(TEngine& engine, std::string_view text, TPBaseTag* owner);

// True when the lowered name is one of the built-in function names that are never
// looked up as variables.
bool IsReservedFunctionName(std::string_view name);
// True when the lowered word is one of the reserved operator and truth words.
bool IsReservedWord(std::string_view word);

}  // namespace vantrel
