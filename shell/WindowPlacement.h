#pragma once
// Centring dialogs and child windows over the frame, and tiling the children.

#include <vector>

class QWidget;

struct WindowPosition {
    int x;
    int y;
};

// The top-left corner that centres a w x h window in a W x H area; each half is
// truncated on its own, and a window larger than the area gets negative values.
constexpr WindowPosition CenterInArea(int W, int H, int w, int h)
{
    return {W / 2 - w / 2, H / 2 - h / 2};
}

struct WindowRect {
    int x, y, width, height;
    bool operator==(const WindowRect&) const = default;
};

// Tiling "horizontally": n windows in floor(sqrt(n)) columns, each column a stack
// of full-width rows; the last n mod columns columns take one row more. So two or
// three windows lie one above the other across the whole width. Window 0 (the top
// one) goes to the top left; the last column and row take the remainders.
std::vector<WindowRect> TileHorizontally(int n, int W, int H);

// Cascading: window 0 (the bottom one) at the top left, each next one a step
// further down and right, all of one size that fills most of the W x H area: the
// area less the stack's offsets, but never under three quarters of it. A stack
// that would run out of the area starts again at the top left.
std::vector<WindowRect> CascadeWindows(int n, int W, int H, int step);

// Moves the window, keeping its size, to the centre of the frame's client area (or
// of the screen while there is no frame). A child window is placed in its parent's
// coordinates, a top-level one over the frame on the screen.
void CenterWindowInFrame(QWidget* window);
