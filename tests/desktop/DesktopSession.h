#pragma once
// An X server of the test's own (Xvfb on a display it picks itself) with openbox
// managing it, the programs a test starts there, and what the server answers:
// the managed windows by name, their place, their stacking, the input focus and
// grabs of the screen. Input comes from xdotool, as a user's would.

#include "tests/support/TempDirectory.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace desktop {

using XWindow = unsigned long;

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool contains(const Rect& r) const
    {
        return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
    }
    bool intersects(const Rect& r) const
    {
        return r.x < right() && x < r.right() && r.y < bottom() && y < r.bottom();
    }
};
std::string Describe(const Rect& r);

// A grab of the screen, one 0xRRGGBB word per pixel.
struct Grab {
    Rect area;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const  // screen coordinates inside area
    {
        return pixels[size_t(y - area.y) * size_t(area.width) + size_t(x - area.x)];
    }
};

// A program started on the session's display; ended with the session at the latest.
struct Program {
    pid_t pid = -1;
    std::string name;
};

class DesktopSession {
public:
    DesktopSession() = default;
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;
    // Ends every program started here, openbox and the server, by their ids; they
    // end as well when the test process itself ends without this.
    ~DesktopSession();

    // Starts Xvfb (width x height, 24 bits) and openbox on it. False with the
    // reason when either cannot be started.
    bool Start(std::string& error, int width = 1280, int height = 1024);

    Rect Screen() const { return {0, 0, screenWidth, screenHeight}; }
    // A folder of the session's own, removed at its end.
    const std::string& Folder() const { return folder.path; }

    // Starts a program on the display (Qt on xcb), its output in the folder.
    Program& Launch(const std::vector<std::string>& argv);
    // Runs xdotool with these arguments; true when it succeeded.
    bool Xdotool(const std::vector<std::string>& arguments);

    // Mapped windows that openbox manages, bottom of the stacking order first.
    std::vector<XWindow> ManagedWindows();
    std::string Name(XWindow window);
    // The client area on the screen.
    Rect Geometry(XWindow window);
    // The position of the window's frame in the stacking order: higher is above.
    int StackingPosition(XWindow window);
    // The window that has the input focus, or its managed top-level window.
    XWindow FocusedManagedWindow();
    Grab GrabScreen(const Rect& area);

    // The first managed window whose name is name, waited for; 0 after the timeout.
    XWindow WaitForWindow(const std::string& name, std::chrono::milliseconds timeout);
    // Polls the predicate until it holds; false after the timeout.
    static bool WaitUntil(const std::function<bool()>& holds, std::chrono::milliseconds timeout);

    // The ids of the server, the window manager and every program started here.
    std::vector<pid_t> Started() const;

    // Where the failed checks can look: the programs' output.
    std::string ProgramOutput(const Program& program) const;

private:
    pid_t Spawn(const std::vector<std::string>& argv, const std::string& output, int keepFd);
    void Stop(pid_t pid);

    std::string display;
    TempDirectory folder;  // removed after everything started here has ended
    int screenWidth = 0, screenHeight = 0;
    pid_t server = -1;
    pid_t windowManager = -1;
    std::deque<Program> programs;  // a program's reference stays valid
    Display* connection = nullptr;
};

}  // namespace desktop
