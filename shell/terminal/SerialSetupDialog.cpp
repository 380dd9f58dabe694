/*
 * Builds the serial settings dialog from tables that tie a button id to a label and a stored
 * value, and moves values between those buttons and the settings in the caller's block. The
 * constructor registers the buttons in one map by id, then FillSerialSetupDialog checks those that
 * match the settings. OK runs ReadControls, which writes the checked values back, and Cancel
 * leaves without that step. Colours take another path: they go into the terminal's record as soon
 * as they are picked. The terminal-only controls exist just in terminal mode, so filling and
 * reading test that mode too.
 */
#include "shell/terminal/SerialSetupDialog.h"

#include "platform/Dialogs.h"
#include "platform/QtDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One button: the id is its key in the button map and its object name, and the value is what the
// settings store when it is checked.
struct Choice {
    int id;
    const char* label;
    int value;
};

const Choice dataBitButtons[] = {
    {2037, "4", 4}, {2038, "5", 5}, {2039, "6", 6}, {2040, "7", 7}, {2041, "8", 8}};
const Choice parityButtons[] = {
    {2042, "No", 0}, {2043, "Odd", 1}, {2044, "Even", 2}, {2045, "Mark", 3}, {2046, "Space", 4}};
// The stored value is not the label: "1,5" stores 1 and "2" stores 2.
const Choice stopButtons[] = {{2047, "1", 0}, {2048, "1,5", 1}, {2049, "2", 2}};
const Choice dtrButtons[] = {{2030, "Enable", 1}, {2031, "Disable", 0}, {2032, "Handshake", 2}};
const Choice rtsButtons[] = {
    {2033, "Enable", 1}, {2034, "Disable", 0}, {2035, "Handshake", 2}, {2036, "Toggle", 3}};
const Choice enterButtons[] = {
    {2019, "<Enter> -> NL/CR", 0}, {2020, "<Enter> -> NL", 1}, {2021, "<Enter> -> CR", 2}};
const Choice receiveButtons[] = {
    {2022, "NL/CR -> Linefeed", 0}, {2023, "NL -> Linefeed", 1}, {2024, "CR -> Linefeed", 2}};
// These values are single bits that can be combined, so the boxes are filled and read by their own
// loops and not by select and selected.
const Choice flowBoxes[] = {{2029, "Enable CTS", int(FlowCtsOut)},
    {2051, "Enable DSR", int(FlowDsrOut)}, {2028, "Transmit", int(FlowXonXoffTransmit)},
    {2050, "Receive", int(FlowXonXoffReceive)}};
// Baud buttons take consecutive ids in the order of BaudRateChoices: 9600 at index 6 is button
// 2006. The fifteen rates end at 2014, below the ids that follow.
constexpr int FirstBaudId = 2000;
constexpr int LoadCommandId = 2016, TextColourId = 2017, BackgroundColourId = 2018,
              DefaultsId = 2052;

// Gives the value of the checked button. Callers pass the present setting as the fallback, so a
// group with nothing checked leaves that setting as it was.
template <size_t N>
int selected(const std::map<int, QAbstractButton*>& buttons, const Choice (&group)[N], int fallback)
{
    for (const Choice& c : group)
        if (buttons.at(c.id)->isChecked())
            return c.value;
    return fallback;
}

// In an exclusive group Qt ignores unchecking the checked button; checking the matching one is
// what clears it. A value with no button therefore leaves the former choice standing, which is why
// callers repair or clamp values first.
template <size_t N>
void select(const std::map<int, QAbstractButton*>& buttons, const Choice (&group)[N], int value)
{
    for (const Choice& c : group)
        buttons.at(c.id)->setChecked(c.value == value);
}

}  // namespace

// Lookups elsewhere use at(), which throws for an id that was not registered, so a button has to
// pass through here before the dialog is filled or read.
void SerialSetupDialog::addButton(int id, QAbstractButton* b)
{
    b->setObjectName(QString::number(id));
    buttons[id] = b;
}

