// The window's trace and pictures; see WindowTrace.h.
#include "app/desktop/WindowTrace.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "app/desktop/WebView.h"
#include "app/desktop/WindowMembers.h"

namespace vantrel::desktop {

// Each other method writes through here, so a trace built without an output writes nothing at all.
void TWindowTrace::Line(const std::string& line) const {
  if (Out_ != nullptr) Out_->Line(line);
}

void TWindowTrace::Widgets(GtkWidget* window, std::initializer_list<GtkWidget*> members) const {
  if (Out_ == nullptr) return;
  for (GtkWidget* w : members) {
    int x = 0, y = 0;
    // Maps the member's top-left corner (0,0) into window coordinates. When the two widgets share
    // no realized ancestor GTK leaves x and y as they are, so the line shows 0 0.
    gtk_widget_translate_coordinates(w, window, 0, 0, &x, &y);
    GtkAllocation a;
    gtk_widget_get_allocation(w, &a);
    Line(std::string("widget ") + gtk_widget_get_name(w) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
         std::to_string(a.width) + " " + std::to_string(a.height));
  }
#ifdef GDK_WINDOWING_X11
  GdkWindow* w = gtk_widget_get_window(window);
  // Only an X11 backend has an XID. Under any other GDK backend the "xid" line is left out.
  if (w != nullptr && GDK_IS_X11_WINDOW(w)) Line("xid " + std::to_string(gdk_x11_window_get_xid(w)));
#endif
}

void TWindowTrace::Page(TWebView& browser, GtkWidget* window, const std::string& label,
                        const TNavigationSource* frame) const {
  if (Out_ == nullptr) return;
  GtkWidget* view = browser.Widget();
  // The browser answers later, so the callback captures a copy of this trace, which holds just the
  // output pointer, and the widget pointers rather than this object.
  TWindowTrace trace = *this;
  browser.DescribePage(frame, [trace, view, window, label](const std::optional<TPageDescription>& page,
                                                           const std::string& why) {
    if (!page) {
      trace.Line(label + " unreadable: " + why);
      return;
    }
    // Link positions are the browser's; the test clicks in the window.
    int dx = 0, dy = 0;
    // The browser's offset is read when the answer arrives, so the positions match the layout at
    // that moment.
    gtk_widget_translate_coordinates(view, window, 0, 0, &dx, &dy);
    trace.Line(label + " " + page->Text);
    // For example, a link at (10,20) in a browser placed at (0,40) is written as "link 10 60". The
    // tab lets the link text contain blanks.
    for (const TPageDescription::TLink& link : page->Links)
      trace.Line("link " + std::to_string(link.X + dx) + " " + std::to_string(link.Y + dy) + " " + link.Href + "\t" +
                 link.Text);
    trace.Line(label + " end");
  });
}

void TWindowTrace::LanguageMark(std::initializer_list<GtkWidget*> links) const {
  if (Out_ == nullptr) return;
  std::string line = "language-mark";
  for (GtkWidget* link : links)
    if (IsMarked(link)) line += std::string(" ") + gtk_widget_get_name(link);
  Line(line);
}

bool SaveWindowPicture(GtkWidget* window, const std::string& file, std::string& why) {
  const int width = gtk_widget_get_allocated_width(window);
  const int height = gtk_widget_get_allocated_height(window);
  // An opaque surface (no alpha) the size of the window's allocation.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(window, cr);
  cairo_destroy(cr);
  // A cairo failure, including one when creating the surface, carries through to this status and
  // comes back as the message in why.
  const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    why = cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace vantrel::desktop
