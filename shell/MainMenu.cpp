/*
 * Holds the menu bar and the keyboard shortcuts as plain tables of labels, keys and command ids.
 * The frame builds its menus from the first table. Both are created on first use and live for the
 * whole run, so the references stay valid.
 */
#include "shell/MainMenu.h"

#include "shell/Commands.h"

#include <Qt>

namespace {

// The ids must stay consecutive, because the frame gets the port index by subtracting IDM_COM1.
// The main table keeps a pointer to this menu, so it has to live as long as that table.
const MenuSpec terminalMenu = {
    "&Terminal",
    {
        {"COM&1", IDM_COM1},
        {"COM&2", IDM_COM1 + 1},
        {"COM&3", IDM_COM1 + 2},
        {"COM&4", IDM_COM1 + 3},
        {"COM&5", IDM_COM1 + 4},
        {"COM&6", IDM_COM1 + 5},
        {"COM&7", IDM_COM1 + 6},
        {"COM&8", IDM_COM8},
    },
};

}  // namespace

const std::vector<MenuSpec>& MainMenuTable()
{
    // An entry with a null label becomes a separator. Terminal's id of 0 is never used, since an
    // item with a submenu opens that instead. The frame finds the Windows menu by position, so
    // moving a top-level menu means checking WindowsMenuIndex.
    static const std::vector<MenuSpec> table = {
        {"&File",
            {
                {"&New", IDM_NEW},
                {"&Open", IDM_OPEN},
                {"&Close", IDM_CLOSE},
                {nullptr, 0},
                {"&Save", IDM_SAVE},
                {"Save &As", IDM_SAVEAS},
                {"Save A&ll", IDM_SAVEALL},
                {nullptr, 0},
                {"&Print", IDM_PRINT},
                {nullptr, 0},
                {"&Exit", IDM_EXIT},
            }},
        {"&Edit",
            {
                {"Cu&t", IDM_CUT},
                {"&Copy", IDM_COPY},
                {"&Paste", IDM_PASTE},
                {"&Delete", IDM_DELETE},
                {nullptr, 0},
                {"Select &All", IDM_SELECTALL},
                {nullptr, 0},
                {"&Find/Replace", IDM_FINDREPLACE},
            }},
        {"&Debug",
            {
                {"&Terminal", 0, &terminalMenu},
                {"&Simulator", IDM_SIMULATOR},
                {"&Assemble", IDM_ASSEMBLE},
            }},
        {"&Windows",
            {
                {"&Cascade", IDM_CASCADE},
                {"&Tile", IDM_TILE},
                {"Close &All", IDM_CLOSEALL},
            }},
        {"&Help",
            {
                {"&Help on TARNIK 6", IDM_HELP},
                {nullptr, 0},
                {"&About", IDM_ABOUT},
            }},
    };
    return table;
}

const std::vector<platform::Accelerator>& MainAccelerators()
{
    // Ctrl+O has an id of its own, apart from the menu's IDM_OPEN; the frame's command table sends
    // both to the same method.
    static const std::vector<platform::Accelerator> table = {
        {Qt::Key_Down, Qt::NoModifier, IDM_DOWN},
        {Qt::Key_Left, Qt::NoModifier, IDM_LEFT},
        {Qt::Key_Right, Qt::NoModifier, IDM_RIGHT},
        {Qt::Key_Up, Qt::NoModifier, IDM_UP},
        {Qt::Key_F, Qt::ControlModifier, IDM_ACCEL_FIND},
        {Qt::Key_O, Qt::ControlModifier, IDM_ACCEL_OPEN},
        {Qt::Key_S, Qt::ControlModifier, IDM_ACCEL_SAVE},
    };
    return table;
}
