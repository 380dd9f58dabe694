/*
 * Drives the two layers of target memory access. ReadMemorySized and WriteMemorySized return 1 on
 * success and can raise bus or address errors, while the ReadTarget and WriteTarget functions
 * return 0 on success and raise nothing in these tests. The fetch functions add a cursor in the
 * step context. Much of the testing happens at $FFFC to $FFFF, the last long of RAM, where an
 * access can begin in mapped memory and run out of it.
 */
#include <string>

#include "tests/cpu/CpuFixture.h"

namespace {

// Fixture with a known long in the last four bytes of RAM, so that partial writes at the edge can
// be seen.
class CpuMemoryTest : public CpuTest {
protected:
    void SetUp() override
    {
        CpuTest::SetUp();
        hooks.exceptionHandling = false;  // an exception shows as a halt message
        PokeLong(0xFFFC, 0x01020304);
    }
    // The latest halt message, or an empty string when nothing was raised; clear hooks.messages
    // before the access under test.
    std::string Exception() const { return hooks.messages.empty() ? "" : hooks.messages.back(); }
};

TEST_F(CpuMemoryTest, ReadFailureMatrix)
{
    // Put into the output before each read, so an untouched output can be told from one that was
    // filled.
    constexpr uint32_t Destination = 0xCAFEBABE;
    struct Case {
        const char* what;
        int size;
        uint32_t address;
        bool breakOnIo;
        int result;
        uint32_t value;
        const char* exception;
    };
    // An unmapped byte raises a bus error, while an unmapped word or long fails without a message.
    // Alignment is tested before mapping, so $20001 gives an address error. A declined IO read
    // counts as success and leaves the old output cut to the operand size: $CAFEBABE becomes $BE
    // for a byte and $BABE for a word.
    const Case cases[] = {
        {"byte in RAM", 1, 0xFFFD, false, 1, 0x02, ""},
        {"word in RAM", 2, 0xFFFC, false, 1, 0x0102, ""},
        {"long in RAM", 4, 0xFFFC, false, 1, 0x01020304, ""},
        {"byte unmapped", 1, 0x20000, false, 0, Destination, "Bus Error"},
        {"word unmapped", 2, 0x20000, false, 0, Destination, ""},
        {"long unmapped", 4, 0x20000, false, 0, Destination, ""},
        {"word odd", 2, 0xFFFD, false, 0, Destination, "Address Error"},
        {"long odd", 4, 0x0001, false, 0, Destination, "Address Error"},
        {"word odd unmapped", 2, 0x20001, false, 0, Destination, "Address Error"},
        {"long straddling", 4, 0xFFFE, false, 0, Destination, ""},
        {"byte in ROM", 1, 0x300000, false, 1, 0xFF, ""},
        {"byte IO, no device", 1, 0x3E0000, false, 1, 0xFF, ""},
        {"long IO, no device", 4, 0x3E0000, false, 1, 0xFFFFFFFF, ""},
        {"byte IO declined", 1, 0x3E0801, true, 1, 0xBE, ""},
        {"word IO declined", 2, 0x3E0800, true, 1, 0xBABE, ""},
        {"long IO declined", 4, 0x3E0800, true, 1, Destination, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hooks.messages.clear();
        hooks.breakOnIo = c.breakOnIo;
        uint32_t out = Destination;
        EXPECT_EQ(ReadMemorySized(step, c.address, &out, c.size), c.result);
        EXPECT_EQ(out, c.value);
        EXPECT_EQ(Exception(), c.exception);
    }
    uint32_t out = Destination;
    // A size other than 1, 2 or 4 reports success and stores nothing.
    EXPECT_EQ(ReadMemorySized(step, 0xFFFC, &out, 3), 1);
    EXPECT_EQ(out, Destination);
}

TEST_F(CpuMemoryTest, WriteFailureMatrix)
{
    struct Case {
        const char* what;
        int size;
        uint32_t address;
        bool breakOnIo;
        int result;
        const char* exception;
        uint32_t checkAddress;
        uint32_t checkLong;  // the long at checkAddress afterwards
    };
    // Smaller sizes write the low end of $11223344: a word stores $3344, a byte $44. A long at
    // $FFFE stores $11 and $22 before it runs out of RAM, so a failed write is not undone. Writes
    // to protected ROM fail without a message.
    const Case cases[] = {
        {"long in RAM", 4, 0x2000, false, 1, "", 0x2000, 0x11223344},
        {"word in RAM", 2, 0x2000, false, 1, "", 0x2000, 0x33440000},
        {"byte in RAM", 1, 0x2001, false, 1, "", 0x2000, 0x00440000},
        {"byte unmapped", 1, 0x20000, false, 0, "Bus Error", 0xFFFC, 0x01020304},
        {"word odd", 2, 0xFFFD, false, 0, "Address Error", 0xFFFC, 0x01020304},
        {"long odd", 4, 0xFFFB, false, 0, "Address Error", 0xFFFC, 0x01020304},
        {"long straddling keeps the bytes before the gap", 4, 0xFFFE, false, 0, "", 0xFFFC,
            0x01021122},
        {"byte to protected ROM", 1, 0x300001, false, 0, "", 0x300000, 0xFFFFFFFF},
        {"long to protected ROM", 4, 0x300000, false, 0, "", 0x300000, 0xFFFFFFFF},
        {"byte IO declined", 1, 0x3E0801, true, 1, "", 0xFFFC, 0x01020304},
        {"long IO declined", 4, 0x3E0800, true, 1, "", 0xFFFC, 0x01020304},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hooks.messages.clear();
        hooks.breakOnIo = c.breakOnIo;
        // Restores both checked longs, because earlier cases change them.
        PokeLong(0x2000, 0);
        PokeLong(0xFFFC, 0x01020304);
        EXPECT_EQ(WriteMemorySized(step, c.address, 0x11223344u, c.size), c.result);
        EXPECT_EQ(Exception(), c.exception);
        EXPECT_EQ(PeekLong(c.checkAddress), c.checkLong);
    }
    EXPECT_TRUE(devices.calls.empty());
}

// A device register answers at two neighbouring addresses here: with the window at $3E0801, both
// $3E0801 and $3E0802 reach register 0, and $3E0803 reaches register 1.
TEST_F(CpuMemoryTest, ByteWordAndLongOverDeviceRegistersGoByteByByte)
{
    const int handle = devices.Connect(0x3E0801, 4);
    uint32_t out = 0;
    ASSERT_EQ(ReadMemorySized(step, 0x3E0800, &out, 4), 1);
    const auto& r = devices.devices[size_t(handle)].registers;
    // The top byte is $FF because no device answers at $3E0800; the other three come from
    // registers 0, 0 and 1.
    EXPECT_EQ(out, 0xFF000000u | uint32_t(r[0]) << 16 | uint32_t(r[0]) << 8 | r[1]);
    EXPECT_EQ(devices.calls.size(), 3u);  // $3E0800 is below the window
    devices.calls.clear();
    // The word splits high byte first: $A1 goes to register 0 through $3E0802, then $B2 to
    // register 1 through $3E0803.
    ASSERT_EQ(WriteMemorySized(step, 0x3E0802, 0xA1B2, 2), 1);
    ASSERT_EQ(devices.calls.size(), 2u);
    EXPECT_EQ(devices.calls[0].reg, 0u);
    EXPECT_EQ(devices.calls[0].value, 0xA1u);
    EXPECT_EQ(devices.calls[1].reg, 1u);
    EXPECT_EQ(devices.calls[1].value, 0xB2u);
}

TEST_F(CpuMemoryTest, ComposersAreBigEndianAcrossPageAndBankEdges)
{
    // $0FFE straddles two 4 KB pages of one bank; $FFFE runs out of RAM.
    ASSERT_EQ(WriteTargetLong(0x0FFE, 0xA1B2C3D4), 0);
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        ReadTargetByte(0x0FFE + uint32_t(i), &bytes[i]);
    EXPECT_EQ(bytes[0], 0xA1);
    EXPECT_EQ(bytes[3], 0xD4);
    EXPECT_EQ(PeekLong(0x0FFE), 0xA1B2C3D4u);
    // An odd word address works at this level; alignment is the concern of the sized functions.
    EXPECT_EQ(PeekWord(0x0FFF), 0xB2C3u);
    uint32_t out = 0x55;
    // At this level 1 means failure, the reverse of ReadMemorySized, and the output keeps its
    // value.
    EXPECT_EQ(ReadTargetLong(0xFFFE, &out), 1);
    EXPECT_EQ(out, 0x55u);
    EXPECT_EQ(WriteTargetWord(0xFFFF, 0x7788), 1);
    // The high byte $77 landed in $FFFF before the second byte failed.
    EXPECT_EQ(PeekLong(0xFFFC), 0x01020377u);
    EXPECT_TRUE(hooks.messages.empty());
}

TEST_F(CpuMemoryTest, FetchMovesTheCursorAndSignExtends)
{
    // Read as two words, a byte and a long, which moves the cursor from $1002 to $1004, $1006,
    // $1007 and $100B.
    Poke(0x1002, {0x80, 0x00, 0x7F, 0xFF, 0x80, 0x12, 0x34, 0x56, 0x78});
    EXPECT_EQ(FetchInstructionSigned(step, 2), 0xFFFF8000u);
    EXPECT_EQ(FetchInstructionSigned(step, 2), 0x00007FFFu);
    EXPECT_EQ(step.fetchCursor, 0x1006u);
    EXPECT_EQ(FetchInstructionSigned(step, 1), 0xFFFFFF80u);
    EXPECT_EQ(FetchInstructionSigned(step, 4), 0x12345678u);
    EXPECT_EQ(step.fetchCursor, 0x100Bu);
    step.fetchCursor = 0x1003;  // fetches are never tested for alignment
    EXPECT_EQ(FetchInstructionBytes(step, 2), 0x007Fu);
    EXPECT_TRUE(hooks.messages.empty());
}

TEST_F(CpuMemoryTest, FetchFromUnmappedMemoryRaisesBusErrorAndKeepsTheCursor)
{
    // The first cursor is wholly unmapped; the second has two of its four bytes in RAM, and those
    // must not move the cursor either.
    for (uint32_t cursor : {0x20000u, 0xFFFEu}) {
        SCOPED_TRACE(cursor);
        hooks.messages.clear();
        step.fetchCursor = cursor;
        EXPECT_EQ(FetchInstructionBytes(step, 4), 0u);
        EXPECT_EQ(step.fetchCursor, cursor);
        EXPECT_EQ(Exception(), "Bus Error");
    }
    // A declined IO byte reads as 0, never as whatever the stack held.
    hooks.breakOnIo = true;
    step.fetchCursor = 0x3E0800;
    EXPECT_EQ(FetchInstructionBytes(step, 2), 0u);
    // A declined read is not a failure, so the cursor moves on, unlike in the unmapped cases
    // above.
    EXPECT_EQ(step.fetchCursor, 0x3E0802u);
}

}  // namespace
