// The operand parser on its own: what the encodings do not show (classes,
// extension words, where the cursor stops), register lists, size choice, and
// that no scan reads past the end of its text.

#include "tests/assembler/AssemblerFixture.h"

#include "assembler/OperandParser.h"

#include <cstring>
#include <memory>

namespace {

using assembler::OperandRecord;

// One row of operand text with the record expected from it. The fields after result are compared
// only when result is 0, so the rejected rows fill them with zeros and a null rest.
struct OperandCase {
    const char* text;
    int result;  // 0 parsed, 1 no operand
    uint32_t cls;
    uint16_t ea;
    // For an indexed operand this holds the index register and its size, apart from the
    // displacement in value: (2,a3,sP.l) gives $8000 for an address register, $7000 for number 7
    // and $0800 for .l, together $F800, and the 2 goes to value.
    uint16_t extension;
    int32_t value;
    const char* rest;  // text left behind the operand
};

// The state is in the first pass, where an undefined name still parses, with value 0 and the long
// form. The rows also fix the choice of absolute size: $7FFE is short and $7FFF long, while a
// written suffix decides by itself, so ($40000).w is short and keeps its value uncut.
TEST(OperandParser, ClassesFieldsAndWhereTheCursorStops)
{
    const OperandCase cases[] = {
        {"(a0)-", 0, assembler::ClassIndirect, 0x10, 0, 0, "-"},
        {"(sp)+,d0", 0, assembler::ClassPostIncrement, 0x1F, 0, 0, ",d0"},
        {"SP,d0", 0, assembler::ClassAddressRegister, 0x0F, 0, 0, ",d0"},
        {"-(Sp)", 0, assembler::ClassPreDecrement, 0x27, 0, 0, ""},
        {"(2,a3,sP.l)", 0, assembler::ClassIndexed, 0x33, 0xF800, 2, ""},
        {"spx", 0, assembler::ClassExpression | assembler::ClassAbsoluteLong, 0x39, 0, 0, ""},
        {"(-4,a0)", 0, assembler::ClassDisplacement, 0x28, 0, -4, ""},
        {"(a0,d1)", 0, assembler::ClassIndexed, 0x30, 0x1000, 0, ""},
        {"(2,a1,a2.l)", 0, assembler::ClassIndexed, 0x31, 0xA800, 2, ""},
        {"(4,a0,d3.W*1)", 0, assembler::ClassIndexed, 0x30, 0x3000, 4, ""},
        {"(pc,d2.l)", 0, assembler::ClassPcIndexed, 0x3B, 0x2800, 0, ""},
        {"(0)", 0, assembler::ClassMemoryIndirect, 0x30, 0x01D0, 0, ""},
        {"($100)", 0, assembler::ClassMemoryIndirect, 0x30, 0x01E0, 0x100, ""},
        {"($12345)", 0, assembler::ClassMemoryIndirect, 0x30, 0x01F0, 0x12345, ""},
        {"(undefined)", 0, assembler::ClassMemoryIndirect, 0x30, 0x01F0, 0, ""},
        {"($40000).w", 0, assembler::ClassAbsoluteShort, 0x38, 0, 0x40000, ""},
        {"(1).L", 0, assembler::ClassAbsoluteLong, 0x39, 0, 1, ""},
        {"$7FFE", 0, assembler::ClassExpression | assembler::ClassAbsoluteShort, 0x38, 0, 0x7FFE,
            ""},
        {"$7FFF", 0, assembler::ClassExpression | assembler::ClassAbsoluteLong, 0x39, 0, 0x7FFF,
            ""},
        {"undefined", 0, assembler::ClassExpression | assembler::ClassAbsoluteLong, 0x39, 0, 0, ""},
        {"#-1", 0, assembler::ClassImmediate, 0x3C, 0, -1, ""},
        {"#%101", 0, assembler::ClassImmediate, 0x3C, 0, 5, ""},
        {"#@17,d0", 0, assembler::ClassImmediate, 0x3C, 0, 15, ",d0"},
        {"#'A'", 0, assembler::ClassImmediate, 0x3C, 0, 65, ""},
        {"#$x1F", 0, assembler::ClassImmediate, 0x3C, 0, 31, ""},
        {"#$FFFFFFFF", 0, assembler::ClassImmediate, 0x3C, 0, -1, ""},
        {"#2*3+1", 0, assembler::ClassImmediate, 0x3C, 0, 7, ""},
        {"(0x10,a0)", 0, assembler::ClassDisplacement, 0x28, 0, 16, ""},
        {"#$1G", 1, 0, 0, 0, 0, nullptr},
        {"USP", 0, assembler::ClassSpecialRegister, 0x3F, 0, 0, ""},
        {"{d1:8}", 0, assembler::ClassBitField, 0, 0, 8, ""},
        {"(a0,d1*2)", 1, 0, 0, 0, 0, nullptr},
        {"(1).x", 1, 0, 0, 0, 0, nullptr},
        {"(a0,d1.b)", 1, 0, 0, 0, 0, nullptr},
        {"(a0)x", 1, 0, 0, 0, 0, nullptr},
        {"-(d0)", 1, 0, 0, 0, 0, nullptr},
        {"$10>3", 1, 0, 0, 0, 0, nullptr},
        {"8(a0)", 1, 0, 0, 0, 0, nullptr},
    };
    for (const OperandCase& c : cases) {
        SCOPED_TRACE(c.text);
        auto st = asmtest::StateOnLine(c.text, 0);
        OperandRecord r;
        // Any nonzero return counts as 1, so a row says that there is no operand, not which code
        // the parser gives for it.
        ASSERT_EQ(assembler::ParseOperand(*st, r) != 0 ? 1 : 0, c.result);
        if (c.result != 0)
            continue;
        EXPECT_EQ(r.Class, c.cls);
        EXPECT_EQ(r.EaField, c.ea);
        EXPECT_EQ(r.ExtensionWord, c.extension);
        EXPECT_EQ(r.Value, c.value);
        // Comparing the text from the cursor on fixes the exact stop: (sp)+,d0 must leave the
        // comma unread.
        EXPECT_STREQ(st->ScanCursor, c.rest);
    }
}

// Bits 0 to 7 of mask stand for d0 to d7, bits 8 to 15 for a0 to a7. So d0-d3/a0/a5-a6 is $000F +
// $0100 + $6000 = $610F, and the backward range a3-a1 sets bits 9 to 11, $0E00.
struct ListCase {
    const char* text;
    bool read;
    uint16_t mask;
    const char* rest;
};

// Unlike the operand parser, the list parser steps over the separator behind what it read:
// a3-a1,(a0) leaves (a0) without the comma. A range from a data to an address register, such as
// d0-a3, is refused.
TEST(OperandParser, RegisterLists)
{
    const ListCase cases[] = {
        {"d0-d3/a0/a5-a6", true, 0x610F, ""},
        {"a3-a1,(a0)", true, 0x0E00, "(a0)"},
        {"d7-d7 ;x", true, 0x0080, ";x"},
        {"D0/A7\n", true, 0x8001, ""},
        {"d0\r", true, 0x0001, ""},
        {"d0-a3", false, 0, nullptr},
        {"a0\r", false, 0, nullptr},
        {"sp", false, 0, nullptr},
        {"d8", false, 0, nullptr},
        {"/d0", false, 0, nullptr},
        {"d0-", false, 0, nullptr},
        {",", false, 0, nullptr},
        {"", false, 0, nullptr},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.text);
        auto st = asmtest::StateOnLine(c.text, 0);
        uint16_t mask = 0;
        ASSERT_EQ(assembler::ParseRegisterList(*st, mask) == 0, c.read);
        if (c.read) {
            EXPECT_EQ(mask, c.mask);
            EXPECT_STREQ(st->ScanCursor, c.rest);
        }
    }
}

