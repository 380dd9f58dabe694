/*
 * Runs a private X desktop for a test and answers questions about it. Start brings up Xvfb,
 * connects to the display it reports, then starts openbox; the window queries need that
 * connection. Every child process goes through Spawn, which gives it a filtered environment and a
 * log in the session's folder, and is ended by Stop or, for xdotool, waited for at once. Queries
 * read the window tree and properties afresh on each call, so WaitUntil can poll them until the
 * desktop has settled.
 */
#include "DesktopSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

extern char** environ;

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

// Windows come and go while a test looks at them: a request about one that has
// just gone is no failure.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// True once the child has ended, reaped now or before. A child not yet reaped
// keeps its id, so a signal sent after a false answer reaches no other process.
bool Exited(pid_t pid)
{
    // WNOHANG gives 0 while the child runs. Its id, when it is reaped now, and -1, when it was
    // reaped before, both count as ended.
    int status = 0;
    return waitpid(pid, &status, WNOHANG) != 0;
}

// A property's value: the text of an 8-bit one, the items of a 32-bit one.
struct PropertyValue {
    std::string text;
    // Xlib hands out 32-bit items as an array of long, also where long has 64 bits.
    std::vector<long> items;
};

// Reads up to 1024 units of four bytes. The value stays empty when the window is gone, the
// property is missing or it has another type than the one asked for.
PropertyValue ReadProperty(Display* d, XWindow w, const char* name, Atom type)
{
    PropertyValue value;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, type, &actual,
            &format, &count, &after, &data) != Success ||
        !data)
        return value;
    if (actual != None && format == 8)
        value.text.assign(reinterpret_cast<char*>(data), count);
    else if (actual != None && format == 32)
        value.items.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    // Xlib allocates a buffer even for an empty value.
    XFree(data);
    return value;
}

// WM_STATE is set by the window manager on the client windows it manages.
long WmState(Display* d, XWindow w)
{
    const PropertyValue state = ReadProperty(d, w, "WM_STATE", XInternAtom(d, "WM_STATE", False));
    // -1 stands for no WM_STATE, because 0 is a valid state (withdrawn). Callers therefore test
    // for >= 0.
    return state.items.empty() ? -1 : state.items[0];
}

// The children come in stacking order, lowest first. When the window is gone the list is empty and
// the parent is 0.
std::vector<XWindow> Children(Display* d, XWindow w, XWindow* parent = nullptr)
{
    XWindow root = 0, up = 0;
    XWindow* list = nullptr;
    unsigned int count = 0;
    std::vector<XWindow> children;
    if (XQueryTree(d, w, &root, &up, &list, &count)) {
        children.assign(list, list + count);
        if (list)
            XFree(list);
    }
    if (parent)
        *parent = up;
    return children;
}

// The client window inside a frame: the first window below it with WM_STATE.
XWindow ClientIn(Display* d, XWindow w)
{
    if (WmState(d, w) >= 0)
        return w;
    for (XWindow child : Children(d, w))
        if (XWindow client = ClientIn(d, child))
            return client;
    return 0;
}

// The child of the root that holds the window: its frame.
XWindow TopAncestor(Display* d, XWindow w)
{
    const XWindow root = DefaultRootWindow(d);
    for (;;) {
        XWindow parent = 0;
        Children(d, w, &parent);
        // The parent is 0 when the window has gone or is the root itself; without this test the
        // loop would go on with window 0.
        if (!parent || parent == root)
            return w;
        w = parent;
    }
}

// The program's path: as it is with a slash, else the first on PATH; "" for none.
std::string FindProgram(const std::string& name)
{
    // A path with a slash is not checked here; if it is wrong, execve in the child fails and the
    // log says so.
    if (name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    // Empty entries of PATH, which by custom mean the current folder, are skipped.
    for (std::string dir; std::getline(folders, dir, ':');)
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0)
            return dir + "/" + name;
    return "";
}

}  // namespace

// A Rect of {10, 20, 300, 200} reads "300 x 200 at (10, 20)".
std::string Describe(const Rect& r)
{
    return std::to_string(r.width) + " x " + std::to_string(r.height) + " at (" +
        std::to_string(r.x) + ", " + std::to_string(r.y) + ")";
}

