// The state of one run of the engine: what every page object of the run shares
// beyond the scopes. One engine object exists per run (per host session), so runs
// never share a StopRendering flag or a current row.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dbengine/QDB.h"
#include "engine/Diagnostics.h"
#include "engine/Messages.h"
#include "engine/TemplateCache.h"
#include "engine/clause/ClauseCompiler.h"
#include "engine/TStringList.h"
#include "platform/RegionalSettings.h"

namespace vantrel {

// What the save dialog of a <cf_file> tag is asked to show.
struct TSaveDialogRequest {
  std::string InitialFolder;
  std::string FileName;
  std::string DefaultExt;  // also the file filter, when not empty
};

// A message for the user's mail program: recipients with their classes (1 to,
// 2 cc, 3 bcc) in order, the subject, the text and the files to attach.
struct TMailRecipient {
  int RecipClass = 1;
  std::string Name;
};
struct TMailMessage {
  std::string Subject;
  std::string NoteText;
  std::vector<TMailRecipient> Recips;
  std::vector<std::string> Files;
  int Flags = 0;
};

class TPBaseTag;
class TEngine;

// Hands a message or warning to the engine's diagnostic sink with the place of tag
// (or, without one, of the page the host is building).
void ReportLocated(const TEngine& engine, const TPBaseTag* tag, TSeverity severity, const std::string& message,
                   std::string_view rule = {});

class TEngine {
 public:
  using ErrorHook = std::function<void(const std::string&)>;

  TEngine(std::string appFolder, platform::RegionalSettings regional)
      : AppFolder(std::move(appFolder)), Regional(std::move(regional)) {}

  // The application folder in engine form, ending in "\".
  std::string AppFolder;
  platform::RegionalSettings Regional;
  // The local date and time as a day count since 30 December 1899 with the time of
  // day as its fraction; unset, the date functions read the system clock.
  std::function<double()> Clock;

  // Set by a location tag; while set every tag renders nothing. Every construction
  // of a tag or fragment clears it.
  bool StopRendering = false;
  // The number of tag and fragment constructions so far.
  long long Constructions = 0;
  // A page the host builds over a template text larger than this (bytes) renders
  // while it is parsed, a top-level part at a time, so that its tree is never whole
  // in memory; it is not kept for use again.
  size_t StreamingPageBytes = size_t{1} << 20;
  // The row an output tag over a result set is rendering; none otherwise.
  std::unique_ptr<TStringList> CurrentRow;

  // The template texts kept between loads. Each engine has its own unless the host
  // gives several engines one (the HTTP host does, for all its sessions).
  std::shared_ptr<TTemplateCache> Templates = std::make_shared<TTemplateCache>();
  // The compiled clauses, one per clause text; shared like Templates.
  std::shared_ptr<TClauseCompiler> Clauses = std::make_shared<TClauseCompiler>();

  // The databases statements run against (owned by the process's data module), and
  // the pause after every statement that changes data.
  TQDBSession* Session = nullptr;
  int WritePauseMs = 1000;
  // The host's way of pausing: a host that serves several windows at once takes
  // the pause where it keeps only this window waiting. Without one the page
  // sleeps where it stands.
  std::function<void(int ms)> WritePause;

  // The host's modal save dialog: true and the chosen engine path when the user
  // confirms. Without a host dialog the user counts as having cancelled.
  std::function<bool(const TSaveDialogRequest&, std::string& chosen)> SaveDialog;
  // The host's mail program: 0 when the message was handed over, any other code
  // otherwise. Without one, no mail program is present.
  std::function<int(const TMailMessage&)> MailProgram;

  // The two error hooks. Without a hook installed the messages are discarded.
  ErrorHook OnError;
  ErrorHook OnQueryError;
  void ReportError(const std::string& message) const {
    if (OnError) OnError(message);
    if (Diagnostics != nullptr) ReportLocated(*this, RenderingTag, TSeverity::Error, message);
  }
  void ReportQueryError(const std::string& message) const {
    if (OnQueryError) OnQueryError(message);
    if (Diagnostics != nullptr) ReportLocated(*this, RenderingTag, TSeverity::QueryError, message);
  }

