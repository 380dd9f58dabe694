#pragma once
// The logic of the Target Setup dialog and of the device connect and detach
// dialogs, over the controls they read and write. The Qt dialogs implement the
// controls; a test drives the logic through a plain C++ stand-in.

#include <cstdint>
#include <string>
#include <string_view>

// Control ids.
constexpr int SetupOkId = 1;
constexpr int SetupDefaultId = 2;
constexpr int DeviceListId = 1280;
constexpr int BaseAddressEditId = 1281;
constexpr int ConnectButtonId = 1282;
constexpr int DisconnectButtonId = 1288;
constexpr int SelectFileId = 1295;
constexpr int SaveAsId = 1296;
constexpr int AttachDeviceId = 1297;
constexpr int ShowDetachId = 1325;
constexpr int IoCloseId = 1;  // Close of the connect dialog, Done of the detach dialog

struct BankEditIds {
    int base[4];
    int size[4];
};
constexpr BankEditIds RamBankEdits = {{1298, 1299, 1300, 1301}, {1302, 1303, 1305, 1306}};
constexpr BankEditIds RomBankEdits = {{1307, 1308, 1309, 1310}, {1311, 1312, 1313, 1314}};
constexpr BankEditIds IoBankEdits = {{1315, 1316, 1317, 1318}, {1319, 1320, 1321, 1322}};

// What the logic sees of a dialog: its edits, buttons and one list (1280).
struct DialogControls {
    virtual ~DialogControls() = default;
    virtual std::string Text(int id) = 0;
    virtual void SetText(int id, const std::string& text) = 0;
    // Keyboard focus, with the edit's whole text selected.
    virtual void FocusAndSelect(int id) = 0;
    virtual void Enable(int id, bool enabled) = 0;
    virtual void ClearList() = 0;
    virtual void AddRow(const std::string& text) = 0;
    virtual int SelectedRow() = 0;  // -1: none
    virtual std::string RowText(int row) = 0;
};

// What the Target Setup dialog does beside its controls.
struct TargetSetupActions {
    virtual ~TargetSetupActions() = default;
    virtual void EndDialog(int result) = 0;
    virtual void RunIoSetupDialog() = 0;  // modal, over this dialog
    virtual void RunIoDetachDialog() = 0;
};

void FillTargetSetupDialog(DialogControls& dialog);
// 1 when the edit is empty or hexadecimal; 0 with the edit focused and selected.
int ValidateHexEdit(DialogControls& dialog, int id);
// The edit's value; present is false for an empty edit (value 0).
uint32_t ReadHexEdit(DialogControls& dialog, int id, bool* present);

constexpr int ApplyDone = 1;
constexpr int ApplyBadNumber = -1;  // "Hexadecimal number expected"
constexpr int ApplyWholeSpaceBank = -2;  // a RAM or ROM bank of all 4 GB
// Stores the edited bank addresses (no buffers touched); on a failure the
// offending edit is focused and no bank has changed.
int ApplyTargetSetupDialog(DialogControls& dialog);

// The Target Setup dialog's procedure: one per opening.
class TargetSetupLogic {
public:
    TargetSetupLogic(DialogControls& dialog, TargetSetupActions& actions)
        : dialog(dialog), actions(actions)
    { }
    void Initialise();
    void EditChanged() { memoryChanged = true; }
    void Command(int id);

    bool memoryChanged = false;
    int result = 0;

private:
    bool ApplyWithMessage();
    DialogControls& dialog;
    TargetSetupActions& actions;
};

// The setup changes banks and buffers: it is offered only while halted.
bool TargetSetupAllowed();

// The connect dialog ("Simulated IO Setup").
std::string IoSetupTitle();
// The row up to a CR or its end, each TAB widened to the next column of 4.
std::string ExpandTabsForList(std::string_view row);
void FillDeviceKindList(DialogControls& dialog);
void UpdateIoSetupControls(DialogControls& dialog, bool firstTime);
void ConnectSelectedDevice(DialogControls& dialog);

// The detach dialog ("Detach device").
void FillDetachList(DialogControls& dialog);
void DisconnectSelectedDevice(DialogControls& dialog);
