/*
 * Builds the assembler text of an instruction piece by piece in the step's text buffer. Every
 * helper ends in AppendTextChar, which holds the tests for produceText and for room, so the
 * formatters call the helpers without testing either. FormatEffectiveAddress takes extension words
 * from the decode cursor in instruction order, so operands have to be formatted in the order in
 * which their words follow the opcode. An encoding that has no text here clears step.valid, and
 * pieces appended before that stay in the buffer.
 */
#include "simulator/cpu/DisassemblyText.h"

#include "simulator/cpu/EffectiveAddress.h"
#include "simulator/cpu/InstructionStep.h"

// Indexed by the condition number, so the order is fixed by the instruction encoding: 6 is NE, 7
// is EQ.
const char* const ConditionNames[16] = {
    "T",
    "F",
    "HI",
    "LS",
    "CC",
    "CS",
    "NE",
    "EQ",
    "VC",
    "VS",
    "PL",
    "MI",
    "GE",
    "LT",
    "GT",
    "LE",
};

const char* BranchConditionName(uint32_t condition)
{
    switch (condition) {
    case 0: return "RA";
    case 1: return "SR";
    default: return ConditionNames[condition & 15];
    }
}

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// Goes from the highest nibble down and skips zeros until the first nonzero digit; 0x00A0 over
// four nibbles gives "A0". The last nibble is exempt from skipping, so zero gives "0".
void AppendHexDigits(StepContext& step, uint32_t value, int nibbles)
{
    if (!step.produceText)
        return;
    bool started = false;
    for (int i = nibbles - 1; i >= 0; --i) {
        const uint32_t nibble = (value >> (4 * i)) & 15;
        if (nibble == 0 && !started && i != 0)
            continue;
        started = true;
        AppendTextChar(step, HexDigits[nibble]);
    }
}

}  // namespace

// A character that finds the buffer full is dropped and textLength stays put, so overlong text is
// cut short. No terminator is written here.
void AppendTextChar(StepContext& step, char c)
{
    // The capacity holds the longest text; the test keeps a bad caller in bounds.
    if (step.produceText && step.textLength < StepTextCapacity - 1)
        step.text[step.textLength++] = c;
}

void AppendText(StepContext& step, const char* text)
{
    if (!step.produceText)
        return;
    while (*text)
        AppendTextChar(step, *text++);
}

void AppendHexDigit(StepContext& step, uint32_t n) { AppendTextChar(step, HexDigits[n & 15]); }

void AppendDataRegisterName(StepContext& step, uint32_t n)
{
    AppendTextChar(step, 'D');
    AppendHexDigit(step, n);
}

void AppendAddressRegisterName(StepContext& step, uint32_t n)
{
    AppendTextChar(step, 'A');
    AppendHexDigit(step, n);
}

void AppendHexLong(StepContext& step, uint32_t value) { AppendHexDigits(step, value, 8); }
// The mask drops the upper half of a sign-extended word: 0xFFFF8000 prints as 8000.
void AppendHexWord(StepContext& step, uint32_t value) { AppendHexDigits(step, value & 0xFFFF, 4); }
void AppendHexByte(StepContext& step, uint32_t value) { AppendHexDigits(step, value & 0xFF, 2); }

// 9 gives "9" and 10 gives "$A"; up to 9 both bases read the same, so the prefix can go.
void AppendSmallNumber(StepContext& step, uint32_t value)
{
    if (value > 9)
        AppendTextChar(step, '$');
    AppendHexLong(step, value);
}

void AppendSizeSuffix(StepContext& step, int size)
{
    AppendTextChar(step, '.');
    AppendTextChar(step, size == 1 ? 'B' : size == 2 ? 'W' : 'L');
}

namespace {

// The brief index word's register, ".W"/".L" and, for An-relative, the scale.
// False (valid cleared) for the full format of the larger processors.
bool AppendIndex(StepContext& step, uint32_t word, bool withScale)
{
    if (word & 0x0100) {
        step.valid = 0;
        return false;
    }
    // Bit 15 picks the register file, bits 14-12 the number, bit 11 the index size and bits 10-9
    // the scale.
    AppendTextChar(step, (word & 0x8000) ? 'A' : 'D');
    AppendHexDigit(step, (word >> 12) & 7);
    AppendText(step, (word & 0x0800) ? ".L" : ".W");
    if (withScale) {
        AppendTextChar(step, '*');
        AppendTextChar(step, "1248"[(word >> 9) & 3]);
    }
    return true;
}

}  // namespace

