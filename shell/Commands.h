#pragma once
// Command ids of the shell: the frame's menus, the commands it sends its children,
// and the accelerators. The numbers are the ones every window compares with.

constexpr int IDM_SHOWLINE = 42004;
constexpr int IDM_RELOADFILE = 42009;
constexpr int IDM_SHOWOUTPUT = 42010;
constexpr int IDM_LOADFILE = 42016;
constexpr int IDM_CLOSE = 42018;
constexpr int IDM_SAVE = 42019;
constexpr int IDM_SAVEAS = 42021;
constexpr int IDM_SAVEALL = 42022;
constexpr int IDM_PRINT = 42023;
constexpr int IDM_EXIT = 42027;
constexpr int IDM_ABOUT = 42029;
constexpr int IDM_HELP = 42030;
constexpr int IDM_CASCADE = 42038;
constexpr int IDM_TILE = 42039;
constexpr int IDM_CLOSEALL = 42041;
constexpr int IDM_CUT = 42043;
constexpr int IDM_COPY = 42044;
constexpr int IDM_PASTE = 42045;
constexpr int IDM_DELETE = 42046;
constexpr int IDM_SELECTALL = 42047;
constexpr int IDM_FINDREPLACE = 42048;
constexpr int IDM_SAVEFORASSEMBLY = 42060;
constexpr int IDM_SIMULATOR = 42097;
constexpr int IDM_ASSEMBLE = 42107;
constexpr int IDM_OPENTERMINAL = 42124;
constexpr int IDM_COM1 = 42125;  // COM1 to COM8 are consecutive
constexpr int IDM_COM8 = 42132;
constexpr int IDM_OPEN = 42175;
constexpr int IDM_NEW = 42182;

// Accelerators (MAINACCELERATORS).
constexpr int IDM_ACCEL_OPEN = 40025;  // Ctrl+O: File > Open
constexpr int IDM_ACCEL_SAVE = 40026;  // Ctrl+S: File > Save of the active child, when offered
constexpr int IDM_ACCEL_FIND = 40027;  // Ctrl+F: Edit > Find/Replace, when offered
constexpr int IDM_LEFT = 40030;
constexpr int IDM_UP = 40031;
constexpr int IDM_DOWN = 40032;
constexpr int IDM_RIGHT = 40033;

// The MDI client numbers the window list from here.
constexpr int IDM_FIRSTCHILD = 1000;
