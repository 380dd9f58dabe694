#pragma once
// Command identifiers of the simulator window (its toolbar, buttons and
// context menus), and the identifiers of the run timer.

constexpr int IDM_SIM_RESET = 768;
constexpr int IDM_SIM_RESETCPU = 769;
constexpr int IDM_SIM_RUN = 770;
constexpr int IDM_SIM_RUNFAST = 771;
constexpr int IDM_SIM_HALT = 772;
constexpr int IDM_SIM_STEP = 773;
constexpr int IDM_SIM_CLEARCOUNTER = 775;
constexpr int IDM_SIM_ROMWRITE = 779;
constexpr int IDM_SIM_EXCEPTIONS = 780;
constexpr int IDM_SIM_APPLY = 781;
constexpr int IDM_SIM_IRQ1 = 787;  // IRQ 1 to 7 are 787 to 793
constexpr int IDM_SIM_IRQ7 = 793;
constexpr int IDM_SIM_SETBREAK = 797;
constexpr int IDM_SIM_REMOVEBREAK = 798;
constexpr int IDM_SIM_CLEARBREAKS = 799;
constexpr int IDM_SIM_ENABLEBREAK = 800;
constexpr int IDM_SIM_DISABLEBREAK = 801;
constexpr int IDM_SIM_ENABLEIOBREAK = 802;
constexpr int IDM_SIM_DISABLEIOBREAK = 803;
constexpr int IDM_SIM_ENABLEIRQBREAK = 804;
constexpr int IDM_SIM_DISABLEIRQBREAK = 805;
constexpr int IDM_SIM_BREAKPOINTS = 806;
constexpr int IDM_SIM_GOTOHERE = 807;
constexpr int IDM_SIM_LOADNEW = 808;
constexpr int IDM_SIM_RELOAD = 810;
constexpr int IDM_SIM_SETUP = 811;

constexpr int RunTimerId = 0;  // Run: one instruction per tick
constexpr int RunFastTimerId = 10;  // Run Fast: up to RunFastStepsPerTick
constexpr int RunTimerPeriodMs = 100;
constexpr int RunFastStepsPerTick = 400;
