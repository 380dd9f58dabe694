/*
 * Checks the assembler colouring by comparing one style per character with a string of hex digits.
 * Styled runs ColouriseAsmSource with the small keyword lists of SmallLists and makes the digits,
 * so an expected string lines up with its source text. The later tests cover the limit on keyword
 * length, colouring that starts or stops in the middle of a text, and the character classes.
 */
#include "shell/editor/AsmLexer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One keyword of each list, and a 99-character one to show where lookup stops.
AsmKeywordLists SmallLists()
{
    // Words are in lower case with a blank on both sides. Lists 0 to 4 give the styles 6, 7, 8, 9
    // and A, lists 5 to 7 give 9 like list 3, and a word in no list gets 5.
    AsmKeywordLists k;
    k.Set(0, " move.l rts ");
    k.Set(1, " fadd ");
    k.Set(2, " d0 sp ");
    k.Set(3, " org " + std::string(99, 'k') + " ");
    k.Set(4, " near ");
    k.Set(5, " nolist ");
    k.Set(6, " six ");
    k.Set(7, " seven ");
    return k;
}

// Style bytes as hex digits, one per character.
std::string Styled(const std::string& text, int initialStyle = SCE_ASM_DEFAULT, size_t start = 0)
{
    std::string styles =
        ColouriseAsmSource(text, start, text.size() - start, initialStyle, SmallLists());
    std::string digits;
    // One digit can show styles 0 to 15 only; a higher one would look like its low four bits.
    for (char s : styles)
        digits += "0123456789ABCDEF"[static_cast<unsigned char>(s) & 15];
    return digits;
}

struct LexCase {
    const char* what;
    std::string text;
    std::string styles;
};

TEST(AsmLexer, StylesEachLineAsTheAssemblerReadsIt)
{
    // In the label row, "label" is 5, the colon and blank 0, MOVE.L 6 although the list has it in
    // lower case, the comma 4, D0 8 and the comment 1. The blank before #$10 already has the
    // number style 2, which is why five 2s stand for four characters.
    const LexCase cases[] = {
        {"star in column 1 is a comment line", "* comment\n", "1111111110"},
        {"star after column 1 is an operator", " * 2\n", "04020"},
        {"label, instruction, immediate, register, comment", "label: MOVE.L #$10,D0 ; copy\n",
            "55555006666662222248801111110"},
        {"hex in column 1 is a label", "$1F\n", "5550"},
        {"hex after column 1 is a number", " org $1F\n", "099902220"},
        {"percent after an operator stays an operator", " 3+%1\n", "024420"},
        {"binary immediate", " #%1010\n", "22222220"},
        {"hash in column 1 takes the blanks after it", "#  1,\n", "222240"},
        {"hash in column 1 before the line end", "#  \n", "2220"},
        {"open string to the line end, next line fresh", " \"ab\n* c\n", "0DDDD1110"},
        {"closed string", " \"a;b\" x\n", "033333050"},
        {"character constant", " 'a'\n", "0CCC0"},
        {"escaped quote stays inside", " '\\''\n", "0CCCC0"},
        {"CPU instruction list", " rts\n", "06660"},
        {"math instruction list", " FADD\n", "077770"},
        {"register list", " sp\n", "0880"},
        {"directive list", " org\n", "09990"},
        {"directive operand list", " near\n", "0AAAA0"},
        {"list 5", " nolist\n", "09999990"},
        {"list 6", " six\n", "09990"},
        {"list 7", " seven\n", "0999990"},
        {"no list", " global\n", "05555550"},
        {"Swedish letters are word characters", "\xE5rs\n", "5550"},
        {"word at the very end of the text", " rts", "0666"},
        {"comment continues over a backslash", "; one \\\n two\n", "1111111111110"},
        {"CR LF continuation passes both characters", "; a\\\r\n b\r\n", "1111111110"},
        {"continued line still has its column 1", "; a\\\nlbl\n",
            "11111"
            "5550"},
    };
    for (const LexCase& c : cases)
        EXPECT_EQ(Styled(c.text), c.styles) << c.what;
}

// The first word has 100 characters, is cut to 99 for lookup and so matches list 3, yet all 100
// are coloured. The second has exactly 99, so its final z still counts and nothing matches.
TEST(AsmLexer, WordOfMoreThan99CharactersIsLookedUpByItsFirst99)
{
    std::string word = std::string(99, 'K') + "z";
    EXPECT_EQ(Styled(" " + word + "\n"), "0" + std::string(100, '9') + "0");
    std::string shorter = std::string(98, 'k') + "z";
    EXPECT_EQ(Styled(" " + shorter + "\n"), "0" + std::string(99, '5') + "0");
}

TEST(AsmLexer, RangeStartsFromTheStyleBeforeIt)
{
    // The second line of a continued comment, styled on its own.
    const std::string text = "; a\\\n b\n";
    struct {
        int initial;
        const char* styles;
    } cases[] = {
        {SCE_ASM_COMMENT, "110"},
        {SCE_ASM_STRINGEOL, "050"},  // an unclosed string ended with its line
        {SCE_ASM_CPUINSTRUCTION, "050"},
    };
    // Position 5 is the blank that starts the second line, so three characters are styled. Only a
    // comment carries over from the style before; with the others, b is an ordinary word.
    for (const auto& c : cases)
        EXPECT_EQ(Styled(text, c.initial, 5), c.styles) << c.initial;
}

TEST(AsmLexer, StylesOnlyTheRangeAndReadsPastItForTheNextCharacter)
{
    const std::string text = " rts\n nop\n";
    // The range ends right after the s, and the newline that ends the word lies beyond it. The
    // word must still be recognised, with no more than four styles returned.
    std::string styles = ColouriseAsmSource(text, 0, 4, SCE_ASM_DEFAULT, SmallLists());
    ASSERT_EQ(styles.size(), 4u);
    // The length is given because the first style is a zero byte, which would otherwise end the
    // literal. These are raw style values, not the digits Styled makes.
    EXPECT_EQ(styles, std::string("\0\6\6\6", 4));
    // A start past the end of the ten-character text gives no styles.
    EXPECT_TRUE(ColouriseAsmSource(text, 20, 5, 0, SmallLists()).empty());
}

TEST(AsmLexer, CharacterClasses)
{
    // The bytes are taken as unsigned, so the Swedish letters, all above 0x7F, do not turn into
    // negative values. The point and the dollar sign may stand inside a word but, as the next loop
    // shows, not begin one.
    for (unsigned char c : std::string("._$aZ9\xE5\xE4\xF6\xC5\xC4\xD6"))
        EXPECT_TRUE(IsAsmWordChar(c)) << int(c);
    for (unsigned char c : std::string(".$#"))
        EXPECT_FALSE(IsAsmWordStart(c)) << c;
    for (unsigned char c : std::string("*/-+()=^[]<&>,|~%"))
        EXPECT_TRUE(IsAsmOperatorChar(c)) << c;
    for (unsigned char c : std::string("a1#;:$"))
        EXPECT_FALSE(IsAsmOperatorChar(c)) << c;
}

}  // namespace