// The order matters: programs end newest first, while their server still runs, and the connection
// is closed before the server ends, because Xlib by default exits the process when its connection
// breaks.
DesktopSession::~DesktopSession()
{
    for (auto it = programs.rbegin(); it != programs.rend(); ++it)
        Stop(it->pid);
    if (connection)
        XCloseDisplay(connection);
    Stop(windowManager);
    Stop(server);
}

void DesktopSession::Stop(pid_t pid)
{
    // An id of -1 marks a process that was not started. It must not reach kill, where -1 means
    // every process that may be signalled and 0 the caller's whole group.
    if (pid <= 0)
        return;
    if (Exited(pid))
        return;
    kill(pid, SIGTERM);
    // Five seconds to end by itself, polled every 10 ms.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
        if (Exited(pid))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // SIGKILL cannot be caught or ignored, so the wait without a limit comes to an end and reaps
    // the child.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// Starts argv[0] with its output appended to a file and returns its id, or -1 when the fork fails.
// A program that cannot be run still yields an id: that child writes the reason to its log and
// exits with 127. keepFd is a descriptor the program inherits, -1 for none.
pid_t DesktopSession::Spawn(
    const std::vector<std::string>& argv, const std::string& output, int keepFd)
{
    // Everything the child needs is made before the fork.
    std::vector<std::string> environment;
    // The "=" keeps longer names that start alike from matching. Some of these are set anew below;
    // the Wayland display and the Qt theme and style stay unset, so the user's desktop does not
    // change how programs look or where they open.
    const char* replaced[] = {"DISPLAY=", "QT_QPA_PLATFORM=", "HOME=", "XDG_CONFIG_HOME=",
        "XDG_RUNTIME_DIR=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORMTHEME=", "QT_STYLE_OVERRIDE="};
    for (char** e = environ; *e; ++e) {
        bool keep = true;
        for (const char* prefix : replaced)
            keep = keep && std::strncmp(*e, prefix, std::strlen(prefix)) != 0;
        if (keep)
            environment.emplace_back(*e);
    }
    // Still empty when Xvfb is started, which creates the display.
    if (!display.empty())
        environment.push_back("DISPLAY=" + display);
    environment.push_back("QT_QPA_PLATFORM=xcb");
    environment.push_back("HOME=" + folder.path);
    environment.push_back("XDG_CONFIG_HOME=" + folder.file("config"));
    environment.push_back("XDG_RUNTIME_DIR=" + folder.file("runtime"));
    // These point into the strings of environment and copy, so both vectors must be complete
    // first: growing one may move its strings.
    std::vector<char*> env, args;
    for (std::string& e : environment)
        env.push_back(e.data());
    env.push_back(nullptr);
    std::vector<std::string> copy = argv;
    for (std::string& a : copy)
        args.push_back(a.data());
    args.push_back(nullptr);
    // Looked up here: between fork and exec only plain system calls.
    const std::string program = FindProgram(argv.at(0));
    const std::string failed = "cannot run " + argv.at(0) + ": it is not installed\n";

    // Append mode lets the many xdotool runs share one log. Close-on-exec drops this descriptor in
    // the child; the copies made by dup2 stay open.
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Ends with the test, also with one that is killed or crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent ended before prctl took effect, no signal would follow, so the child
        // checks that it still has the same parent. The signal is tied to the thread that forked,
        // so that thread must live as long as the programs.
        if (getppid() != parent)
            _exit(125);
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        // Clears close-on-exec in the child's own table, so programs started by other calls do not
        // inherit the descriptor.
        if (keepFd >= 0)
            fcntl(keepFd, F_SETFD, 0);
        execve(program.c_str(), args.data(), env.data());
        // Reached only when execve has failed; descriptor 2 leads to the log by now.
        if (write(2, failed.data(), failed.size()) < 0)
            _exit(126);
        _exit(127);
    }
    if (out >= 0)
        close(out);
    return pid;
}

