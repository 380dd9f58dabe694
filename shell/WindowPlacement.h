#pragma once
// Centring dialogs and child windows over the frame.

class QWidget;

struct WindowPosition {
    int x;
    int y;
};

// The top-left corner that centres a w x h window in a W x H area; each half is
// truncated on its own, and a window larger than the area gets negative values.
constexpr WindowPosition CenterInArea(int W, int H, int w, int h) { return {W / 2 - w / 2, H / 2 - h / 2}; }

// Moves the window, keeping its size, to the centre of the frame's client area (or
// of the screen while there is no frame). A child window is placed in its parent's
// coordinates, a top-level one over the frame on the screen.
void CenterWindowInFrame(QWidget* window);
