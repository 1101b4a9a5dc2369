// Building the main window; see WindowMembers.h.
#include "app/desktop/WindowMembers.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "DesktopTexts.h"
#include "app/desktop/Languages.h"

namespace vantrel::desktop {

namespace {

// The CSS class that MarkActiveLink sets and IsMarked tests.
constexpr const char* kActive = "vantrel-active";

// The maker's logo: a valve symbol and the name, on a transparent ground.
void DrawLogo(cairo_t* cr, double width, double height) {
  // One uniform scale fits the 102 by 44 design box inside the area; for example 204 by 44 gives
  // min(2, 1) = 1, drawing at design size with room to the right.
  const double s = std::min(width / 102.0, height / 44.0);
  // Save and restore keep the scale and colours from leaking into the context GTK passed in.
  cairo_save(cr);
  cairo_scale(cr, s, s);
  cairo_set_source_rgb(cr, 1.0, 0.4, 0.0);
  // Two triangles meeting at (17, 24) form the valve body; the rectangles after them draw the stem
  // and the handle.
  cairo_move_to(cr, 2, 12);
  cairo_line_to(cr, 17, 24);
  cairo_line_to(cr, 2, 36);
  cairo_close_path(cr);
  cairo_move_to(cr, 32, 12);
  cairo_line_to(cr, 17, 24);
  cairo_line_to(cr, 32, 36);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
  cairo_rectangle(cr, 15.5, 7, 3, 17);
  cairo_rectangle(cr, 10, 5, 14, 3);
  cairo_fill(cr);
  cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 14);
  // The name starts at design x 36, to the right of the symbol, with its baseline at 29.
  cairo_move_to(cr, 36, 29);
  cairo_show_text(cr, "VANTREL");
  cairo_restore(cr);
}

gboolean OnDrawLogo(GtkWidget* widget, cairo_t* cr, gpointer) {
  DrawLogo(cr, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
  // FALSE lets any later draw handlers run as well.
  return FALSE;
}

// Returns a new 48 by 48 pixbuf that the caller owns and must unref.
GdkPixbuf* LogoIcon() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 48, 48);
  cairo_t* cr = cairo_create(surface);
  // The translation and scale map the 36 by 44 design units of the symbol onto 48 device pixels;
  // passing 102 by 44 makes DrawLogo's own scale 1, and the name, starting at design x 36, lands
  // at device x 54, outside the surface.
  cairo_translate(cr, 6, 0);
  cairo_scale(cr, 48.0 / 36.0, 48.0 / 44.0);
  DrawLogo(cr, 36 * 102.0 / 36.0, 44);  // the symbol part fills the icon
  cairo_destroy(cr);
  // The pixels are copied into the pixbuf before the surface is destroyed.
  GdkPixbuf* icon = gdk_pixbuf_get_from_surface(surface, 0, 0, 48, 48);
  cairo_surface_destroy(surface);
  return icon;
}

// Runs on realize because the event box only has a GdkWindow to carry a cursor from then on.
void OnLinkRealize(GtkWidget* link, gpointer) {
  GdkWindow* window = gtk_widget_get_window(link);
  GdkCursor* hand = gdk_cursor_new_from_name(gtk_widget_get_display(link), "pointer");
  if (window != nullptr && hand != nullptr) gdk_window_set_cursor(window, hand);
  // Our reference to the cursor is dropped here; the window keeps its own.
  if (hand != nullptr) g_object_unref(hand);
}

// A link label: a label in an event box that takes clicks and shows a hand cursor.
GtkWidget* MakeLink(const TLanguage& language) {
  // The event box gives the label a window of its own, so it can take clicks; its name is the
  // language's Link, which the CSS and the callers find it by.
  GtkWidget* box = gtk_event_box_new();
  gtk_widget_set_name(box, language.Link);
  gtk_style_context_add_class(gtk_widget_get_style_context(box), "vantrel-link");
  gtk_container_add(GTK_CONTAINER(box), gtk_label_new(language.Text));
  g_signal_connect(box, "realize", G_CALLBACK(OnLinkRealize), nullptr);
  return box;
}

// Separators are named and given a class so that Window.css can style them apart from the links.
GtkWidget* MakeSeparator(const char* name) {
  GtkWidget* label = gtk_label_new(" | ");
  gtk_widget_set_name(label, name);
  gtk_style_context_add_class(gtk_widget_get_style_context(label), "vantrel-separator");
  return label;
}

}  // namespace

