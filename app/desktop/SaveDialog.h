// The save dialog of <cf_file ask="true">: GTK's file chooser, modal over the window.
// It starts in the request's folder with its file name, filters by the default
// extension (and offers all files), adds the default extension to a name typed
// without one, and asks before replacing a file.
#pragma once

#include <string>

#include "engine/Engine.h"

typedef struct _GtkWindow GtkWindow;

namespace vantrel::desktop {

// True when the user chose a file: chosen is then its path in engine form.
bool AskSaveFile(GtkWindow* parent, const TSaveDialogRequest& request, std::string& chosen);

}  // namespace vantrel::desktop
