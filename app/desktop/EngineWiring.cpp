// The engine's services in the window; see EngineWiring.h.
#include "app/desktop/EngineWiring.h"

#include "app/QSPGlobals.h"
#include "app/desktop/SaveDialog.h"

namespace vantrel::desktop {

// Each call sets the pause to 1000 ms and, with a trace, replaces any OnError and OnQueryError the
// engine already had. ReportEngineMessages chains onto whatever handlers exist, so calling it
// after this function keeps the trace lines and adds its own; calling it before would have its
// writers overwritten here.
void ConnectEngine(TEngine& engine, TQDBSession& session, GtkWindow* parent, TLineWriter trace) {
  engine.Session = &session;
  engine.WritePauseMs = 1000;
  engine.MailProgram = SendWithMailProgram;
  engine.SaveDialog = [parent, trace](const TSaveDialogRequest& request, std::string& chosen) {
    if (trace) trace("save-dialog");
    return AskSaveFile(parent, request, chosen);
  };
  if (trace) {
    engine.OnError = [trace](const std::string& m) { trace("error " + m); };
    engine.OnQueryError = [trace](const std::string& m) { trace("query-error " + m); };
  }
}

std::unique_ptr<TDiagnosticLog> ReportEngineMessages(TEngine& engine, TLineWriter write, bool errors,
                                                     bool diagnostics) {
  if (errors) {
    // The earlier handler is captured by value and runs first, so a trace line comes before the
    // matching "error: " line.
    engine.OnError = [before = engine.OnError, write](const std::string& m) {
      if (before) before(m);
      write("error: " + m);
    };
    engine.OnQueryError = [before = engine.OnQueryError, write](const std::string& m) {
      if (before) before(m);
      write("query-error: " + m);
    };
  }
  // The engine keeps only a raw pointer to the log, so the caller must keep the returned log alive
  // while the engine may report diagnostics.
  if (!diagnostics) return nullptr;
  auto log = std::make_unique<TDiagnosticLog>(write);
  engine.Diagnostics = log.get();
  return log;
}

}  // namespace vantrel::desktop
