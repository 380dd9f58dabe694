/*
 * Ignores the icon bits: MB_YESNO with MB_ICONQUESTION, 0x24, gives IDYES.
 */
#include "platform/Dialogs.h"

namespace platform {

int FirstButton(unsigned flags)
{
    unsigned buttons = flags & MB_BUTTONMASK;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
}

}  // namespace platform
