// A template from bytes, stored as a page and rendered twice in one run in three
// ways: parsed afresh each time, parsed once and its kept tree used again, and
// rendered while it is parsed. The pages, the messages handed to the error hooks,
// the work charged and the run-wide lists must agree; so must the author's located
// diagnostics (in the same order for a kept tree, as the same lines for a page
// rendered while it is parsed); anything else stops the fuzzer.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

enum class TMode { Fresh, Kept, Streamed };

struct TObserved {
  std::vector<std::string> Pages;
  std::vector<std::string> Messages;
  std::vector<long long> Work;
  std::string Lists;
  std::vector<std::string> Diagnostics;
  bool operator==(const TObserved&) const = default;
};

TObserved RenderTwice(const std::filesystem::path& app, TMode mode) {
  using namespace vantrel;
  TObserved seen;
  TEngine engine(platform::EngineFolderFromHost(app), platform::RegionalSettings{});
  engine.MaxLoopPasses = 2000;
  engine.MaxWork = 20000000;
  engine.MaxValueLength = 1 << 20;
  engine.WritePauseMs = 0;
  engine.Clock = [] { return 45000.375; };
  engine.StreamingPageBytes = mode == TMode::Streamed ? 0 : std::size_t{1} << 20;
  engine.OnError = [&seen](const std::string& m) { seen.Messages.push_back("error: " + m); };
  engine.OnQueryError = [&seen](const std::string& m) { seen.Messages.push_back("query-error: " + m); };
  TDiagnosticLog diagnostics([&seen](const std::string& line) { seen.Diagnostics.push_back(line); });
  engine.Diagnostics = &diagnostics;
  TStringList appVariables;
  TCookieList cookies;
  TQueryList queries;
  appVariables.Add("DecimalCode", ".");
  std::unique_ptr<TPBaseTag> kept;
  for (const char* query : {"?x=5&name=abc", "?x=6"}) {
    diagnostics.BeginPage();
    auto page = TPBaseTag::CreatePage(engine, engine.AppFolder + "Select\\P.qsp" + query, nullptr, &appVariables,
                                      &cookies, &queries, std::move(kept));
    seen.Pages.push_back(page->Render());
    seen.Work.push_back(engine.Work);
    page->EndRun();
    if (mode == TMode::Kept) kept = std::move(page);
  }
  seen.Lists = appVariables.Text() + "|" + cookies.Text();
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vantrel;
  const std::string text = fuzz::Text(data, size);
  if (fuzz::HasSideEffects(text)) return -1;
  // Includes and links stay inside a scratch application folder of this input.
  char pattern[] = "/tmp/vantrel-fuzz-kept-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 0;
  const std::filesystem::path app(pattern);
  std::filesystem::create_directories(app / "Select");
  std::ofstream(app / "Select" / "P.qsp", std::ios::binary) << text;
  const TObserved fresh = RenderTwice(app, TMode::Fresh);
  const TObserved kept = RenderTwice(app, TMode::Kept);
  TObserved streamed = RenderTwice(app, TMode::Streamed);
  std::error_code ec;
  std::filesystem::remove_all(app, ec);
  // A page rendered while it is parsed reports its parse findings as it comes to them.
  TObserved freshSorted = fresh;
  std::sort(freshSorted.Diagnostics.begin(), freshSorted.Diagnostics.end());
  std::sort(streamed.Diagnostics.begin(), streamed.Diagnostics.end());
  if (!(fresh == kept) || !(freshSorted == streamed)) std::abort();
  return 0;
}