TEST(OperandParser, DisplacementSizeAtItsBoundaries)
{
    // The size is in bytes, with 0 for no displacement at all. With pcRelative set, value is the
    // target address: $1081 - $1002 = 127 still fits a byte, $1082 gives 128 and takes a word. A
    // forward reference gets 4 even for a value of 5, and words reach from -32767 to 32766.
    struct SizeCase {
        int32_t value;
        int forward, pcRelative, size;
    };
    // A branch at $1000: its displacement counts from $1002.
    const SizeCase cases[] = {
        {0, 0, 0, 0},
        {127, 0, 0, 1},
        {-128, 0, 0, 1},
        {128, 0, 0, 2},
        {32766, 0, 0, 2},
        {32767, 0, 0, 4},
        {-32767, 0, 0, 2},
        {-32768, 0, 0, 4},
        {5, 1, 0, 4},
        {0x1002, 0, 1, 0},
        {0x1081, 0, 1, 1},
        {0x1082, 0, 1, 2},
        {0x1002 - 128, 0, 1, 1},
        {0x1002 - 129, 0, 1, 2},
    };
    auto st = asmtest::StateOnLine("", 0);
    st->LocationCounter = 0x1000;
    for (const SizeCase& c : cases)
        EXPECT_EQ(assembler::ChooseDisplacementSize(*st, c.value, c.forward, c.pcRelative), c.size)
            << c.value << " forward " << c.forward << " pc " << c.pcRelative;
}

// Every prefix of these operands sits alone at the very end of a heap block,
// so a read past its terminator is caught by the sanitizer build.
TEST(OperandParser, NoScanReadsPastTheEndOfItsText)
{
    const char* operands[] = {
        "(8,a0,d1.l*1)",
        "(label,pc,a2.w)",
        "-(a7)",
        "(a0)+",
        "#$1234",
        "($1234).w",
        "{d1:32}",
        "d0-d7/a0-a6",
        "a3-a1/d2",
        "usp",
        "(pc,d0)",
        "cas2 d0:d1",
    };
    for (const char* operand : operands) {
        // Length runs from 0 to the whole operand inclusive, so usp is tried as an empty text, u,
        // us and usp.
        for (size_t length = 0; length <= std::strlen(operand); ++length) {
            auto st = asmtest::StateOnLine("", 0);
            std::unique_ptr<char[]> text(new char[length + 1]);
            std::memcpy(text.get(), operand, length);
            text[length] = '\0';
            OperandRecord r;
            // The cursor is moved off the state's own line buffer, where a read past a short text
            // would still land inside the array and go unnoticed.
            st->ScanCursor = text.get();
            // The result is ignored because many of the cut texts are no operand; only the cursor
            // matters here.
            assembler::ParseOperand(*st, r);
            // The cursor may rest on the terminator but not behind it, which catches an overrun in
            // builds without the sanitizer too.
            EXPECT_LE(st->ScanCursor, text.get() + length) << operand << " cut at " << length;
            st->ScanCursor = text.get();
            uint16_t mask = 0;
            assembler::ParseRegisterList(*st, mask);
            EXPECT_LE(st->ScanCursor, text.get() + length) << operand << " cut at " << length;
        }
    }
}

}  // namespace
