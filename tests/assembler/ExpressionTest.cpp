/*
 * Exercises the expression parser on single lines of text, without assembling a program. Parse
 * builds a fresh run state around a text, calls ParseExpression and returns the value, while the
 * status and the messages in services.output are checked separately. The state stays in the
 * fixture, so a test can see where the scan cursor stopped. Tests that need symbols, a line number
 * or a line address put them into the state before parsing.
 */
#include "AssemblerFixture.h"

#include "assembler/Expression.h"
#include "assembler/SymbolTable.h"

#include <cstring>

namespace asmtest {
namespace {

using namespace assembler;

class Expressions : public AssemblerTest {
protected:
    // Value of an immediate-mode parse of text, with the Output it caused.
    int32_t Parse(const std::string& text, int* result = nullptr, int immediate = 1)
    {
        // Cleared before the parse because tests compare the whole output, and the loops call this
        // once per case.
        services.output.clear();
        state = StateOnLine(text);
        OperandRecord record;
        int r = ParseExpression(*state, record, immediate);
        if (result)
            *result = r;
        return record.Value;
    }
    // Each Parse call replaces this and frees the state before it, so a pointer into an older
    // LineBuffer must not be kept.
    std::unique_ptr<AssemblerRunState> state;
};

TEST_F(Expressions, PrecedenceAndGrouping)
{
    // The values pin rules that differ from C. '*' binds tighter than '/', so 100/10*2 is 100/20 =
    // 5, and '/' groups from the right, so 8/4/2 is 8/2 = 4. A closing parenthesis ends the
    // precedence: 10-(2)*3 is (10-2)*3 = 24. Comparisons do not wait for a sum: 1==1+1 is 1+1 = 2.
    // Shift counts wrap at 32, so 1<<33 is 2, and a blank ends the expression, so "1 2" gives 1.
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"2+3*4", 14},
        {"8/4/2", 4},
        {"100/10*2", 5},
        {"2*3+4", 10},
        {"10-2-3", 5},
        {"2+(3)*4", 20},
        {"10-(2)*3", 24},
        {"(2+3)*4", 20},
        {"-2*3", -6},
        {"~0+1", 0},
        {"1<<33", 2},
        {"-16>>2", -4},
        {"7%%0", 0},
        {"1==1+1", 2},
        {"-7%%2", -1},
        {"1&&0", 0},
        {"0||5", 1},
        {"5!=5", 0},
        {"0-3<=2", 1},
        {"!0", 1},
        {"$F0|$0F^$FF", 0},
        {"$FFFFFFFF+1", 0},
        {"$7FFFFFFF*2", -2},
        {"'a'-'A'", 32},
        {"$80000000/-1", INT32_MIN},
        {"$80000000%%-1", 0},
        {"((1))", 1},
        {"1 2", 1},
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that the 0 expected below was really stored by the parse.
        int result = -1;
        EXPECT_EQ(Parse(c.text, &result), c.value) << c.text;
        EXPECT_EQ(result, 0) << c.text;
        EXPECT_EQ(services.output, "") << c.text;
    }
}

TEST_F(Expressions, DivisionByZeroStopsTheExpression)
{
    // The failed division makes the whole expression 0. The "+2" is passed over and not added, or
    // the value would be 2.
    EXPECT_EQ(Parse("1/0+2"), 0);
    EXPECT_NE(services.output.find("error: Integer divide by zero"), std::string::npos);
    EXPECT_EQ(*state->ScanCursor, '\0');  // behind the whole expression
}

TEST_F(Expressions, SyntaxErrorsCarryTheirPosition)
{
    // Positions are offsets from 0 into the line. "(1+2" has four characters, so the missing
    // parenthesis is noticed at its end, 4, while in "a<b" the lone '<' stands at 1.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"(1+2", "Missing Parenthesis, Position[4]"},
        {"1+", "Unterminated expression, Position[2]"},
        {"d0", "Illegal use of reserved word, Position[0]"},
        {"a<b", "Illegal character, Position[1]"},
        {"3(4)", "Operand expected, Position[1]"},
    };
    for (const auto& c : cases) {
        int result = 0;
        Parse(c.text, &result);
        EXPECT_NE(result, 0) << c.text;
        EXPECT_NE(services.output.find(std::string("error: ") + c.message), std::string::npos)
            << c.text << ": " << services.output;
        // A failed parse puts the cursor back where it began, here the start of the line.
        EXPECT_EQ(state->ScanCursor, state->LineBuffer) << c.text;
    }
}

TEST_F(Expressions, OperandModeFailsSilently)
{
    // With immediate 0 the nonzero result is the only sign of failure. Three of these texts do
    // report an error in the test above, where immediate is 1.
    for (const char* text : {"d0", "(1+2", "$10>3", "a<b"}) {
        int result = 0;
        Parse(text, &result, 0);
        EXPECT_NE(result, 0) << text;
        EXPECT_EQ(services.output, "") << text;
    }
}

