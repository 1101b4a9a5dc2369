// The compiled forms of clause texts, kept per text: every tag that evaluates the
// same text (in any page, any run, any thread) uses one immutable compiled form.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vantrel {

class TEngine;
class TCompiledClause;

// Compiles text: tokenized from the top of the nesting count (engine's depth is set
// to 0 meanwhile), so the compiled form is complete whenever the text's nesting fits
// the limit at all. None when tokenizing fails.
std::shared_ptr<const TCompiledClause> CompileClause(TEngine& engine, std::string_view text);

class TClauseCompiler {
 public:
  // The compiled form of text, compiled on first use. Safe to call from several
  // threads; engine only lends its nesting count to the tokenizer.
  std::shared_ptr<const TCompiledClause> Compile(TEngine& engine, std::string_view text);

  // Beyond this many texts the kept forms are dropped and kept afresh (the tags
  // that hold one keep theirs).
  static constexpr std::size_t kMaxTexts = 100000;

 private:
  std::mutex Mutex_;
  std::unordered_map<std::string, std::shared_ptr<const TCompiledClause>> Kept_;
};

}  // namespace vantrel