// Keeps a reference to the block and works through its pointers, so the block, the settings and
// the terminal record must outlive the dialog.
SerialSetupDialog::SerialSetupDialog(SerialDialogBlock& block, QWidget* parent)
    : QDialog(parent), block(block)
{
    setObjectName("SETUPSERIAL");
    platform::StayInTopLayer(this);
    setWindowTitle(QString::fromStdString(block.title));
    auto* grid = new QGridLayout(this);

    // A group of exclusive radio buttons, in columns of at most `perColumn`.
    auto radioGroup = [this](
                          const char* title, const Choice* choices, size_t count, int perColumn) {
        auto* box = new QGroupBox(title);
        auto* layout = new QGridLayout(box);
        auto* group = new QButtonGroup(box);
        for (size_t i = 0; i < count; ++i) {
            auto* b = new QRadioButton(choices[i].label);
            group->addButton(b);
            addButton(choices[i].id, b);
            // Fills downwards, then across: with five per column, button 7 lands in row 2 of
            // column 1, and the fifteen baud rates make three columns.
            layout->addWidget(b, int(i) % perColumn, int(i) / perColumn);
        }
        layout->setRowStretch(perColumn, 1);  // spare height below the buttons
        return box;
    };

    // Choice holds a bare pointer to its label, so the generated texts need storage that stays in
    // place. The static string array provides it, and a later dialog writes the same texts again.
    static Choice baudButtons[std::size(BaudRateChoices)];
    static std::string baudLabels[std::size(BaudRateChoices)];
    for (size_t i = 0; i < std::size(BaudRateChoices); ++i) {
        baudLabels[i] = std::to_string(BaudRateChoices[i]);
        baudButtons[i] = {FirstBaudId + int(i), baudLabels[i].c_str(), int(BaudRateChoices[i])};
    }
    grid->addWidget(radioGroup("Baudrate", baudButtons, std::size(baudButtons), 5), 0, 0, 1, 3);
    grid->addWidget(radioGroup("Bits/byte", dataBitButtons, std::size(dataBitButtons), 5), 1, 0);
    grid->addWidget(radioGroup("Parity", parityButtons, std::size(parityButtons), 5), 1, 1);
    grid->addWidget(radioGroup("Stop bits", stopButtons, std::size(stopButtons), 5), 1, 2);
    grid->addWidget(radioGroup("DTR Control", dtrButtons, std::size(dtrButtons), 4), 2, 0);
    grid->addWidget(radioGroup("RTS Control", rtsButtons, std::size(rtsButtons), 4), 2, 1);

    auto* flow = new QGroupBox("Flow control");
    auto* flowLayout = new QVBoxLayout(flow);
    auto* xon = new QGroupBox("Xon/Xoff");
    auto* xonLayout = new QHBoxLayout(xon);
    for (const Choice& c : flowBoxes) {
        auto* b = new QCheckBox(c.label);
        addButton(c.id, b);
        // The two XON/XOFF directions go into the nested box, CTS and DSR straight into the outer
        // one.
        if (c.value & int(FlowXonXoffTransmit | FlowXonXoffReceive))
            xonLayout->addWidget(b);
        else
            flowLayout->addWidget(b);
    }
    flowLayout->addWidget(xon);
    grid->addWidget(flow, 2, 2);

    if (block.terminalMode) {
        grid->addWidget(
            radioGroup("translation TO target", enterButtons, std::size(enterButtons), 3), 3, 0);
        grid->addWidget(
            radioGroup("translation FROM target", receiveButtons, std::size(receiveButtons), 3), 3,
            1);
        auto* loadBox = new QGroupBox("Target Load Command");
        auto* loadLayout = new QVBoxLayout(loadBox);
        loadCommand = new QLineEdit;
        loadCommand->setObjectName(QString::number(LoadCommandId));
        // One less than the size, which counts a terminator: 31 characters fit.
        loadCommand->setMaxLength(LoadCommandSize - 1);
        loadLayout->addWidget(loadCommand);
        grid->addWidget(loadBox, 3, 2);
    }

    auto* row = new QHBoxLayout;
    auto pushButton = [&](int id, const char* label) {
        auto* b = new QPushButton(label);
        addButton(id, b);
        // Push buttons in a QDialog are auto-default, so Enter would press whichever has the
        // focus. Switching that off leaves Enter to OK.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    if (block.terminalMode) {
        connect(pushButton(TextColourId, "&Text Color"), &QPushButton::clicked, this,
            [this] { chooseColour(this->block.terminal->textColour); });
        connect(pushButton(BackgroundColourId, "&Background Color"), &QPushButton::clicked, this,
            [this] { chooseColour(this->block.terminal->backgroundColour); });
    }
    // Refills the controls from the edited settings, which hold no control changes until OK, so
    // choices made since the dialog opened are dropped.
    connect(pushButton(DefaultsId, "&Defaults"), &QPushButton::clicked, this,
        [this] { FillSerialSetupDialog(); });
    row->addStretch();
    QPushButton* ok = pushButton(platform::IDOK, "&OK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Must come before done(), since the caller uses the settings as soon as exec() returns 1.
        ReadControls();
        done(1);
    });
    connect(pushButton(platform::IDCANCEL, "&Cancel"), &QPushButton::clicked, this,
        [this] { done(0); });
    grid->addLayout(row, 4, 0, 1, 3);

    // Comes last because it looks up every button by id and, in terminal mode, uses the load
    // command field.
    FillSerialSetupDialog();
}