TEST_F(Expressions, SymbolsAndForwardReferences)
{
    state = StateOnLine("later+known");
    state->PassLineNumber = 5;
    SymbolEntry* known = InsertSymbol(*state, "known", 3, 2, SymDefined);
    SymbolEntry* later = InsertSymbol(*state, "later", 100, 9, SymDefined);
    ASSERT_TRUE(known && later);
    OperandRecord record;
    ASSERT_EQ(ParseExpression(*state, record, 1), 0);
    EXPECT_EQ(record.Value, 103);
    EXPECT_NE(record.Forward, 0);  // defined on a later line

    // An undefined name in pass 2 is reported, counts 0 and the line still codes.
    state->ScanCursor = state->LineBuffer;
    // copy writes nine characters and no terminator. Without the '\0' set next, the tail of
    // "later+known" would stay and the line would read "nowhere+1wn".
    std::string("nowhere+1").copy(state->LineBuffer, 10);
    state->LineBuffer[9] = '\0';
    InsertSymbol(*state, "nowhere", 0, 0, SymUndefined | SymForwardReferenced);
    services.output.clear();
    ASSERT_EQ(ParseExpression(*state, record, 1), 0);
    EXPECT_EQ(record.Value, 1);
    EXPECT_NE(services.output.find("error: Undefined symbol 'nowhere'"), std::string::npos);
}

// The common short forms (up to three names or numbers joined by operators
// other than '/' and %%, or one negated, before a delimiter or a ')') give
// what the general path gives for the same text behind "0/1+", which it reads
// the long way: the value, the forward mark, the undefined name reported and
// where the cursor stops (or, for a text that is no expression, the failure).
TEST_F(Expressions, ShortFormsAgreeWithTheLongWay)
{
    const char* const texts[] = {"later+known", "known-later", "-known", "-$10", "known)", "5-7,d0",
        "nowhere+later", "later-nowhere", "later", "-nowhere)", "known+", "-", "known+d0",
        "known+(1)", "-later*2", "known-1 x", "known+1$", "known+later*2", "known*2+later", "2*3*4",
        "known-later-1", "known&$F0|1", "known<<2)", "1==1+1", "later*known,", "known/2",
        "known+later+1+2", "-known+1", "nowhere*other+x", "known%%2", "10-2*3*2", "known<later",
        "$FFFFFFFF*2+1"};
    for (int pass : {0, 1}) {
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(text) + (pass ? " in pass 2" : " in pass 1"));
            // Holds copies only, because the state and its line buffer die when the lambda
            // returns, and the next parse clears services.output. The rest is a length and not a
            // cursor, as the two lines differ by the four characters of the prefix.
            struct Outcome {
                int result;
                int32_t value;
                int16_t forward;
                size_t rest;  // characters left behind the cursor
                std::string output;
            };
            auto parse = [&](const std::string& line) {
                services.output.clear();
                auto st = StateOnLine(line, pass);
                st->PassLineNumber = 5;
                InsertSymbol(*st, "known", 3, 2, SymDefined);
                InsertSymbol(*st, "later", 100, 9, SymDefined);
                OperandRecord record;
                const int result = ParseExpression(*st, record, 1);
                const size_t rest = std::strlen(st->ScanCursor);
                return Outcome {result, record.Value, record.Forward, rest, services.output};
            };
            const Outcome shortWay = parse(text), longWay = parse(std::string("0/1+") + text);
            ASSERT_EQ(shortWay.result, longWay.result);
            if (shortWay.result != 0)
                continue;  // both report at the start of their own text
            EXPECT_EQ(shortWay.value, longWay.value);
            EXPECT_EQ(shortWay.forward, longWay.forward);
            EXPECT_EQ(shortWay.rest, longWay.rest);
            EXPECT_EQ(shortWay.output, longWay.output);
        }
    }
}

TEST_F(Expressions, LoneEqualsIsTheLineAddress)
{
    // A '=' with no second one beside it stands for LineStartAddress, so the sum is 0x1000 + 4.
    state = StateOnLine("=+4");
    state->LineStartAddress = 0x1000;
    OperandRecord record;
    ASSERT_EQ(ParseExpression(*state, record, 1), 0);
    EXPECT_EQ(record.Value, 0x1004);
}

TEST_F(Expressions, EvaluateTextLeavesTheCursorAlone)
{
    state = StateOnLine("xyz");
    const char* before = state->ScanCursor;
    EXPECT_EQ(EvaluateText(*state, "6*7"), 42);
    EXPECT_EQ(state->ScanCursor, before);
    // The failure yields 0, and its position counts within the text passed in: "(6" ends at 2,
    // whatever the state's own line holds.
    EXPECT_EQ(EvaluateText(*state, "(6"), 0);
    EXPECT_EQ(state->ScanCursor, before);
    EXPECT_NE(services.output.find("error: Missing Parenthesis, Position[2]"), std::string::npos);
}

TEST_F(Expressions, DeepNestingDoesNotOverflow)
{
    // 2000 levels of parentheses, then a chain of 1000 multiplications, must both come back with
    // the plain value 1.
    std::string text(2000, '(');
    text += "1";
    text += std::string(2000, ')');
    EXPECT_EQ(Parse(text), 1);
    std::string chain = "1";
    for (int i = 0; i < 1000; ++i)
        chain += "*1";
    EXPECT_EQ(Parse(chain), 1);
}

}  // namespace
}  // namespace asmtest
