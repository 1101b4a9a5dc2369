// InfoBar1: a bar between the header strip and the browser that tells the user what
// the window could not do (a file the desktop could not open). Hidden until there is
// something to say; the user closes it with its close button, and a new message
// replaces the one shown.
#pragma once

#include <functional>
#include <string>

typedef struct _GtkWidget GtkWidget;

namespace vantrel::desktop {

class TMessageBar {
 public:
  TMessageBar();
  ~TMessageBar();
  TMessageBar(const TMessageBar&) = delete;
  TMessageBar& operator=(const TMessageBar&) = delete;

  GtkWidget* Widget() const { return InfoBar1_; }
  void Show(const std::string& text);
  void Hide();
  bool Shown() const;

  // For the trace: "infobar shown TEXT" and "infobar hidden"; once the bar appeared
  // in its place, "widget InfoBar1 ..." and "widget InfoBar1.close ...", the places
  // of the bar and of its close button in the window (see TWindowTrace::Widgets).
  std::function<void(const std::string&)> Trace;

 private:
  static void OnResponse(GtkWidget*, int response, void* self);
  static void OnPlaced(GtkWidget*, void*, void* self);

  GtkWidget* InfoBar1_ = nullptr;
  GtkWidget* Text_ = nullptr;
  GtkWidget* Close_ = nullptr;  // the bar's close button
  bool Placed_ = false;
  unsigned PlacedIdle_ = 0;
};

}  // namespace vantrel::desktop
