// A clause text evaluated twice over: tokenized and evaluated as text (EvaluateClause),
// and through the compiled form a tag keeps (TClauseCache), each in a run of its own.
// Both must give the same results, hand the same messages to the error hooks, charge
// the same work and leave the same variables; anything else stops the fuzzer.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/clause/TClause.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

struct TObserved {
  std::vector<std::string> Results;
  std::vector<std::string> Messages;
  long long Work = 0;
  std::string Variables;
  bool operator==(const TObserved&) const = default;
};

void Watch(vantrel::fuzz::TRun& run, TObserved& seen) {
  // A fixed clock: the date built-ins and randrange read it.
  run.Engine.Clock = [] { return 45000.375; };
  run.Engine.OnError = [&seen](const std::string& m) { seen.Messages.push_back("error: " + m); };
  run.Engine.OnQueryError = [&seen](const std::string& m) { seen.Messages.push_back("query-error: " + m); };
}

void Finish(vantrel::fuzz::TRun& run, TObserved& seen) {
  seen.Work = run.Engine.Work;
  seen.Variables = run.AppVariables.Text() + "|" + run.Page->GetLocalVariables()->Text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vantrel;
  const std::string text = fuzz::Text(data, size);
  if (fuzz::HasSideEffects(text)) return -1;

  TObserved asText, compiled;
  {
    fuzz::TRun run;
    Watch(run, asText);
    for (int pass = 0; pass < 2; ++pass) asText.Results.push_back(EvaluateClause(run.Engine, text, run.Page.get()));
    Finish(run, asText);
  }
  {
    fuzz::TRun run;
    Watch(run, compiled);
    TClauseCache kept;
    for (int pass = 0; pass < 2; ++pass) compiled.Results.push_back(kept.Evaluate(run.Engine, text, run.Page.get()));
    Finish(run, compiled);
  }
  if (!(asText == compiled)) std::abort();
  return 0;
}