QAbstractButton* SerialSetupDialog::button(int id) const
{
    auto it = buttons.find(id);
    return it == buttons.end() ? nullptr : it->second;
}

void SerialSetupDialog::FillSerialSetupDialog()
{
    SerialSettings& s = *block.settings;
    // Repairs the stored settings themselves, not a copy, so that the groups below have a button
    // for each value.
    RepairDialogValues(s);
    for (size_t i = 0; i < std::size(BaudRateChoices); ++i)
        buttons.at(FirstBaudId + int(i))->setChecked(BaudRateChoices[i] == s.baudRate);
    select(buttons, dataBitButtons, s.dataBits);
    select(buttons, parityButtons, s.parity);
    select(buttons, stopButtons, s.stopBits);
    select(buttons, dtrButtons, s.dtrControl());
    select(buttons, rtsButtons, s.rtsControl());
    for (const Choice& c : flowBoxes)
        buttons.at(c.id)->setChecked(s.flowControl & std::uint32_t(c.value));
    if (block.terminalMode) {
        TerminalConfig& t = *block.terminal;
        // A mode outside 0 to 2 is shown as the first choice; the record changes only when the
        // controls are read.
        select(buttons, enterButtons, t.enterMode >= 0 && t.enterMode <= 2 ? t.enterMode : 0);
        select(
            buttons, receiveButtons, t.receiveMode >= 0 && t.receiveMode <= 2 ? t.receiveMode : 0);
        loadCommand->setText(
            QString::fromLatin1(t.loadCommand.substr(0, LoadCommandSize - 1).c_str()));
    }
}

void SerialSetupDialog::ReadControls()
{
    SerialSettings& s = *block.settings;
    for (size_t i = 0; i < std::size(BaudRateChoices); ++i)
        if (buttons.at(FirstBaudId + int(i))->isChecked())
            s.baudRate = BaudRateChoices[i];
    s.dataBits = std::uint8_t(selected(buttons, dataBitButtons, s.dataBits));
    s.stopBits = std::uint8_t(selected(buttons, stopButtons, s.stopBits));
    s.parity = std::uint8_t(selected(buttons, parityButtons, s.parity));
    s.setDtrControl(selected(buttons, dtrButtons, s.dtrControl()));
    s.setRtsControl(selected(buttons, rtsButtons, s.rtsControl()));
    // Clears just the four flow bits before adding the checked ones, so other bits in the word
    // survive. CTS with Transmit gives 0x01 | 0x04 = 0x05.
    s.flowControl &= ~FlowMask;
    for (const Choice& c : flowBoxes)
        if (buttons.at(c.id)->isChecked())
            s.flowControl |= std::uint32_t(c.value);
    if (block.terminalMode) {
        TerminalConfig& t = *block.terminal;
        t.enterMode = selected(buttons, enterButtons, t.enterMode);
        t.receiveMode = selected(buttons, receiveButtons, t.receiveMode);
        t.loadCommand = loadCommand->text().left(LoadCommandSize - 1).toLatin1().toStdString();
    }
}

// The colour is the terminal's at once, so it stays even if the dialog is cancelled.
void SerialSetupDialog::chooseColour(COLORREF& colour)
{
    platform::ColourDialogRequest request;
    request.initialColour = 0x808080;
    request.fullOpen = true;
    request.customColours = GetTerminalSettingsState().customColours;
    unsigned chosen = 0;
    if (platform::GetDialogs().ColourDialog(request, chosen))
        colour = chosen;
}

// Runs a nested event loop until the dialog ends. Any result other than OK's 1, such as Escape, is
// reported as 0.
int SerialSetupDlgProc(SerialDialogBlock& block, QWidget* parent)
{
    SerialSetupDialog dialog(block, parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    return dialog.exec() == 1 ? 1 : 0;
}
