// The engine's services in the window: the databases of the process's data module,
// the pause after every data-changing statement, the mail program, the modal save
// dialog; and where the engine's messages go.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"

typedef struct _GtkWindow GtkWindow;

namespace vantrel {
class TQDBSession;
}

namespace vantrel::desktop {

using TLineWriter = std::function<void(const std::string&)>;

// Connects the engine to the databases and the desktop's services; the save dialog
// is modal over parent. With a trace, trace receives "save-dialog" when the dialog
// opens, and "error ..." and "query-error ..." for every engine message.
void ConnectEngine(TEngine& engine, TQDBSession& session, GtkWindow* parent, TLineWriter trace);

// Adds writers of the engine's messages: with errors, write receives "error: ..." and
// "query-error: ..." lines; with diagnostics, the located diagnostics (the returned
// log, which the engine uses as long as it lives).
std::unique_ptr<TDiagnosticLog> ReportEngineMessages(TEngine& engine, TLineWriter write, bool errors,
                                                     bool diagnostics);

}  // namespace vantrel::desktop