// Call once, before the other methods that use the display. On failure whatever was already
// started stays recorded and is ended by the destructor.
bool DesktopSession::Start(std::string& error, int width, int height)
{
    if (folder.path.empty()) {
        error = "no folder for the session";
        return false;
    }
    // Spawn names these two folders in the environment of each program, so they are made before
    // the first one starts.
    mkdir(folder.file("config").c_str(), 0700);
    mkdir(folder.file("runtime").c_str(), 0700);
    screenWidth = width;
    screenHeight = height;
    if (FindProgram("xdotool").empty()) {
        error = "xdotool, which plays the user, is not installed (scripts/setup.sh installs it)";
        return false;
    }

    // Xvfb picks a free display itself and writes its number to the pipe, so
    // several sessions can run at once on one machine.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = "no pipe for Xvfb: " + std::string(std::strerror(errno));
        return false;
    }
    // The child has the pipe under the same descriptor number, so the number can be passed as
    // text.
    server = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                       std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                       "tcp", "-noreset"},
        folder.file("xvfb.log"), pipeFds[1]);
    // With the test's own write end closed, read returns 0 as soon as Xvfb exits. Otherwise a
    // failed start would use up the whole 20 seconds.
    close(pipeFds[1]);
    std::string number;
    pollfd readable {pipeFds[0], POLLIN, 0};
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    // The number may arrive in pieces; the newline tells that it is complete.
    while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
        if (poll(&readable, 1, 100) > 0) {
            char buffer[16];
            const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            number.append(buffer, size_t(n));
        }
    }
    close(pipeFds[0]);
    if (number.find('\n') == std::string::npos) {
        error = "no X server could be started: Xvfb did not report a display (is it installed? "
                "scripts/setup.sh installs xvfb). Its output: " +
            ReadFile(folder.file("xvfb.log"));
        return false;
    }
    // "99\n" becomes ":99". From here on Spawn passes it as DISPLAY.
    display = ":" + number.substr(0, number.find('\n'));
    // Xlib's default handler would end the test process on the first request about a vanished
    // window. The handler applies to the whole process.
    XSetErrorHandler(IgnoreErrors);
    connection = XOpenDisplay(display.c_str());
    if (!connection) {
        error = "no connection to the X server that Xvfb started on " + display;
        return false;
    }

    windowManager = Spawn({"openbox", "--sm-disable"}, folder.file("openbox.log"), -1);
    // A window manager that runs names its check window on the root.
    const XWindow root = DefaultRootWindow(connection);
    bool managed = false;
    WaitUntil(
        [&] {
            // Stops the wait early when openbox is missing or has crashed.
            const bool ended = Exited(windowManager);
            managed = !ended &&
                ReadProperty(connection, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)
                        .items.size() == 1;
            return ended || managed;
        },
        std::chrono::seconds(20));
    if (!managed) {
        error = "openbox did not start on the X server (is it installed? scripts/setup.sh "
                "installs openbox). Its output: " +
            ReadFile(folder.file("openbox.log"));
        return false;
    }
    return true;
}

Program& DesktopSession::Launch(const std::vector<std::string>& argv)
{
    Program program;
    // The count makes the log name unique: "/usr/bin/app" started first is "app-0", started again
    // "app-1".
    program.name = std::filesystem::path(argv.at(0)).filename().string() + "-" +
        std::to_string(programs.size());
    program.pid = Spawn(argv, folder.file(program.name + ".log"), -1);
    programs.push_back(program);
    return programs.back();
}

std::vector<pid_t> DesktopSession::Started() const
{
    // An id is -1 where a process was not started.
    std::vector<pid_t> ids = {server, windowManager};
    for (const Program& program : programs)
        ids.push_back(program.pid);
    return ids;
}

std::string DesktopSession::ProgramOutput(const Program& program) const
{
    return ReadFile(folder.file(program.name + ".log"));
}

