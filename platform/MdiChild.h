#pragma once
// What every MDI child (editor, terminal, simulator, Output) answers to the frame.
// A child kind is a QWidget that also derives from MdiChild; the frame wraps it in
// a subwindow with MdiFrame::addChild. No Qt here, so the logic behind a child can
// be tested without a screen.

#include <cstdint>

namespace platform {

// The menu items a child may enable, by command id.
struct MenuState {
    virtual ~MenuState() = default;
    virtual void Enable(int id, bool enabled) = 0;
};

class MdiChild {
public:
    virtual ~MdiChild() = default;
    // A command the frame hands on unchanged: the id, its parameter, and whether an
    // accelerator key sent it. The result is the command's answer (0 by default).
    virtual intptr_t command(int id, intptr_t param, bool fromAccelerator)
    {
        (void)id, (void)param, (void)fromAccelerator;
        return 0;
    }
    // The close question: true when the child may close now. Every path that closes
    // a child asks it exactly once; a child that refuses says why itself.
    virtual bool queryClose() { return true; }
    // A menu is opening: the frame has greyed its document items; enable yours.
    virtual void updateMenuState(MenuState& menus) { (void)menus; }

    // The questions and requests the frame and the other windows put to a child,
    // answered by the kinds they concern.
    // Edits not yet saved (an editor of a writable file).
    virtual bool isModified() const { return false; }
    // The child shows the file at path (an editor).
    virtual bool isSameFile(const char* path) const
    {
        (void)path;
        return false;
    }
    // Sends an S-record file to the board (a terminal).
    virtual void downloadFile(const char* path) { (void)path; }
};

}  // namespace platform
