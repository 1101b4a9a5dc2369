// The window's trace for tests (--trace): one line per event, written only when a
// trace file was asked for. Besides the lines the window writes itself it records
// where the window's members are, what a shown document holds (its text, and its
// links with their positions in the window) and which language link is marked.
#pragma once

#include <initializer_list>
#include <string>

#include "app/desktop/Trace.h"

typedef struct _GtkWidget GtkWidget;

namespace vantrel::desktop {

class TWebView;
struct TNavigationSource;

class TWindowTrace {
 public:
  explicit TWindowTrace(TDesktopTrace* out) : Out_(out) {}

  bool On() const { return Out_ != nullptr; }
  void Line(const std::string& line) const;

  // "widget NAME X Y WIDTH HEIGHT" for each member (its place in the window), then
  // "xid N", the window's X window id.
  void Widgets(GtkWidget* window, std::initializer_list<GtkWidget*> members) const;

  // "LABEL TEXT", then "link X Y HREF<tab>TEXT" for each visible link, then "LABEL end";
  // "LABEL unreadable: WHY" when the document cannot be read. For the main document
  // (frame null) or a frame; written when the browser answered.
  void Page(TWebView& browser, GtkWidget* window, const std::string& label, const TNavigationSource* frame) const;

  // "language-mark NAME..." with the names of the marked links.
  void LanguageMark(std::initializer_list<GtkWidget*> links) const;

 private:
  TDesktopTrace* Out_;
};

// Draws the whole window (header and browser) into a PNG file; why tells a failure.
bool SaveWindowPicture(GtkWidget* window, const std::string& file, std::string& why);

}  // namespace vantrel::desktop