// Blocks until xdotool has exited and reaps it here, so it is not kept in programs. What its input
// causes in the other programs may come later; use WaitUntil for that.
bool DesktopSession::Xdotool(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const pid_t pid = Spawn(argv, folder.file("xdotool.log"), -1);
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<XWindow> DesktopSession::ManagedWindows()
{
    // A round trip to the server, so that requests sent before have been handled.
    XSync(connection, False);
    std::vector<XWindow> windows;
    for (XWindow frame : Children(connection, DefaultRootWindow(connection))) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(connection, frame, &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        const XWindow client = ClientIn(connection, frame);
        // A minimized window has the iconic state and is left out.
        if (client && WmState(connection, client) == NormalState)
            windows.push_back(client);
    }
    return windows;
}

std::string DesktopSession::Name(XWindow window)
{
    const Atom utf8 = XInternAtom(connection, "UTF8_STRING", False);
    // The UTF-8 name comes first; older programs set only WM_NAME, which may have several text
    // types.
    const std::string name = ReadProperty(connection, window, "_NET_WM_NAME", utf8).text;
    return name.empty() ? ReadProperty(connection, window, "WM_NAME", AnyPropertyType).text : name;
}

Rect DesktopSession::Geometry(XWindow window)
{
    XSync(connection, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(connection, window, &attributes))
        return {};
    int x = 0, y = 0;
    XWindow child = 0;
    // The attributes give a position relative to the parent, which is the frame; translating the
    // window's origin to the root gives the place on the screen.
    XTranslateCoordinates(connection, window, DefaultRootWindow(connection), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

int DesktopSession::StackingPosition(XWindow window)
{
    XSync(connection, False);
    // The root's children are frames, so the client window itself would not be found among them. A
    // window that has gone gives -1.
    const XWindow frame = TopAncestor(connection, window);
    const std::vector<XWindow> stack = Children(connection, DefaultRootWindow(connection));
    for (size_t i = 0; i < stack.size(); ++i)
        if (stack[i] == frame)
            return int(i);
    return -1;
}

XWindow DesktopSession::FocusedManagedWindow()
{
    XSync(connection, False);
    XWindow focus = 0;
    int revert = 0;
    XGetInputFocus(connection, &focus, &revert);
    // These two values are no windows: no focus at all, or focus that follows the pointer.
    if (focus == None || focus == PointerRoot)
        return 0;
    const XWindow root = DefaultRootWindow(connection);
    // The focus is often on a child inside the client, so the search goes upwards first. If no
    // ancestor is managed, as when a frame has the focus, the search goes down from it.
    for (XWindow w = focus; w && w != root;) {
        if (WmState(connection, w) >= 0)
            return w;
        XWindow parent = 0;
        Children(connection, w, &parent);
        w = parent;
    }
    return ClientIn(connection, focus);
}

Grab DesktopSession::GrabScreen(const Rect& wanted)
{
    Grab grab;
    const Rect screen = Screen();
    // Clips to the screen, as XGetImage fails for an area that reaches outside. A wanted x of -10
    // and width of 50 give x 0 and width 40. With nothing left, the grab stays empty, so test
    // pixels before calling at().
    Rect area {std::max(wanted.x, 0), std::max(wanted.y, 0), 0, 0};
    area.width = std::min(wanted.right(), screen.width) - area.x;
    area.height = std::min(wanted.bottom(), screen.height) - area.y;
    if (area.width <= 0 || area.height <= 0)
        return grab;
    XSync(connection, False);
    XImage* image = XGetImage(connection, DefaultRootWindow(connection), area.x, area.y,
        unsigned(area.width), unsigned(area.height), AllPlanes, ZPixmap);
    if (!image)
        return grab;
    grab.area = area;
    grab.pixels.resize(size_t(area.width) * size_t(area.height));
    // The usual 24-bit screen keeps 0xRRGGBB words: copied row by row.
    const bool words = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
        image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    for (int y = 0; y < area.height; ++y) {
        uint32_t* row = &grab.pixels[size_t(y) * size_t(area.width)];
        if (words) {
            // Rows in the image may be padded, so its own line length sets the step.
            std::memcpy(row, image->data + size_t(y) * size_t(image->bytes_per_line),
                size_t(area.width) * 4);
            // The top byte carries no colour and may hold anything; cleared, pixels can be
            // compared as whole words.
            for (int x = 0; x < area.width; ++x)
                row[x] &= 0xFFFFFF;
        } else {
            for (int x = 0; x < area.width; ++x)
                row[x] = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
        }
    }
    XDestroyImage(image);
    return grab;
}

XWindow DesktopSession::WaitForWindow(const std::string& name, std::chrono::milliseconds timeout)
{
    XWindow found = 0;
    WaitUntil(
        [&] {
            // Windows are listed anew on each poll, as the window may appear, or take its name,
            // later.
            for (XWindow w : ManagedWindows())
                if (Name(w) == name) {
                    found = w;
                    return true;
                }
            return false;
        },
        timeout);
    return found;
}

bool DesktopSession::WaitUntil(
    const std::function<bool()>& holds, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Tested before the clock, so a zero timeout still gets one try and the state after the
        // last sleep counts.
        if (holds())
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace desktop