// Applies kWindowCss to the whole default screen at application priority; the screen keeps the
// provider, so our reference is dropped. InfoBar1 and WebBrowser1 must already be made before this
// runs, since they are packed at the end.
void BuildWindow(TWindowMembers& m) {
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, kWindowCss, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);

  m.frmQuillon = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(m.frmQuillon, "frmQuillon");
  gtk_window_set_title(GTK_WINDOW(m.frmQuillon), "Vantrel");
  GdkPixbuf* icon = LogoIcon();
  gtk_window_set_icon(GTK_WINDOW(m.frmQuillon), icon);
  // The window holds its own reference to the icon.
  g_object_unref(icon);

  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(m.frmQuillon), column);

  // Panel1 (height 50) holds pnlAdd, which fills it: white, with the logo and the
  // title on the left and Panel2 with the language links on the right.
  m.Panel1 = gtk_event_box_new();
  gtk_widget_set_name(m.Panel1, "Panel1");
  // A fixed height of 50; it is packed without expanding, so it never grows with the window.
  gtk_widget_set_size_request(m.Panel1, -1, 50);
  gtk_box_pack_start(GTK_BOX(column), m.Panel1, FALSE, FALSE, 0);
  m.pnlAdd = gtk_event_box_new();
  gtk_widget_set_name(m.pnlAdd, "pnlAdd");
  gtk_container_add(GTK_CONTAINER(m.Panel1), m.pnlAdd);
  GtkWidget* strip = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  gtk_container_add(GTK_CONTAINER(m.pnlAdd), strip);

  GtkWidget* left = gtk_fixed_new();
  // The left part expands, which pushes Panel2 to the right end of the strip.
  gtk_box_pack_start(GTK_BOX(strip), left, TRUE, TRUE, 0);
  m.imgLogo = gtk_drawing_area_new();
  gtk_widget_set_name(m.imgLogo, "imgLogo");
  gtk_widget_set_size_request(m.imgLogo, 102, 44);
  // Fixed positions follow the design: the logo at (15, 3), the title at (204, 15).
  gtk_fixed_put(GTK_FIXED(left), m.imgLogo, 15, 3);
  g_signal_connect(m.imgLogo, "draw", G_CALLBACK(OnDrawLogo), nullptr);
  m.lblTitle = gtk_label_new(" ");
  gtk_widget_set_name(m.lblTitle, "lblTitle");
  gtk_fixed_put(GTK_FIXED(left), m.lblTitle, 204, 15);

  m.Panel2 = gtk_event_box_new();
  gtk_widget_set_name(m.Panel2, "Panel2");
  gtk_widget_set_size_request(m.Panel2, 286, 50);
  // Panel2 is 286 wide and stands 36 pixels in from the right edge.
  gtk_widget_set_margin_end(m.Panel2, 36);
  gtk_box_pack_end(GTK_BOX(strip), m.Panel2, FALSE, FALSE, 0);
  GtkWidget* links = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(m.Panel2), links);
  // On screen the order is Deutsch, English, French, Italiano, which takes kLanguages entries 0,
  // 3, 1, 2, not the table's order.
  m.lblDeutsch = MakeLink(kLanguages[0]);
  m.Label2 = MakeSeparator("Label2");
  m.lblEnglish = MakeLink(kLanguages[3]);
  m.Label3 = MakeSeparator("Label3");
  m.lblFrench = MakeLink(kLanguages[1]);
  m.Label1 = MakeSeparator("Label1");
  m.lblItaliano = MakeLink(kLanguages[2]);
  // Links and separators share y 30, near the bottom of the 50-pixel panel, at x positions fixed
  // by the design.
  gtk_fixed_put(GTK_FIXED(links), m.lblDeutsch, 23, 30);
  gtk_fixed_put(GTK_FIXED(links), m.Label2, 79, 30);
  gtk_fixed_put(GTK_FIXED(links), m.lblEnglish, 96, 30);
  gtk_fixed_put(GTK_FIXED(links), m.Label3, 148, 30);
  gtk_fixed_put(GTK_FIXED(links), m.lblFrench, 162, 30);
  gtk_fixed_put(GTK_FIXED(links), m.Label1, 222, 30);
  gtk_fixed_put(GTK_FIXED(links), m.lblItaliano, 239, 30);

  // The information bar, hidden until there is something to say, then WebBrowser1,
  // which fills the rest.
  gtk_box_pack_start(GTK_BOX(column), m.InfoBar1, FALSE, FALSE, 0);
  // The browser is packed to expand, so it takes all the height left below the header and the
  // information bar.
  gtk_box_pack_start(GTK_BOX(column), m.WebBrowser1, TRUE, TRUE, 0);
}

// Adds the class to the active link and removes it from every other link; passing an active widget
// outside the list, or null, clears the mark everywhere.
void MarkActiveLink(std::initializer_list<GtkWidget*> links, GtkWidget* active) {
  for (GtkWidget* link : links) {
    GtkStyleContext* style = gtk_widget_get_style_context(link);
    if (link == active)
      gtk_style_context_add_class(style, kActive);
    else
      gtk_style_context_remove_class(style, kActive);
  }
}

// Reads the same class that MarkActiveLink sets.
bool IsMarked(GtkWidget* link) { return gtk_style_context_has_class(gtk_widget_get_style_context(link), kActive); }

}  // namespace vantrel::desktop
