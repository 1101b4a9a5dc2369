// Screen and window sizes; see WindowGeometry.h.
#include "app/desktop/WindowGeometry.h"

#include <gtk/gtk.h>

namespace vantrel::desktop {

TStartSize StartSize(int screenWidth, int screenHeight) {
  TStartSize size;
  // A screen 1080 high gives a height of 980; at 880 or below the default of 673 stays.
  if (screenHeight > 880) size.Height = screenHeight - 100;
  // A screen 800 wide is maximised; one exactly 1000 wide is not.
  size.Maximised = screenWidth < 1000;
  return size;
}

TSize ScreenSize(GtkWidget* widget) {
  // 1024 by 768 is the answer when no monitor can be found.
  GdkRectangle r{0, 0, 1024, 768};
  GdkDisplay* display = gtk_widget_get_display(widget);
  GdkMonitor* monitor = nullptr;
  // The monitor holding the widget's window is tried first, then the primary one, then the first
  // listed.
  if (GdkWindow* w = gtk_widget_get_window(widget)) monitor = gdk_display_get_monitor_at_window(display, w);
  if (monitor == nullptr) monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  if (monitor != nullptr) gdk_monitor_get_geometry(monitor, &r);
  return {r.width, r.height};
}

TSize OuterSize(GtkWidget* window) {
  TSize size;
  if (GdkWindow* w = gtk_widget_get_window(window)) {
    GdkRectangle r;
    // Frame extents include the decorations the window manager draws.
    gdk_window_get_frame_extents(w, &r);
    size = {r.width, r.height};
  } else {
    // Before the window is realised there is no frame, so the client size is used.
    gtk_window_get_size(GTK_WINDOW(window), &size.Width, &size.Height);
  }
  return size;
}

}  // namespace vantrel::desktop
