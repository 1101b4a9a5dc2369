// The save dialog; see SaveDialog.h.
#include "app/desktop/SaveDialog.h"

#include <gtk/gtk.h>

#include <filesystem>

#include "platform/FileSystem.h"

namespace vantrel::desktop {

// Runs the chooser modally and returns true only when the user accepted and GTK returned a file
// name; chosen is left untouched otherwise.
bool AskSaveFile(GtkWindow* parent, const TSaveDialogRequest& request, std::string& chosen) {
  GtkWidget* dialog = gtk_file_chooser_dialog_new("Save", parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  if (!request.InitialFolder.empty())
    gtk_file_chooser_set_current_folder(chooser, platform::ToHostPath(request.InitialFolder).c_str());
  if (!request.FileName.empty()) gtk_file_chooser_set_current_name(chooser, request.FileName.c_str());
  std::string ext = request.DefaultExt;
  // ".txt" and "txt" both become "txt", so the pattern below never ends up as "*..txt".
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  // Without a default extension no filters are added at all.
  if (!ext.empty()) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, ("*." + ext).c_str());
    gtk_file_filter_add_pattern(filter, ("*." + ext).c_str());
    gtk_file_chooser_add_filter(chooser, filter);
    GtkFileFilter* all = gtk_file_filter_new();
    gtk_file_filter_set_name(all, "*");
    gtk_file_filter_add_pattern(all, "*");
    gtk_file_chooser_add_filter(chooser, all);
  }
  bool confirmed = false;
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    if (char* file = gtk_file_chooser_get_filename(chooser)) {
      std::string path = file;
      g_free(file);
      // A name typed without an extension gets the default one.
      if (!ext.empty() && std::filesystem::path(path).extension().empty()) path += "." + ext;
      // The path is returned in engine form with backslash separators, so "/home/a/x.txt" becomes
      // "\home\a\x.txt".
      for (char& c : path)
        if (c == '/') c = '\\';
      chosen = path;
      confirmed = true;
    }
  }
  // The dialog is destroyed on every outcome, cancel included.
  gtk_widget_destroy(dialog);
  return confirmed;
}

}  // namespace vantrel::desktop
