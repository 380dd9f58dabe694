#include "platform/Dialogs.h"

namespace platform {
namespace {

struct NoDialogs final : Dialogs {
    int MessageBox(const std::string&, const std::string&, unsigned flags) override
    {
        return FirstButton(flags);
    }
    bool FileDialog(const FileDialogRequest&, std::string&) override { return false; }
};

NoDialogs none;
Dialogs* installed = nullptr;

}  // namespace

int FirstButton(unsigned flags)
{
    unsigned buttons = flags & MB_BUTTONMASK;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
}

Dialogs* SetDialogs(Dialogs* dialogs)
{
    Dialogs* previous = installed;
    installed = dialogs;
    return previous;
}

Dialogs& GetDialogs() { return installed ? *installed : none; }

}  // namespace platform
