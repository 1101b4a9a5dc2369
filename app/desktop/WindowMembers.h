// The main window's members, by their names in the window's design: the header
// strip (Panel1 with pnlAdd: the logo, the title and Panel2 with the language links
// and their separators), the information bar below it and the browser below that.
#pragma once

#include <initializer_list>

typedef struct _GtkWidget GtkWidget;

namespace vantrel::desktop {

struct TWindowMembers {
  GtkWidget* frmQuillon = nullptr;
  GtkWidget* Panel1 = nullptr;
  GtkWidget* pnlAdd = nullptr;
  GtkWidget* imgLogo = nullptr;
  GtkWidget* lblTitle = nullptr;
  GtkWidget* Panel2 = nullptr;
  GtkWidget* lblDeutsch = nullptr;
  GtkWidget* Label2 = nullptr;
  GtkWidget* lblEnglish = nullptr;
  GtkWidget* Label3 = nullptr;
  GtkWidget* lblFrench = nullptr;
  GtkWidget* Label1 = nullptr;
  GtkWidget* lblItaliano = nullptr;
  GtkWidget* InfoBar1 = nullptr;
  GtkWidget* WebBrowser1 = nullptr;
};

// Builds the window with its header strip and packs the information bar and the
// browser (InfoBar1 and WebBrowser1, made by their owners) below it. The window's
// look is Window.css; the logo and the window icon are drawn here. Connects no
// event of the window's own.
void BuildWindow(TWindowMembers& m);

// Marks the link of the language shown (the CSS class "vantrel-active") and no other.
void MarkActiveLink(std::initializer_list<GtkWidget*> links, GtkWidget* active);

// True when the link carries the mark.
bool IsMarked(GtkWidget* link);

}  // namespace vantrel::desktop
