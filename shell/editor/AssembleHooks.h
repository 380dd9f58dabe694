#pragma once
// Gives the Assemble command and the debug target the program's windows: the
// editors, the Output window, the status bar and the wait cursor.

void InstallAssembleHooks();
