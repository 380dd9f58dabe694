/*
 * Tests the scanner on single lines: tokens with their values, bad digits, identifiers and the
 * comma check. StateOnLine() supplies a run state with the text in its line buffer, and the
 * functions move ScanCursor through it, leaving their result in TokenValue or TokenText. The tests
 * therefore check the cursor along with the token, as the next call starts from there. Messages go
 * to services.output, which the states of one test share.
 */
#include "AssemblerFixture.h"

#include "assembler/Lexer.h"

namespace asmtest {
namespace {

using namespace assembler;

struct TokenCase {
    const char* text;
    int mode;
    // A character without a token name of its own is returned as its code. It is sign-extended, so
    // the byte E9 comes back as 233 - 256 = -23.
    int kind;
    // Registers share one numbering: d0 to d7 are 8 to 15, a7 and sp are both 23, and pc is 32.
    // Tokens that carry no value must leave 0 here.
    int32_t value;
    int consumed;  // characters the token took
};

class Lexer : public AssemblerTest { };

TEST_F(Lexer, RegistersNumbersAndCharacterConstants)
{
    // A register name must be the whole word, so d0x and spx are identifiers, but a dot ends it
    // and leaves the size for the next token. A $ without a digit counts as 0 and takes one
    // character. Numbers wrap at 32 bits: 4294967297 is 2^32 + 1 and gives 1. Character constants
    // are signed, so the byte E4 gives 228 - 256 = -28.
    const TokenCase cases[] = {
        {"d0", PlainMode, TokenDataRegister, 8, 2},
        {"D7", PlainMode, TokenDataRegister, 15, 2},
        {"a7", PlainMode, TokenAddressRegister, 23, 2},
        {"sp", PlainMode, TokenAddressRegister, 23, 2},
        {"Sp)", PlainMode, TokenAddressRegister, 23, 2},
        {"pc", PlainMode, TokenPC, 32, 2},
        {"usp", PlainMode, TokenSpecialRegister, RegisterUSP, 3},
        {"SR", PlainMode, TokenSpecialRegister, RegisterSR, 2},
        {"ccr", PlainMode, TokenSpecialRegister, RegisterCCR, 3},
        {"Vbr", PlainMode, TokenSpecialRegister, RegisterVBR, 3},
        {"d0.w", PlainMode, TokenDataRegister, 8, 2},  // '.' ends a register name
        {"d8", PlainMode, TokenIdentifier, 0, 2},
        {"d0x", PlainMode, TokenIdentifier, 0, 3},
        {"spx", PlainMode, TokenIdentifier, 0, 3},
        {"msp", PlainMode, TokenIdentifier, 0, 3},  // later processors' registers are names
        {"$1F", OperatorMode, TokenNumber, 31, 3},
        {"$x1F", OperatorMode, TokenNumber, 31, 4},
        {"0x1F", OperatorMode, TokenNumber, 31, 4},
        {"$+", OperatorMode, TokenNumber, 0, 1},
        {"@17", OperatorMode, TokenNumber, 15, 3},
        {"%101", PlainMode, TokenNumber, 5, 4},
        {"'A'", OperatorMode, TokenNumber, 65, 3},
        {"'\xE4'", OperatorMode, TokenNumber, -28, 3},
        {"4294967297", OperatorMode, TokenNumber, 1, 10},  // wraps without a message
        {"==", OperatorMode, TokenEqual, 0, 2},
        {"<", OperatorMode, TokenLess, 0, 1},
        {"%%", OperatorMode, TokenRemainder, 0, 2},
        {"+", PlainMode, '+', 0, 1},
        {"#", OperatorMode, '#', 0, 1},
        {"\xE9", OperatorMode, -23, 0, 1},
        {"", OperatorMode, TokenEnd, 0, 0},
    };
    for (const TokenCase& c : cases) {
        auto st = StateOnLine(c.text);
        EXPECT_EQ(NextToken(*st, c.mode), c.kind) << c.text;
        EXPECT_EQ(st->TokenValue, c.value) << c.text;
        EXPECT_EQ(st->ScanCursor - st->LineBuffer, c.consumed) << c.text;
    }
    // Checked once behind the loop: no row may print anything, the wrapping number included.
    EXPECT_EQ(services.output, "");
}

TEST_F(Lexer, BadDigitsAreErrors)
{
    // A digit that does not fit the base spoils the whole number instead of ending it. The prefix
    // 0x works in lower case only, so the X in 0X1F counts as a bad decimal digit.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"0X1F", "Illegal decimal digit"},
        {"10h", "Illegal decimal digit"},
        {"$1G", "Illegal hexadecimal digit"},
        {"@18", "Illegal octal digit"},
        {"%102", "Illegal binary digit"},
    };
    for (const auto& c : cases) {
        // The output is shared by the rows, so an earlier message could satisfy the search below.
        services.output.clear();
        auto st = StateOnLine(c.text);
        EXPECT_EQ(NextToken(*st, OperatorMode), TokenEnd) << c.text;
        EXPECT_NE(services.output.find(std::string("error: ") + c.message), std::string::npos)
            << c.text;
    }
}

TEST_F(Lexer, RemainderAndBinaryInOperatorMode)
{
    // The doubled sign is the remainder operator even though a single % starts a binary number.
    auto st = StateOnLine("a%%b");
    EXPECT_EQ(NextToken(*st, OperatorMode), TokenIdentifier);
    EXPECT_STREQ(st->TokenText, "a");
    EXPECT_EQ(NextToken(*st, OperatorMode), TokenRemainder);
    EXPECT_EQ(NextToken(*st, OperatorMode), TokenIdentifier);

    // A single % behind an operand is still a number prefix: %10 is read as 2, with no operator
    // token between it and a.
    st = StateOnLine("a%10");
    EXPECT_EQ(NextToken(*st, OperatorMode), TokenIdentifier);
    EXPECT_EQ(NextToken(*st, OperatorMode), TokenNumber);
    EXPECT_EQ(st->TokenValue, 2);
}

TEST_F(Lexer, Identifiers)
{
    // Dots, digits and $ may stand inside a name. So may the bytes E4, E5 and F6, though E4 is
    // refused at the start. Another letter such as E9 makes the whole scan fail; the name is not
    // cut down to "ab".
    const struct {
        const char* text;
        bool found;
        const char* name;
    } cases[] = {
        {"loop.1$x", true, "loop.1$x"},
        {"_a\xE4\xE5\xF6z+1", true, "_a\xE4\xE5\xF6z"},
        {"ab\xE9", false, ""},  // runs into another Latin-1 letter
        {"1ab", false, ""},
        {"\xE4x", false, ""},
    };
    for (const auto& c : cases) {
        auto st = StateOnLine(c.text);
        EXPECT_EQ(ScanIdentifier(*st), c.found) << c.text;
        if (c.found)
            EXPECT_STREQ(st->TokenText, c.name);
        else
            EXPECT_EQ(st->ScanCursor, st->LineBuffer) << c.text;
    }
}

TEST_F(Lexer, LongIdentifierIsCutButConsumedWhole)
{
    // The stored name stops at MaxSymbolName characters, but the cursor must pass all 300.
    // Otherwise the tail would be read as another token and the comma would not be found.
    std::string name(300, 'q');
    auto st = StateOnLine(name + ",d0");
    ASSERT_TRUE(ScanIdentifier(*st));
    EXPECT_EQ(std::string(st->TokenText), std::string(MaxSymbolName, 'q'));
    EXPECT_EQ(*st->ScanCursor, ',');
}

TEST_F(Lexer, ExpectCommaNeverStepsPastTheTerminator)
{
    auto st = StateOnLine(",");
    // The first call takes the comma and stops on the terminator. The second finds no comma,
    // returns 1 with a message and stays there; a step further would read beyond the line.
    EXPECT_EQ(ExpectComma(*st), 0);
    EXPECT_EQ(ExpectComma(*st), 1);
    EXPECT_EQ(st->ScanCursor, st->LineBuffer + 1);
    EXPECT_NE(services.output.find("error: Bad delimiter"), std::string::npos);
}

}  // namespace
}  // namespace asmtest
