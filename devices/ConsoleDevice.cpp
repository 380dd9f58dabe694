#include "devices/ConsoleDevice.h"

#include <cstring>
#include <new>

#include "platform/Seam.h"

namespace panelux {
namespace {

constexpr unsigned CR = 13, LF = 10, BS = 8, TAB = 9;
constexpr int TabStop = 4;

// Interface 2: status bits in register 0. Interface 3: status in register 1.
constexpr uint8_t ReceiverFull = 0x01;
constexpr uint8_t TransmitterReady = 0x02;
constexpr uint8_t ChannelTransmitterReady = 0x04;

void Blank(ConsoleScreen& s, int row, int count)
{
    std::memset(s.chars[row], ' ', static_cast<size_t>(count));
}

// The row the cursor moved to is past the last one: it wraps to the first, and
// the screen scrolls by one line with the cursor on the bottom line.
void NewLine(ConsoleScreen& s, bool lineFeed)
{
    s.screenRow += 1;
    if (!s.scrolling && s.row < ConsoleRows)
        return;
    if (s.row >= ConsoleRows)
        s.row = 0;
    // A line feed keeps the column; the wrap at 80 already put it at 0.
    if (!lineFeed)
        s.column = 0;
    // The new bottom line never shows what the line scrolled off held.
    Blank(s, s.row, ConsoleColumns);
    s.lengths[s.row] = lineFeed ? s.column : 0;
    s.scrolling = 1;
    // While scrolling, the cursor's row is the last of the ring: row == (top + 19) % 20. The first
    // scroll takes row from 20 to 0 and top from 0 to 1, and (1 + 19) % 20 is 0.
    s.top = (s.top + 1) % ConsoleRows;
    s.screenRow = ConsoleRows - 1;
}

// The receiving register still holds a key the program has not taken.
bool ReceiverHoldsKey(const SimDevice& d)
{
    switch (d.option) {
    case 1: return d.in[0] != 0;
    case 2: return (d.in[0] & ReceiverFull) != 0;
    case 3: return (d.in[1] & ReceiverFull) != 0;
    default: return true;
    }
}

// The oldest waiting key goes into the receiving register once the program has
// taken the one before it.
void BringNextKeyIn(SimDevice& d)
{
    if (d.typedKeys.empty() || ReceiverHoldsKey(d))
        return;
    const uint8_t c = d.typedKeys.front();
    d.typedKeys.pop_front();
    switch (d.option) {
    case 1: d.in[0] = c; break;
    case 2:
        d.in[0] |= ReceiverFull;
        d.in[1] = c;
        break;
    default:
        d.in[1] |= ReceiverFull;
        d.in[3] = c;
        break;
    }
}

}  // namespace

ConsoleScreen* ScreenOf(SimDevice& d)
{
    // A buffer of another size, such as the empty one CloseSim leaves, holds no screen, so callers
    // must expect null.
    if (d.bufferB.size() != sizeof(ConsoleScreen))
        return nullptr;
    return std::launder(reinterpret_cast<ConsoleScreen*>(d.bufferB.data()));
}

const ConsoleScreen* ScreenOf(const SimDevice& d) { return ScreenOf(const_cast<SimDevice&>(d)); }

void ClearConsole(SimDevice& d)
{
    ConsoleScreen* s = ScreenOf(d);
    if (!s)
        return;
    *s = ConsoleScreen {};
    // Blank cells must be spaces, not zeros, since ConsoleScreenText trims only spaces.
    std::memset(s->chars, ' ', sizeof s->chars);
}

void ConsolePutChar(SimDevice& d, unsigned character)
{
    ConsoleScreen* screen = ScreenOf(d);
    if (!screen)
        return;
    ConsoleScreen& s = *screen;
    const unsigned c = character & 0xFF;
    bool newLine = false;
    switch (c) {
    case CR:
        s.column = 0;
        s.lengths[s.row] = 0;
        break;
    case LF:
        // At column 80 the line is full: the line feed is the wrap's new line,
        // not a second one after it.
        if (s.column >= ConsoleColumns)
            s.column = 0;
        s.row += 1;
        newLine = true;
        if (s.row < ConsoleRows) {
            Blank(s, s.row, s.column);
            s.lengths[s.row] = s.column;
        }
        break;
    case BS:
        if (s.column > 0) {
            s.column -= 1;
            s.chars[s.row][s.column] = ' ';
            if (s.lengths[s.row] > 0)
                s.lengths[s.row] -= 1;
        }
        break;
    case TAB:
        // A tab blanks at least one cell, then goes on to a multiple of 4: from column 5 it clears
        // 5, 6 and 7 and stops at 8.
        if (s.column < ConsoleColumns)
            s.chars[s.row][s.column++] = ' ';
        while (s.column < ConsoleColumns && s.column % TabStop != 0)
            s.chars[s.row][s.column++] = ' ';
        break;
    default:
        if (c < 32 || c >= 128)
            return;
        break;
    }
    // The wrap after printing waits for the next character: 80 printed ones leave the column at
    // 80, so a CR still returns to the same line, and the 81st opens a new row. A tab that reaches
    // 80 wraps at once.
    if (!newLine && s.column >= ConsoleColumns) {
        s.column = 0;
        s.row += 1;
        newLine = true;
    }
    if (newLine)
        NewLine(s, c == LF);
    if (c >= 32) {
        s.chars[s.row][s.column] = static_cast<char>(c);
        s.lengths[s.row] += 1;
        s.column += 1;
    }
}

void ConsoleKey(SimDevice& d, unsigned character)
{
    if (d.option < 1 || d.option > 3 || d.typedKeys.size() >= ConsoleTypeAhead)
        return;
    d.typedKeys.push_back(static_cast<uint8_t>(character));
    BringNextKeyIn(d);
}

const char* ConsoleScreenLine(const ConsoleScreen& screen, int j)
{
    return screen.chars[(screen.top + j) % ConsoleRows];
}

std::string ConsoleScreenText(const SimDevice& d)
{
    const ConsoleScreen* s = ScreenOf(d);
    if (!s)
        return {};
    std::string text;
    for (int j = 0; j < ConsoleRows; ++j) {
        std::string line(ConsoleScreenLine(*s, j), ConsoleColumns);
        // On a blank line find_last_not_of gives npos, and npos + 1 is 0, so the whole line goes.
        line.erase(line.find_last_not_of(' ') + 1);
        if (j > 0)
            text += '\n';
        text += line;
    }
    return text;
}

void SetUpConsole(SimDevice& d)
{
    d.bufferB.assign(sizeof(ConsoleScreen), 0);
    new (d.bufferB.data()) ConsoleScreen {};
    ClearConsole(d);
}

void WriteConsole(SimDevice& d, DeviceView& view, unsigned reg)
{
    switch (d.option) {
    case 1:
        if (reg == 0) {
            d.in[0] = 0;
            BringNextKeyIn(d);
        } else if (reg == 1) {
            ConsolePutChar(d, d.out[1]);
        }
        break;
    case 2:
        if (reg == 0 && (d.out[0] & 3) == 3) {
            d.in[0] = TransmitterReady;
            d.typedKeys.clear();
        } else if (reg == 1) {
            ConsolePutChar(d, d.out[1]);
        }
        break;
    case 3:
        if (reg == 0) {
            d.in[1] = ChannelTransmitterReady;
            d.typedKeys.clear();
        } else if (reg == 3) {
            ConsolePutChar(d, d.out[3]);
        }
        break;
    default: break;
    }
    view.Invalidate(nullptr, true);
    view.UpdateSoon();
}

void ReadConsole(SimDevice& d, DeviceView&, unsigned reg)
{
    platform::Seam<WaitingCharacters>::Get().DeliverWaitingCharacters();
    // A key taken by the last data read is replaced here, not at that read,
    // which still had to return it.
    BringNextKeyIn(d);
    if (d.option == 2 && reg == 1)
        d.in[0] &= ~ReceiverFull;
    else if (d.option == 3 && reg == 3)
        d.in[1] &= ~ReceiverFull;
}

int ConsoleCommand(SimDevice& d, DeviceView& view, int id)
{
    if (id != ConsoleClearItem)
        return 0;
    ClearConsole(d);
    view.Invalidate(nullptr, true);
    view.UpdateNow();
    return 1;
}

}  // namespace panelux
