#pragma once
// Commands a terminal window answers, besides IDM_LOADFILE (shell/Commands.h).

constexpr int IDM_TERMINALSETUP = 42017;
constexpr int IDM_SETBACKGROUND = 42100;  // param: the colour
constexpr int IDM_REPAINT = 42101;
constexpr int IDM_STARTLOGGING = 42150;
constexpr int IDM_STOPLOGGING = 42151;
constexpr int IDM_STOPLOAD = 42152;
