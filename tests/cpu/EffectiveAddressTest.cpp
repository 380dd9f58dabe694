/*
 * Exercises operand access through ReadEffectiveAddress and WriteEffectiveAddress for the 68000
 * modes and the full-format index words. A StepContext carries the work: extension words are taken
 * at fetchCursor, the address is left in effectiveAddress, and the data passes through
 * operandValue in both directions. Two flags change the course: addressOnly stops before the
 * access, and eaCached lets a write reuse the address of the read before it. Both functions return
 * 1 on success and 0 when the instruction must stop.
 */
#include "simulator/cpu/EffectiveAddress.h"
#include "tests/cpu/CpuFixture.h"

namespace {

// Fixture whose registers point into a block of words that hold their own addresses, so a value
// read tells where it came from.
class EffectiveAddressTest : public CpuTest {
protected:
    void SetUp() override
    {
        CpuTest::SetUp();
        Cpu.A[0] = 0x2000;
        Cpu.A[1] = 0x00000010;
        // The upper half is junk on purpose: a word index that used it would land far from the
        // expected address.
        Cpu.D[1] = 0xABCDFFF0;  // low word -16
        for (uint32_t a = 0x1F00; a < 0x2100; a += 2)
            PokeWord(a, uint16_t(a));  // every word holds its own address
    }
};

// Every mode read as a word; extension words follow the opcode at $1002.
TEST_F(EffectiveAddressTest, EachModeReadsItsOperand)
{
    struct Case {
        const char* what;
        uint32_t mode, reg;
        std::initializer_list<uint16_t> extension;
        uint32_t value;
        uint32_t address;  // effectiveAddress afterwards (0: not a memory operand)
        uint32_t a0After;
        uint32_t cursorAfter;
    };
    // The index word $1004 adds D1.W and 4, giving $2000 - 16 + 4 = $1FF4; $9804 adds the long A1
    // and 4, giving $2014. PC-relative modes count from the extension word at $1002, so $0FFE
    // reaches $2000, and $10FE gives $1002 - 16 - 2 = $0FF0.
    const Case cases[] = {
        {"Dn", 0, 1, {}, 0xFFFFFFF0, 0, 0x2000, 0x1002},
        {"An", 1, 0, {}, 0x00002000, 0, 0x2000, 0x1002},
        {"(An)", 2, 0, {}, 0x2000, 0x2000, 0x2000, 0x1002},
        {"(An)+", 3, 0, {}, 0x2000, 0x2000, 0x2002, 0x1002},
        {"-(An)", 4, 0, {}, 0x1FFE, 0x1FFE, 0x1FFE, 0x1002},
        {"(d16,An)", 5, 0, {0xFFF0}, 0x1FF0, 0x1FF0, 0x2000, 0x1004},
        {"(d8,An,Dn.W)", 6, 0, {0x1004}, 0x1FF4, 0x1FF4, 0x2000, 0x1004},
        {"(d8,An,An.L)", 6, 0, {0x9804}, 0x2014, 0x2014, 0x2000, 0x1004},
        {"(xxx).W", 7, 0, {0x2010}, 0x2010, 0x2010, 0x2000, 0x1004},
        {"(xxx).L", 7, 1, {0x0000, 0x2020}, 0x2020, 0x2020, 0x2000, 0x1006},
        {"(d16,PC)", 7, 2, {0x0FFE}, 0x2000, 0x2000, 0x2000, 0x1004},
        {"(d8,PC,Dn.W)", 7, 3, {0x10FE}, 0x0FF0, 0x0FF0, 0x2000, 0x1004},
        {"#imm", 7, 4, {0x8001}, 0xFFFF8001, 0, 0x2000, 0x1004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The postincrement and predecrement cases change A0, so it is set again for every case.
        Cpu.A[0] = 0x2000;
        uint32_t at = 0x1002;
        for (uint16_t word : c.extension) {
            PokeWord(at, word);
            at += 2;
        }
        // This address lies below the block filled in SetUp, so the indexed PC case needs its own
        // word.
        PokeWord(0x0FF0, 0x0FF0);
        step = StepContext {};
        step.fetchCursor = 0x1002;
        ASSERT_EQ(ReadEffectiveAddress(step, c.mode, c.reg, 2), 1);
        EXPECT_EQ(step.operandValue, c.value);
        if (c.address) {
            EXPECT_EQ(step.effectiveAddress, c.address);
        }
        EXPECT_EQ(Cpu.A[0], c.a0After);
        EXPECT_EQ(step.fetchCursor, c.cursorAfter);
    }
}

TEST_F(EffectiveAddressTest, OperandsAreSignExtendedFromTheirSize)
{
    Cpu.D[0] = 0xFFFF1234;
    ASSERT_EQ(ReadEffectiveAddress(step, 0, 0, 2), 1);
    EXPECT_EQ(step.operandValue, 0x00001234u);
    Poke(0x3000, {0x80});
    Cpu.A[2] = 0x3000;
    ASSERT_EQ(ReadEffectiveAddress(step, 2, 2, 1), 1);
    EXPECT_EQ(step.operandValue, 0xFFFFFF80u);
    // The whole word is consumed for a byte, so the cursor reaches $1004, where the long immediate
    // follows.
    PokeWord(0x1002, 0x12F0);  // a byte immediate is the low byte of its word
    ASSERT_EQ(ReadEffectiveAddress(step, 7, 4, 1), 1);
    EXPECT_EQ(step.operandValue, 0xFFFFFFF0u);
    PokeLong(0x1004, 0x89ABCDEF);
    ASSERT_EQ(ReadEffectiveAddress(step, 7, 4, 4), 1);
    EXPECT_EQ(step.operandValue, 0x89ABCDEFu);
    EXPECT_EQ(step.fetchCursor, 0x1008u);
}

TEST_F(EffectiveAddressTest, BytesOnTheStackPointerMoveItByTwo)
{
    // The step field is the expected change of the register in bytes, not the fixture's
    // StepContext. A byte moves A7 by two so that the stack pointer stays even, and A6 by one.
    struct Case {
        uint32_t reg;
        uint32_t step;
    };
    for (const Case& c : {Case {7, 2}, Case {6, 1}}) {
        SCOPED_TRACE(c.reg);
        Cpu.A[c.reg] = 0x1000;
        step.operandValue = 0x5A;
        ASSERT_EQ(WriteEffectiveAddress(step, 4, c.reg, 1), 1);  // MOVE.B D0,-(An)
        EXPECT_EQ(Cpu.A[c.reg], 0x1000 - c.step);
        // Cleared so that $5A can come back only from memory.
        step.operandValue = 0;
        ASSERT_EQ(ReadEffectiveAddress(step, 3, c.reg, 1), 1);  // MOVE.B (An)+,D1
        EXPECT_EQ(step.operandValue, 0x5Au);
        EXPECT_EQ(Cpu.A[c.reg], 0x1000u);
    }
}

TEST_F(EffectiveAddressTest, PcRelativeBaseIsTheExtensionWordItself)
{
    // BTST #1,(d16,PC) at $1000: the bit number comes first, the displacement at $1004.
    PokeWord(0x1002, 0x0001);
    PokeWord(0x1004, 0x0010);
    Poke(0x1014, {0x42});
    EXPECT_EQ(FetchInstructionBytes(step, 2), 1u);
    // The base is the cursor after the bit number was fetched: $1004 + $10 = $1014. Counting from
    // $1002 would give $1012.
    ASSERT_EQ(ReadEffectiveAddress(step, 7, 2, 1), 1);
    EXPECT_EQ(step.effectiveAddress, 0x1014u);
    EXPECT_EQ(step.operandValue, 0x42u);
}

TEST_F(EffectiveAddressTest, FullFormatIndexWords)
{
    struct Case {
        const char* what;
        std::initializer_list<uint16_t> words;
        uint32_t address;
        uint32_t cursorAfter;
    };
    // A0 = $2000, D1 = $ABCDFFF0 (word -16), A1 = $10.
    const Case cases[] = {
        {"word displacement", {0x1120, 0x0100}, 0x2000 - 16 + 0x100, 0x1006},
        {"long displacement", {0x1130, 0x0000, 0x0200}, 0x2000 - 16 + 0x200, 0x1008},
        {"no displacement", {0x1110}, 0x2000 - 16, 0x1004},
        {"index suppressed", {0x1160, 0x0002}, 0x2002, 0x1006},
        {"base suppressed", {0x91A0, 0x0004}, 0x14, 0x1006},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t at = 0x1002;
        for (uint16_t word : c.words) {
            PokeWord(at, word);
            at += 2;
        }
        step = StepContext {};
        step.fetchCursor = 0x1002;
        // Only the address is of interest, so no operand is read from it.
        step.addressOnly = 1;
        ASSERT_EQ(ReadEffectiveAddress(step, 6, 0, 2), 1);
        EXPECT_EQ(step.effectiveAddress, c.address);
        EXPECT_EQ(step.fetchCursor, c.cursorAfter);
    }
}

TEST_F(EffectiveAddressTest, ReadModifyWriteFetchesAndStepsOnce)
{
    // ADDQ.W #1,(A0)+
    step.eaCached = 1;
    // The read leaves the address for the write, so the sum goes back to $2000 and A0 moves on by
    // two in total, not four.
    ASSERT_EQ(ReadEffectiveAddress(step, 3, 0, 2), 1);
    step.operandValue += 1;
    ASSERT_EQ(WriteEffectiveAddress(step, 3, 0, 2), 1);
    EXPECT_EQ(Cpu.A[0], 0x2002u);
    EXPECT_EQ(PeekWord(0x2000), 0x2001u);
    // ADD.W D0,(d16,A0): d16 fetched once.
    PokeWord(0x1002, 0x0010);
    // A new context drops the address kept from the previous instruction.
    step = StepContext {};
    step.fetchCursor = 0x1002;
    step.eaCached = 1;
    ASSERT_EQ(ReadEffectiveAddress(step, 5, 0, 2), 1);
    step.operandValue = 0x7777;
    ASSERT_EQ(WriteEffectiveAddress(step, 5, 0, 2), 1);
    EXPECT_EQ(step.fetchCursor, 0x1004u);
    // A0 is $2002 by now, so the operand is at $2002 + $10.
    EXPECT_EQ(PeekWord(0x2012), 0x7777u);
    // -(A0) read-modify-write decrements once.
    step.eaCached = 1;
    // One long decrement takes A0 from $2002 to $1FFE; a second one in the write would give $1FFA.
    ASSERT_EQ(ReadEffectiveAddress(step, 4, 0, 4), 1);
    ASSERT_EQ(WriteEffectiveAddress(step, 4, 0, 4), 1);
    EXPECT_EQ(Cpu.A[0], 0x1FFEu);
}

TEST_F(EffectiveAddressTest, RegisterWritesKeepTheOtherBits)
{
    struct Case {
        uint32_t mode;
        int size;
        uint32_t before, after;
    };
    // A data register takes just the bytes of the operand size. An address register ignores a byte
    // write, though the call still returns 1, and sign-extends a word over all 32 bits.
    const Case cases[] = {
        {0, 1, 0x11223344, 0x112233AA},
        {0, 2, 0x11223344, 0x1122A0AA},
        {0, 4, 0x11223344, 0x9988A0AA},
        {1, 1, 0x11223344, 0x11223344},
        {1, 2, 0x11223344, 0xFFFFA0AA},
        {1, 4, 0x11223344, 0x9988A0AA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " size " << c.size);
        // A reference, so the check after the write reads the live register.
        uint32_t& reg = c.mode == 0 ? Cpu.D[3] : Cpu.A[3];
        reg = c.before;
        step.operandValue = 0x9988A0AA;
        EXPECT_EQ(WriteEffectiveAddress(step, c.mode, 3, c.size), 1);
        EXPECT_EQ(reg, c.after);
    }
}

TEST_F(EffectiveAddressTest, AddressOnlyLeavesRegistersAndMemoryAlone)
{
    hooks.exceptionHandling = false;
    step.addressOnly = 1;
    for (uint32_t mode : {3u, 4u}) {
        Cpu.A[0] = 0x20001;  // odd and unmapped: no access may happen
        ASSERT_EQ(ReadEffectiveAddress(step, mode, 0, 4), 1);
        // Even mode 4 yields the register as it stands, without the decrement.
        EXPECT_EQ(step.effectiveAddress, 0x20001u);
        EXPECT_EQ(Cpu.A[0], 0x20001u);
    }
    step.effectiveAddress = 0x4444;  // a register operand keeps the earlier address
    ASSERT_EQ(ReadEffectiveAddress(step, 0, 1, 4), 1);
    EXPECT_EQ(step.effectiveAddress, 0x4444u);
    EXPECT_TRUE(hooks.messages.empty());
}

TEST_F(EffectiveAddressTest, InvalidFormsAndFailingAccessesStopTheInstruction)
{
    hooks.exceptionHandling = false;
    // Mode 7 has no registers 5 to 7 for reading, and writing also refuses the PC-relative and
    // immediate forms. Such forms return 0 without an exception and before any fetch, which the
    // checks on messages and cursor below confirm.
    for (uint32_t reg : {5u, 6u, 7u})
        EXPECT_EQ(ReadEffectiveAddress(step, 7, reg, 2), 0);
    for (uint32_t reg : {2u, 3u, 4u, 5u})
        EXPECT_EQ(WriteEffectiveAddress(step, 7, reg, 2), 0);
    EXPECT_TRUE(hooks.messages.empty());
    EXPECT_EQ(step.fetchCursor, 0x1002u);

    // A failing -(An) read stays decremented; a failing (An)+ read is not stepped.
    Cpu.A[0] = 0x20004;
    EXPECT_EQ(ReadEffectiveAddress(step, 4, 0, 2), 0);
    EXPECT_EQ(Cpu.A[0], 0x20002u);
    EXPECT_EQ(ReadEffectiveAddress(step, 3, 0, 2), 0);
    EXPECT_EQ(Cpu.A[0], 0x20002u);
    Cpu.A[0] = 0x2001;
    EXPECT_EQ(WriteEffectiveAddress(step, 3, 0, 2), 0);
    EXPECT_EQ(Cpu.A[0], 0x2001u);
    // The two unmapped word reads above fail without a message, so the one message comes from the
    // odd address.
    ASSERT_EQ(hooks.messages.size(), 1u);
    EXPECT_EQ(hooks.messages[0], "Address Error");
}

TEST_F(EffectiveAddressTest, AnExtensionThatCannotBeFetchedStopsTheOperand)
{
    // The extension words would lie past the end of RAM: the bus error is
    // raised and the operand is not resolved with 0 in place of the word.
    hooks.exceptionHandling = false;
    struct Case {
        uint32_t mode, reg;
    };
    const Case cases[] = {{5, 0}, {6, 0}, {7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " reg " << c.reg);
        for (bool write : {false, true}) {
            // Writes to these forms are refused before any fetch, so they would raise no bus
            // error.
            if (write && c.mode == 7 && c.reg >= 2)
                continue;
            hooks.messages.clear();
            step = StepContext {};
            // For the absolute long form the cursor starts at $FFFE, so the first half of its
            // address can be fetched and the second cannot. The others start at $10000, just past
            // RAM.
            step.fetchCursor = 0xFFFE + (c.reg == 1 ? 0 : 2);
            step.operandValue = 0x77;
            step.effectiveAddress = 0x4444;
            // With A0 at 0, an extension wrongly taken as 0 would resolve to address 0 in the A0
            // and absolute modes. The marker word there, and the preset operandValue and
            // effectiveAddress, would then show the access.
            Cpu.A[0] = 0x0000;
            PokeWord(0x0000, 0x1111);
            const int result = write ? WriteEffectiveAddress(step, c.mode, c.reg, 2)
                                     : ReadEffectiveAddress(step, c.mode, c.reg, 2);
            EXPECT_EQ(result, 0);
            ASSERT_EQ(hooks.messages.size(), 1u);
            EXPECT_EQ(hooks.messages[0], "Bus Error");
            EXPECT_EQ(step.operandValue, 0x77u);
            EXPECT_EQ(step.effectiveAddress, 0x4444u);
            EXPECT_EQ(PeekWord(0x0000), 0x1111u);
        }
    }
    // A full-format index word whose base displacement cannot be fetched.
    hooks.messages.clear();
    step = StepContext {};
    // The index word itself is the last word of RAM and can be fetched; the word displacement it
    // asks for would be at $10000.
    PokeWord(0xFFFE, 0x1120);
    step.fetchCursor = 0xFFFE;
    EXPECT_EQ(ReadEffectiveAddress(step, 6, 0, 2), 0);
    EXPECT_EQ(hooks.messages.size(), 1u);
}

}  // namespace
