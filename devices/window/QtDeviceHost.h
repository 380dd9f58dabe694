#pragma once
// The library's host on Qt: device windows and the library's own message boxes,
// made on the user-interface thread once the application object exists.

#include "devices/DeviceLibrary.h"

namespace panelux {

class QtDeviceHost final : public DeviceHost {
public:
    void ShowMessage(const char* text, const char* caption) override;
    DeviceView* CreateDeviceWindow(SimDevice& device) override;
    void ShowDeviceWindow(DeviceView& window) override;
    void DestroyDeviceWindow(DeviceView& window) override;
    bool AskQuestion(DeviceView& owner, const char* text, const char* caption) override;
    bool ChooseFile(DeviceView& owner, const platform::FileDialogRequest& request,
        std::string& chosen) override;

    DeviceLibrary* library = nullptr;
};

// The one library instance behind the exports.
DeviceLibrary& Library();

}  // namespace panelux
