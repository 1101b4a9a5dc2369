// The window's size at start and the sizes it publishes: the start size follows
// the screen the window is on (client area 1002 x 673; as high as the screen less
// 100 pixels on a screen more than 880 high; maximised on a screen less than 1000
// wide), and the published window size is the outer one, frame included.
#pragma once

typedef struct _GtkWidget GtkWidget;

namespace vantrel::desktop {

struct TStartSize {
  int Width = 1002;  // of the client area
  int Height = 673;
  bool Maximised = false;
};

// The rule of FormCreate for a screen of that size.
TStartSize StartSize(int screenWidth, int screenHeight);

struct TSize {
  int Width = 0;
  int Height = 0;
};

// The monitor the widget's window is on (the primary one before it is shown).
TSize ScreenSize(GtkWidget* widget);

// The window's outer size, with the frame the window manager draws around it (the
// client size while the window has no frame yet).
TSize OuterSize(GtkWidget* window);

}  // namespace vantrel::desktop