  // The author's view of the run (see Diagnostics.h): when set, every message handed
  // to an error hook also goes here with its place, and what the engine passes over
  // in silence is reported as a warning. Nothing the run renders depends on it.
  TDiagnosticSink* Diagnostics = nullptr;
  // The template path of the page the host is building: the place of what happens
  // before any tag renders.
  std::string DiagnosticPage;
  // The tag being rendered (the innermost), set while it renders.
  const TPBaseTag* RenderingTag = nullptr;
  // A warning at the tag being rendered.
  void Warn(std::string_view rule, const std::string& message) const {
    if (Diagnostics != nullptr) ReportLocated(*this, RenderingTag, TSeverity::Warning, message, rule);
  }

  // Nesting depth of parsing, rendering and clause evaluation together. Hostile
  // nesting (deep tags, a template that includes itself, deep parentheses) stops at
  // MaxDepth: the object that would go deeper parses or renders nothing.
  static constexpr int MaxDepth = 150;
  int Depth = 0;

  // Loop passes of the request being rendered, and the most a request may run: a
  // template whose loops multiply (loops nested in loops) stops passing instead of
  // keeping the application busy for ever. The page the host built resets the count.
  long long LoopPasses = 0;
  long long MaxLoopPasses = 1000000;

  // The work of the request being rendered, in units of about one byte copied: every
  // tag rendered, every byte a body joins, every clause value, every template read
  // and every result row (a tag's work for the row and for each field, and its bytes)
  // count. A request that goes beyond MaxWork (templates that include
  // themselves twice, values that grow with every loop pass) is exhausted: from
  // then on it renders nothing more, like a stopped page, and the page the host
  // built delivers what was rendered so far. The page the host built resets it.
  static constexpr long long kTagWork = 100;
  static constexpr long long kLoadWork = 50000;
  long long Work = 0;
  long long MaxWork = 2LL << 30;
  bool Exhausted = false;
  // A value longer than this (bytes) is a failure of the clause that built it.
  size_t MaxValueLength = size_t{16} << 20;

  void Charge(long long units) {
    Work += units;
    if (Work > MaxWork && !Exhausted) {
      Exhausted = true;
      ReportError(std::string(messages::kRenderingStopped));
    }
  }
  // True while nothing may render: after a location tag, or when the request's
  // work is exhausted.
  bool Stopped() const { return StopRendering || Exhausted; }
  void ResetRequest() {
    LoopPasses = 0;
    Work = 0;
    Exhausted = false;
  }
};

// Marks a tag as the one being rendered for its lifetime.
class TRenderingScope {
 public:
  TRenderingScope(TEngine& engine, const TPBaseTag* tag) : Engine_(engine), Saved_(engine.RenderingTag) {
    engine.RenderingTag = tag;
  }
  ~TRenderingScope() { Engine_.RenderingTag = Saved_; }
  TRenderingScope(const TRenderingScope&) = delete;
  TRenderingScope& operator=(const TRenderingScope&) = delete;

 private:
  TEngine& Engine_;
  const TPBaseTag* Saved_;
};

// Counts one level of nesting for its lifetime; Entered() is false when the limit
// was already reached, and the caller then does nothing.
class TDepthGuard {
 public:
  explicit TDepthGuard(TEngine& engine) : Engine_(engine), Entered_(engine.Depth < TEngine::MaxDepth) {
    if (Entered_) ++Engine_.Depth;
  }
  ~TDepthGuard() {
    if (Entered_) --Engine_.Depth;
  }
  TDepthGuard(const TDepthGuard&) = delete;
  TDepthGuard& operator=(const TDepthGuard&) = delete;
  bool Entered() const { return Entered_; }

 private:
  TEngine& Engine_;
  bool Entered_;
};

}  // namespace vantrel
