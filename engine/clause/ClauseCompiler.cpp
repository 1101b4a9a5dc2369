// The clause compiler; see ClauseCompiler.h.
#include "engine/clause/ClauseCompiler.h"

#include "engine/Engine.h"
#include "engine/clause/TClause.h"
#include "engine/clause/TCompiledClause.h"

namespace vantrel {

std::shared_ptr<const TCompiledClause> CompileClause(TEngine& engine, std::string_view text) {
  std::shared_ptr<const TCompiledClause> compiled;
  const int depth = engine.Depth;
  engine.Depth = 0;
  try {
    TTextStream stream{std::string(text)};
    const TClause tokens(engine, stream, nullptr, nullptr);
    compiled = std::make_shared<const TCompiledClause>(tokens, text);
  } catch (...) {
    compiled.reset();
  }
  // The depth is restored whether or not tokenizing threw, because the catch swallows every
  // failure.
  engine.Depth = depth;
  return compiled;
}

std::shared_ptr<const TCompiledClause> TClauseCompiler::Compile(TEngine& engine, std::string_view text) {
  const std::string key(text);
  {
    std::lock_guard<std::mutex> lock(Mutex_);
    auto it = Kept_.find(key);
    if (it != Kept_.end()) return it->second;
  }
  // Compiling happens outside the lock, so other threads are not held up. A text that fails is not
  // kept and is compiled again on every call.
  std::shared_ptr<const TCompiledClause> compiled = CompileClause(engine, text);
  if (compiled == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(Mutex_);
  // At the limit the whole map is emptied at once rather than one entry at a time.
  if (Kept_.size() >= kMaxTexts) Kept_.clear();
  // Another thread may have compiled the same text meanwhile: the first one stays.
  return Kept_.emplace(key, std::move(compiled)).first->second;
}

}  // namespace vantrel
