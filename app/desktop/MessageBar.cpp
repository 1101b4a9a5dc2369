// The information bar; see MessageBar.h.
#include "app/desktop/MessageBar.h"

#include <gtk/gtk.h>

namespace vantrel::desktop {

namespace {

// The first widget of that type in the bar (the bar's own revealer; its close
// button, the one button of a bar without buttons of its own).
GtkWidget* FindChild(GtkWidget* widget, GType type) {
  if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  GtkWidget* found = nullptr;
  for (GList* c = children; c != nullptr && found == nullptr; c = c->next)
    found = FindChild(GTK_WIDGET(c->data), type);
  g_list_free(children);
  return found;
}

std::string Place(const char* name, GtkWidget* widget) {
  int x = 0, y = 0;
  gtk_widget_translate_coordinates(widget, gtk_widget_get_toplevel(widget), 0, 0, &x, &y);
  GtkAllocation a;
  gtk_widget_get_allocation(widget, &a);
  return std::string("widget ") + name + " " + std::to_string(x) + " " + std::to_string(y) + " " +
         std::to_string(a.width) + " " + std::to_string(a.height);
}

}  // namespace

TMessageBar::TMessageBar() {
  InfoBar1_ = GTK_WIDGET(g_object_ref_sink(gtk_info_bar_new()));
  gtk_widget_set_name(InfoBar1_, "InfoBar1");
  gtk_info_bar_set_message_type(GTK_INFO_BAR(InfoBar1_), GTK_MESSAGE_WARNING);
  gtk_info_bar_set_show_close_button(GTK_INFO_BAR(InfoBar1_), TRUE);
  Text_ = gtk_label_new("");
  gtk_label_set_line_wrap(GTK_LABEL(Text_), TRUE);
  gtk_label_set_xalign(GTK_LABEL(Text_), 0);
  gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(InfoBar1_))), Text_);
  gtk_widget_show(Text_);
  // Showing the window shows everything in it but this bar.
  gtk_widget_set_no_show_all(InfoBar1_, TRUE);
  g_signal_connect(InfoBar1_, "response", G_CALLBACK(&TMessageBar::OnResponse), this);
  // It appears at once rather than sliding in, so the page below moves only once.
  if (GtkWidget* revealer = FindChild(InfoBar1_, GTK_TYPE_REVEALER))
    gtk_revealer_set_transition_type(GTK_REVEALER(revealer), GTK_REVEALER_TRANSITION_TYPE_NONE);
  Close_ = FindChild(InfoBar1_, GTK_TYPE_BUTTON);
  if (Close_ != nullptr) g_signal_connect(Close_, "size-allocate", G_CALLBACK(&TMessageBar::OnPlaced), this);
}

TMessageBar::~TMessageBar() {
  if (PlacedIdle_ != 0) g_source_remove(PlacedIdle_);
  if (Close_ != nullptr) g_signal_handlers_disconnect_by_data(Close_, this);
  g_signal_handlers_disconnect_by_data(InfoBar1_, this);
  g_object_unref(InfoBar1_);
}

void TMessageBar::Show(const std::string& text) {
  gtk_label_set_text(GTK_LABEL(Text_), text.c_str());
  if (!Shown()) Placed_ = false;
  gtk_widget_show(InfoBar1_);
  if (Trace) Trace("infobar shown " + text);
}

void TMessageBar::Hide() {
  if (!Shown()) return;
  gtk_widget_hide(InfoBar1_);
  if (Trace) Trace("infobar hidden");
}

bool TMessageBar::Shown() const { return gtk_widget_get_visible(InfoBar1_); }

void TMessageBar::OnResponse(GtkWidget*, int response, void* self) {
  if (response == GTK_RESPONSE_CLOSE || response == GTK_RESPONSE_CANCEL) static_cast<TMessageBar*>(self)->Hide();
}

void TMessageBar::OnPlaced(GtkWidget*, void*, void* data) {
  // The first layout after the bar appeared puts it in place; once the layout is
  // done, the trace says where.
  auto* self = static_cast<TMessageBar*>(data);
  if (self->Placed_ || !self->Shown() || !self->Trace) return;
  self->Placed_ = true;
  self->PlacedIdle_ = g_idle_add(
      [](gpointer data) -> gboolean {
        auto* self = static_cast<TMessageBar*>(data);
        self->PlacedIdle_ = 0;
        if (self->Shown()) {
          self->Trace(Place("InfoBar1", self->InfoBar1_));
          self->Trace(Place("InfoBar1.close", self->Close_));
        }
        return G_SOURCE_REMOVE;
      },
      self);
}

}  // namespace vantrel::desktop