void FormatEffectiveAddress(StepContext& step, uint32_t mode, uint32_t reg, int size)
{
    mode &= 7;
    reg &= 7;
    switch (mode) {
    case ModeDataRegister: AppendDataRegisterName(step, reg); return;
    case ModeAddressRegister: AppendAddressRegisterName(step, reg); return;
    case ModeIndirect:
    case ModePostIncrement:
        AppendTextChar(step, '(');
        AppendAddressRegisterName(step, reg);
        AppendTextChar(step, ')');
        if (mode == ModePostIncrement)
            AppendTextChar(step, '+');
        return;
    case ModePreDecrement:
        AppendText(step, "-(");
        AppendAddressRegisterName(step, reg);
        AppendTextChar(step, ')');
        return;
    case ModeDisplacement: {
        const uint32_t displacement = uint32_t(ReadDecodeWord(step, step.decodeCursor));
        AppendText(step, "($");
        AppendHexWord(step, displacement);
        AppendTextChar(step, ',');
        AppendAddressRegisterName(step, reg);
        AppendTextChar(step, ')');
        return;
    }
    // With A0, the extension word 0x1804 gives "(4,A0,D1.L*1)".
    case ModeIndexed: {
        const uint32_t word = uint32_t(ReadDecodeWord(step, step.decodeCursor));
        AppendTextChar(step, '(');
        AppendSmallNumber(step, word & 0xFF);
        AppendTextChar(step, ',');
        AppendAddressRegisterName(step, reg);
        AppendTextChar(step, ',');
        // The result is not needed: a refused index word has already cleared valid, and the text
        // is merely finished off.
        AppendIndex(step, word, true);
        AppendTextChar(step, ')');
        return;
    }
    default: break;
    }
    // Only mode 7 gets here, where the register field selects the form instead of naming a
    // register.
    switch (reg) {
    case SpecialAbsoluteWord:
        AppendText(step, "($");
        AppendHexWord(step, uint32_t(ReadDecodeWord(step, step.decodeCursor)));
        AppendText(step, ").W");
        return;
    case SpecialAbsoluteLong:
        AppendText(step, "($");
        AppendHexLong(step, ReadDecodeLong(step, step.decodeCursor));
        AppendText(step, ").L");
        return;
    case SpecialPcDisplacement: {
        // Taken before the read moves the cursor, because the displacement counts from the
        // extension word's own address: 0x0010 stored at 0x1002 gives the target 1012.
        const uint32_t extension = step.decodeCursor;
        const uint32_t target = extension + uint32_t(ReadDecodeWord(step, step.decodeCursor));
        AppendText(step, "($");
        AppendHexLong(step, target);
        AppendText(step, ",PC)");
        return;
    }
    case SpecialPcIndexed: {
        const uint32_t extension = step.decodeCursor;
        const uint32_t word = uint32_t(ReadDecodeWord(step, step.decodeCursor));
        AppendText(step, "($");
        // The low byte is signed: 0xFE in an extension word at 0x1002 gives 1000.
        AppendHexLong(step, extension + uint32_t(int32_t(int8_t(word & 0xFF))));
        AppendText(step, ",PC,");
        AppendIndex(step, word, false);
        AppendTextChar(step, ')');
        return;
    }
    case SpecialImmediate:
        AppendText(step, "#$");
        // A byte immediate still occupies a whole extension word, so sizes 1 and 2 share the word
        // read.
        if (size == 4)
            AppendHexLong(step, ReadDecodeLong(step, step.decodeCursor));
        else
            AppendHexWord(step, uint32_t(ReadDecodeWord(step, step.decodeCursor)));
        return;
    default: step.valid = 0; return;
    }
}

namespace {

// The caller's first flag carries over between calls, so the slash comes only between registers.
// Neighbours are listed singly, as D0/D1, not joined into a range.
void AppendListRegister(StepContext& step, int r, bool& first)
{
    if (!first)
        AppendTextChar(step, '/');
    first = false;
    AppendTextChar(step, r < 8 ? 'D' : 'A');
    AppendHexDigit(step, uint32_t(r & 7));
}

}  // namespace

void FormatRegisterList(StepContext& step, uint16_t mask)
{
    bool first = true;
    for (int r = 0; r < 16; ++r) {
        if (mask & (1u << r))
            AppendListRegister(step, r, first);
    }
}

void FormatReversedRegisterList(StepContext& step, uint16_t mask)
{
    bool first = true;
    for (int r = 0; r < 16; ++r) {
        // Only the bit tested is mirrored, so the text still runs from D0 to A7: 0xC000 gives
        // "D0/D1" here but "A6/A7" in FormatRegisterList. An empty mask appends nothing.
        if (mask & (1u << (15 - r)))
            AppendListRegister(step, r, first);
    }
}
