// Golden decode table: words at an address give the text and the length.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/step/StepFixture.h"

namespace {

// Checks the 68000 instruction decoder from three sides: the text it writes, the length it returns
// and what it does at the edges of buffer and memory. Each test pokes words into the fixture's
// memory and then decodes them through Disassemble, DisassembleInstruction or CpuStep. The first
// test walks the table below and runs every row both with and without text, so the two paths must
// agree on length. The later tests cover how text reaches the hooks, cutting to a small buffer,
// and reads at odd, unmapped or end-of-RAM addresses.
struct DecodeCase {
    // The address matters for branches and PC-relative operands, which print a resolved target.
    // The base is the address of the extension word: BEQ at 0 with displacement $FFFE gives 0 + 2
    // - 2 = $0.
    uint32_t address;
    // Opcode first, then extension words, stored two bytes apart from the address upwards.
    std::vector<uint16_t> words;
    // The exact text, with a tab between mnemonic and operands. Forms the decoder does not accept
    // are expected as DC.W with the opcode word.
    const char* text;
    // Length in bytes, opcode included. A DC.W row expects 2 even when it supplies an extension
    // word, as $3030 $0100 does, so decoding resumes right after the opcode. $4E4E takes a
    // function word and expects 4, while $4E4F is a plain TRAP of 2.
    uint32_t length;
};

// Bit numbers wrap by operand size: $21 on a register is 33 mod 32 = 1, $0A on memory is 10 mod 8
// = 2. Displacements on address registers print unsigned ($FFFC,A6), but PC-relative ones are
// sign-extended and added: $10FE has its index word at $1002, so $1002 - 2 = $1000. The MOVEM mask
// is reversed for -(A7): $C002 there and $4003 with (A7)+ both name D0/D1/A6. Values below 10
// print without $ in MOVEQ, TRAP, STOP and index displacements, but with it in immediates such as
// MOVE.L #$1.
const DecodeCase DecodeCases[] = {
    // Line 0: immediate operations and their CCR/SR forms
    {0x1000, {0x003C, 0x0010}, "ORI\t#$10,CCR", 4},
    {0x1000, {0x007C, 0x2700}, "ORI\t#$2700,SR", 4},
    {0x1000, {0x023C, 0x00FE}, "ANDI\t#$FE,CCR", 4},
    {0x1000, {0x0A7C, 0x8000}, "EORI\t#$8000,SR", 4},
    {0x1000, {0x0000, 0x0012}, "ORI.B\t#$12,D0", 4},
    {0x1000, {0x0000, 0xAB05}, "ORI.B\t#$5,D0", 4},
    {0x1000, {0x0280, 0x0000, 0xFFFF}, "ANDI.L\t#$FFFF,D0", 6},
    {0x1000, {0x0C50, 0x1234}, "CMPI.W\t#$1234,(A0)", 4},
    {0x1000, {0x0468, 0xFFFF, 0x0010}, "SUBI.W\t#$FFFF,($10,A0)", 6},
    {0x1000, {0x0639, 0x0001, 0x0002, 0x0000}, "ADDI.B\t#$1,($20000).L", 8},
    {0x1000, {0x043C, 0x0001, 0x0002}, "SUBI.B\t#$1,#$2", 6},  // no CCR form of SUBI
    {0x1000, {0x0AC0}, "DC.W\t$AC0", 2},
    {0x1000, {0x00C0}, "DC.W\t$C0", 2},
    {0x1000, {0x0E00}, "DC.W\t$E00", 2},
    {0x1000, {0x0CC0}, "DC.W\t$CC0", 2},
    // Line 0: bit operations and MOVEP
    {0x1000, {0x0800, 0x0021}, "BTST.L\t#1,D0", 4},
    {0x1000, {0x08D0, 0x000A}, "BSET.B\t#2,(A0)", 4},
    {0x1000, {0x0868, 0x000B, 0x0004}, "BCHG.B\t#3,($4,A0)", 6},
    {0x1000, {0x0300}, "BTST.L\tD1,D0", 2},
    {0x1000, {0x0190}, "BCLR.B\tD0,(A0)", 2},
    {0x1000, {0x0308, 0x0010}, "MOVEP.W\t($10,A0),D1", 4},
    {0x1000, {0x03C8, 0xFFFE}, "MOVEP.L\tD1,($FFFE,A0)", 4},
    // Lines 1-3 and the operand forms
    {0x1000, {0x1200}, "MOVE.B\tD0,D1", 2},
    {0x1000, {0x3040}, "MOVEA.W\tD0,A0", 2},
    {0x1000, {0x1040}, "MOVEA.B\tD0,A0", 2},
    {0x1000, {0x203C, 0x1234, 0x5678}, "MOVE.L\t#$12345678,D0", 6},
    {0x1000, {0x23F9, 0x0001, 0x0000, 0x0002, 0x0000}, "MOVE.L\t($10000).L,($20000).L", 10},
    {0x1000, {0x1E1F}, "MOVE.B\t(A7)+,D7", 2},
    {0x1000, {0x2F20}, "MOVE.L\t-(A0),-(A7)", 2},
    {0x1000, {0x302E, 0xFFFC}, "MOVE.W\t($FFFC,A6),D0", 4},
    {0x1000, {0x3030, 0x1004}, "MOVE.W\t(4,A0,D1.W*1),D0", 4},
    {0x1000, {0x3030, 0x1009}, "MOVE.W\t(9,A0,D1.W*1),D0", 4},
    {0x1000, {0x3030, 0x100A}, "MOVE.W\t($A,A0,D1.W*1),D0", 4},
    {0x1000, {0x3032, 0x98FE}, "MOVE.W\t($FE,A2,A1.L*1),D0", 4},
    {0x1000, {0x3030, 0x3A00}, "MOVE.W\t(0,A0,D3.L*2),D0", 4},
    {0x1000, {0x3030, 0x7600}, "MOVE.W\t(0,A0,D7.W*8),D0", 4},
    {0x1000, {0x3038, 0x8000}, "MOVE.W\t($8000).W,D0", 4},
    {0x1000, {0x303A, 0x0010}, "MOVE.W\t($1012,PC),D0", 4},
    {0x1000, {0x303A, 0xFFFE}, "MOVE.W\t($1000,PC),D0", 4},
    {0x1000, {0x303B, 0x10FE}, "MOVE.W\t($1000,PC,D1.W),D0", 4},
    {0x1000, {0x303B, 0xA87F}, "MOVE.W\t($1081,PC,A2.L),D0", 4},
    {0x1000, {0x303C, 0x00FF}, "MOVE.W\t#$FF,D0", 4},
    {0x1000, {0x103C, 0x00FF}, "MOVE.B\t#$FF,D0", 4},
    {0x1000, {0x203C, 0x0000, 0x0001}, "MOVE.L\t#$1,D0", 6},
    {0x1000, {0x303D}, "DC.W\t$303D", 2},  // mode 7 register 5
    {0x1000, {0x3030, 0x0100}, "DC.W\t$3030", 2},  // full-format index word
    {0x1000, {0x4A3B, 0x0130}, "DC.W\t$4A3B", 2},  // the same, PC-relative
    // Line 4
    {0x1000, {0x4E71}, "NOP", 2},
    {0x1000, {0x4AFC}, "ILLEGAL", 2},
    {0x1000, {0x4AFA}, "DC.W\t$4AFA", 2},
    {0x1000, {0x4E70}, "RESET", 2},
    {0x1000, {0x4E72, 0x2700}, "STOP\t#$2700", 4},
    {0x1000, {0x4E72, 0x0005}, "STOP\t#5", 4},
    {0x1000, {0x4E73}, "RTE", 2},
    {0x1000, {0x4E74, 0x0010}, "RTD\t#$10", 4},
    {0x1000, {0x4E72, 0x8000}, "STOP\t#$8000", 4},  // a word, not sign-extended
    {0x1000, {0x4E74, 0xFFFC}, "RTD\t#$FFFC", 4},
    {0x1000, {0x4E75}, "RTS", 2},
    {0x1000, {0x4E76}, "TRAPV", 2},
    {0x1000, {0x4E77}, "RTR", 2},
    {0x1000, {0x4E4E, 0x0001}, "Lumko (OUTCHAR)", 4},
    {0x1000, {0x4E4E, 0x0002}, "Lumko (INCHAR)", 4},
    {0x1000, {0x4E4E, 0x0007}, "Lumko (UNKNOWN)", 4},
    {0x1000, {0x4E4F}, "TRAP\t#$F", 2},
    {0x1000, {0x4E49}, "TRAP\t#9", 2},
    {0x1000, {0x4E4A}, "TRAP\t#$A", 2},
    {0x1000, {0x4E56, 0xFFF0}, "LINK.W\tA6,#$FFF0", 4},
    {0x1000, {0x4E56, 0x0000}, "LINK.W\tA6,#$0", 4},
    {0x1000, {0x4E58}, "UNLK\tA0", 2},
    {0x1000, {0x4E60}, "MOVE\tA0,USP", 2},
    {0x1000, {0x4E68}, "MOVE\tUSP,A0", 2},
    {0x1000, {0x40C0}, "MOVE\tSR,D0", 2},
    {0x1000, {0x44FC, 0x0000}, "MOVE\t#$0,CCR", 4},
    {0x1000, {0x46FC, 0x2700}, "MOVE\t#$2700,SR", 4},
    {0x1000, {0x42C0}, "DC.W\t$42C0", 2},  // MOVE from CCR
    {0x1000, {0x4000}, "NEGX.B\tD0", 2},
    {0x1000, {0x4280}, "CLR.L\tD0", 2},
    {0x1000, {0x4440}, "NEG.W\tD0", 2},
    {0x1000, {0x4680}, "NOT.L\tD0", 2},
    {0x1000, {0x4A40}, "TST.W\tD0", 2},
    {0x1000, {0x4AC0}, "TAS\tD0", 2},
    {0x1000, {0x4800}, "NBCD\tD0", 2},
    {0x1000, {0x4880}, "EXT.W\tD0", 2},
    {0x1000, {0x48C0}, "EXT.L\tD0", 2},
    {0x1000, {0x49C0}, "DC.W\t$49C0", 2},  // EXTB
    {0x1000, {0x4840}, "SWAP\tD0", 2},
    {0x1000, {0x4848}, "DC.W\t$4848", 2},  // BKPT
    {0x1000, {0x4808}, "DC.W\t$4808", 2},  // LINK.L
    {0x1000, {0x41D0}, "LEA\t(A0),A0", 2},
    {0x1000, {0x4850}, "PEA\t(A0)", 2},
    {0x1000, {0x4E90}, "JSR\t(A0)", 2},
    {0x1000, {0x4EB9, 0x0000, 0x1234}, "JSR\t($1234).L", 6},
    {0x1000, {0x4EC0}, "JMP\tD0", 2},
    {0x1000, {0x4181}, "CHK.W\tD1,D0", 2},
    {0x1000, {0x4100}, "CHK.L\tD0,D0", 2},
    {0x1000, {0x4987}, "CHK.W\tD7,D4", 2},  // not EXT's group
    {0x1000, {0x4900}, "CHK.L\tD0,D4", 2},
    {0x1000, {0x4940}, "DC.W\t$4940", 2},
    {0x1000, {0x48E7, 0xC002}, "MOVEM.L\tD0/D1/A6,-(A7)", 4},
    {0x1000, {0x4CDF, 0x4003}, "MOVEM.L\t(A7)+,D0/D1/A6", 4},
    {0x1000, {0x4CA8, 0x0003, 0x0010}, "MOVEM.W\t($10,A0),D0/D1", 6},
    {0x1000, {0x4CA0, 0x8001}, "MOVEM.W\t-(A0),D0/A7", 4},  // the list follows the mode
    {0x1000, {0x4890, 0x0000}, "MOVEM.W\t,(A0)", 4},
    {0x1000, {0x48E7, 0xFFFF}, "MOVEM.L\tD0/D1/D2/D3/D4/D5/D6/D7/A0/A1/A2/A3/A4/A5/A6/A7,-(A7)", 4},
    {0x1000, {0x4C40}, "DC.W\t$4C40", 2},
    {0x1000, {0x4C00}, "DC.W\t$4C00", 2},
    {0x1000, {0x4E7A}, "DC.W\t$4E7A", 2},
    {0x1000, {0x4E7B}, "DC.W\t$4E7B", 2},
    {0x1000, {0x4E78}, "DC.W\t$4E78", 2},
    {0x1000, {0x4E00}, "DC.W\t$4E00", 2},
    // Line 5
    {0x1000, {0x51C8, 0xFFFE}, "DBF\tD0,$1000", 4},
    {0x1000, {0x50C8, 0x0000}, "DBT\tD0,$1002", 4},
    {0x1000, {0x5FCB, 0x0002}, "DBLE\tD3,$1004", 4},
    {0x1000, {0x56C0}, "SNE\tD0", 2},
    {0x1000, {0x50F9, 0x0000, 0x1000}, "ST\t($1000).L", 6},
    {0x1000, {0x51D0}, "SF\t(A0)", 2},
    {0x1000, {0x5040}, "ADDQ.W\t#8,D0", 2},
    {0x1000, {0x5381}, "SUBQ.L\t#1,D1", 2},
    {0x1000, {0x5E08}, "ADDQ.B\t#7,A0", 2},
    {0x1000, {0x50FA}, "DC.W\t$50FA", 2},
    {0x1000, {0x57FD}, "DC.W\t$57FD", 2},
    // Line 6
    {0x1000, {0x6000, 0x0010}, "BRA\t$1012", 4},
    {0x1000, {0x6102}, "BSR.S\t$1004", 2},
    {0x1000, {0x66FE}, "BNE.S\t$1000", 2},
    {0x1000, {0x60FF}, "BRA.S\t$1001", 2},
    {0x1000, {0x6F80}, "BLE.S\t$F82", 2},
    {0x1000, {0x6000, 0x8000}, "BRA\t$FFFF9002", 4},
    {0x0000, {0x6700, 0xFFFE}, "BEQ\t$0", 4},
    // Line 7
    {0x1000, {0x7010}, "MOVEQ\t#$10,D0", 2},
    {0x1000, {0x7205}, "MOVEQ\t#5,D1", 2},
    {0x1000, {0x7009}, "MOVEQ\t#9,D0", 2},
    {0x1000, {0x700A}, "MOVEQ\t#$A,D0", 2},
    {0x1000, {0x70FF}, "MOVEQ\t#$FFFFFFFF,D0", 2},
    {0x1000, {0x7180}, "MOVEQ\t#$FFFFFF80,D0", 2},
    // Line 8
    {0x1000, {0x80C1}, "DIVU\tD1,D0", 2},
    {0x1000, {0x81C1}, "DIVS\tD1,D0", 2},
    {0x1000, {0x8101}, "SBCD\tD1,D0", 2},
    {0x1000, {0x8109}, "SBCD\t-(A1),-(A0)", 2},
    {0x1000, {0x8041}, "OR.W\tD1,D0", 2},
    {0x1000, {0x8151}, "OR.W\tD0,(A1)", 2},
    // Line 9
    {0x1000, {0x9081}, "SUB.L\tD1,D0", 2},
    {0x1000, {0x90C1}, "SUBA.W\tD1,A0", 2},
    {0x1000, {0x91C1}, "SUBA.L\tD1,A0", 2},
    {0x1000, {0x9181}, "SUBX.L\tD1,D0", 2},
    {0x1000, {0x9109}, "SUBX.B\t-(A1),-(A0)", 2},
    {0x1000, {0x9150}, "SUB.W\tD0,(A0)", 2},
    // Line B
    {0x1000, {0xB041}, "CMP.W\tD1,D0", 2},
    {0x1000, {0xB14A}, "CMPM.W\t(A2)+,(A0)+", 2},
    {0x1000, {0xB141}, "EOR.W\tD0,D1", 2},
    {0x1000, {0xB1C0}, "CMPA.L\tD0,A0", 2},
    {0x1000, {0xB0FC, 0x1234}, "CMPA.W\t#$1234,A0", 4},
    {0x1000, {0xB1FC, 0x0001, 0x0000}, "CMPA.L\t#$10000,A0", 6},
    // Line C
    {0x1000, {0xC0C1}, "MULU\tD1,D0", 2},
    {0x1000, {0xC1FC, 0x0010}, "MULS\t#$10,D0", 4},
    {0x1000, {0xC109}, "ABCD\t-(A1),-(A0)", 2},
    {0x1000, {0xC141}, "EXG\tD0,D1", 2},
    {0x1000, {0xC149}, "EXG\tA0,A1", 2},
    {0x1000, {0xC188}, "EXG\tD0,A0", 2},
    {0x1000, {0xC041}, "AND.W\tD1,D0", 2},
    // Line D
    {0x1000, {0xD081}, "ADD.L\tD1,D0", 2},
    {0x1000, {0xD0C1}, "ADDA.W\tD1,A0", 2},
    {0x1000, {0xD1C8}, "ADDA.L\tA0,A0", 2},
    {0x1000, {0xD182}, "ADDX.L\tD2,D0", 2},
    // Line E
    {0x1000, {0xE349}, "LSL.W\t#1,D1", 2},
    {0x1000, {0xE058}, "ROR.W\t#8,D0", 2},
    {0x1000, {0xE368}, "LSL.W\tD1,D0", 2},
    {0x1000, {0xE590}, "ROXL.L\t#2,D0", 2},
    {0x1000, {0xE000}, "ASR.B\t#8,D0", 2},
    {0x1000, {0xE1D0}, "ASL\t(A0)", 2},
    {0x1000, {0xE6D0}, "ROR\t(A0)", 2},
    {0x1000, {0xE4D0}, "ROXR\t(A0)", 2},
    {0x1000, {0xEED0}, "ROR\t(A0)", 2},  // bit 11 is not tested
    {0x1000, {0xE3F8, 0x0100}, "LSL\t($100).W", 4},
    // Lines A and F
    {0x1000, {0xA000}, "DC.W\t$A000", 2},
    {0x1000, {0xF000}, "DC.W\t$F000", 2},
    {0x1000, {0xFFFF}, "DC.W\t$FFFF", 2},
};

// Adds nothing to StepTest but the suite name. googletest builds a new fixture object for each
// test, so fixture state is shared between the rows of the golden table but not between tests.
class DisassemblyTest : public StepTest { };

TEST_F(DisassemblyTest, GoldenTable)
{
    // Memory is not cleared between rows, so words past the end of a short row may be left from an
    // earlier one. A row must supply every word its result depends on.
    for (const DecodeCase& c : DecodeCases) {
        uint32_t address = c.address;
        for (uint16_t word : c.words) {
            PokeWord(address, word);
            address += 2;
        }
        // Decodes from c.address, because the local address has moved past the last word by now.
        const Decoded decoded = Disassemble(c.address);
        // EXPECT rather than ASSERT lets the loop go on, so one run reports every row that
        // differs. The hex setting stays on for the first word too.
        EXPECT_EQ(decoded.text, c.text)
            << "words at $" << std::hex << c.address << " first $" << c.words[0];
        EXPECT_EQ(decoded.length, c.length) << c.text;
        // Without text the decoder reads the same words.
        uint32_t flow = 7;
        // The third argument turns text off and the return value is the length. flow starts at 7
        // so that the check for 0 proves the call wrote it; rows that jump or return, such as BRA
        // and RTS, expect 0 as well.
        EXPECT_EQ(CpuStep(c.address, 0, 0, &flow), c.length) << c.text;
        EXPECT_EQ(flow, 0u);
    }
}

// With text on, the step hands one piece to the view: the whole accepted
// text, or only the DC.W form when the decoder had written part of a line.
struct TextRecorder : RecordingHooks {
    // Each call adds one entry holding its own copy of the text, so the number of entries is the
    // number of calls.
    std::vector<std::string> pieces;
    void AppendDisassemblyText(const char* text) override { pieces.emplace_back(text); }
};

TEST_F(DisassemblyTest, TextGoesToTheViewInOnePiece)
{
    // The recorder is never passed to CpuStep, so it has to be constructed before the first step
    // in order to receive the text.
    TextRecorder recorder;
    // $0AC0 is refused and takes 2 bytes, which puts the MOVE.L at $1002.
    Place(0x1000, {0x0AC0, 0x203C, 0x1234, 0x5678});
    EXPECT_EQ(CpuStep(0x1000, 0, 1, nullptr), 2u);
    EXPECT_EQ(CpuStep(0x1002, 0, 1, nullptr), 6u);
    // The same instruction with text off: the length is still 6, but no third piece may appear.
    EXPECT_EQ(CpuStep(0x1002, 0, 0, nullptr), 6u);
    // ASSERT stops the test here, since the indexing below needs both entries.
    ASSERT_EQ(recorder.pieces.size(), 2u);
    EXPECT_EQ(recorder.pieces[0], "DC.W\t$AC0");
    EXPECT_EQ(recorder.pieces[1], "MOVE.L\t#$12345678,D0");
}

TEST_F(DisassemblyTest, LongestTextFitsAndASmallBufferIsCutNotOverrun)
{
    // All sixteen registers and a PC-indexed operand: the longest line.
    Place(0x1000, {0x4CFB, 0xFFFF, 0xF87F});
    // The register mask sits at $1002 and the index word $F87F at $1004, so the operand is $1004 +
    // $7F = $1083 with A7.L as index.
    const Decoded decoded = Disassemble(0x1000);
    EXPECT_EQ(
        decoded.text, "MOVEM.L\t($1083,PC,A7.L),D0/D1/D2/D3/D4/D5/D6/D7/A0/A1/A2/A3/A4/A5/A6/A7");
    EXPECT_EQ(decoded.length, 6u);
    char small[8];
    // The fill makes any write past the stated size visible.
    std::memset(small, 'x', sizeof small);
    // The size of 5 includes the terminator, which leaves room for the four characters MOVE. The
    // length is still the full 6 bytes, so cutting the text does not change where the next
    // instruction starts.
    EXPECT_EQ(DisassembleInstruction(0x1000, small, 5), 6u);
    EXPECT_STREQ(small, "MOVE");
    // Index 4 holds the terminator; index 5 is the first byte the decoder was not given.
    EXPECT_EQ(small[5], 'x');
}

TEST_F(DisassemblyTest, DecodeReadsDoNotFaultAndOddAddressesDecode)
{
    // An odd address decodes the bytes found there; unmapped words read as 0.
    Poke(0x1001, {0x4E, 0x71});
    // The opcode $4E71 is put together from the bytes at $1001 and $1002.
    EXPECT_EQ(Disassemble(0x1001).text, "NOP");
    const Decoded unmapped = Disassemble(0x00200000);
    // An opcode of 0 is ORI.B to D0 and takes an immediate word, also read as 0, hence 4 bytes
    // rather than 2.
    EXPECT_EQ(unmapped.text, "ORI.B\t#$0,D0");
    EXPECT_EQ(unmapped.length, 4u);
    // Neither the odd nor the unmapped decode may have raised a message.
    EXPECT_TRUE(hooks.messages.empty());
    // Extension words running off the end of RAM.
    Place(0xFFFC, {0x203C});
    // The opcode at $FFFC needs a long immediate: its high word is at $FFFE and its low word at
    // $10000, beyond RAM. The length comes from the instruction form, so it stays 2 + 4 = 6.
    EXPECT_EQ(Disassemble(0xFFFC).length, 6u);
}

}  // namespace
