/*
 * Checks how an editor is set up for its file type: the lexer, the styles and colours, the margins
 * and markers, automatic indentation, brace matching and folding. Each test opens a scratch file
 * through the fixture, sends Scintilla messages straight to the component and reads the result
 * back the same way. Styles have to be brought up to date with SCI_COLOURISE before they are read,
 * since Scintilla styles text only as it is needed.
 */
#include "EditorFixture.h"

#include "shell/editor/EditorSetup.h"

#include <QtTest/QTest>

namespace {

class EditorSetupTest : public EditorFixture {
protected:
    EditorChild* openWith(const std::string& name, const std::string& content)
    {
        EditorChild* e = open(dir.write(name, content));
        EXPECT_NE(e, nullptr);
        return e;
    }
    static long send(EditorChild* e, unsigned message, unsigned long w = 0, long l = 0)
    {
        return e->component()->SendScintilla(message, w, l);
    }
    // The style of the first character of word on the text.
    static int styleOf(EditorChild* e, const std::string& word)
    {
        std::string all = text(e);
        // Takes the first match anywhere in the text, even inside a longer word, so the word
        // looked for must first occur at the place that is meant.
        size_t at = all.find(word);
        EXPECT_NE(at, std::string::npos) << word;
        return static_cast<int>(send(e, Sci::SCI_GETSTYLEAT, at));
    }
};

// The files are empty, so the lexer can follow only from the name. "p.ASM" shows that the case of
// the extension doesn't matter.
TEST_F(EditorSetupTest, LexerByFileType)
{
    const struct {
        const char* name;
        int id;
        const char* lexer;
    } cases[] = {
        {"p.s68", 34, "asm"},
        {"p.ASM", 34, "asm"},
        {"p.c", 3, "cpp"},
        {"p.h", 3, "cpp"},
        {"p.lsc", 3, "cpp"},
        {"p.adb", 20, "ada"},
        {"p.ads", 20, "ada"},
        {"p.txt", 1, "null"},
    };
    for (const auto& c : cases) {
        EditorChild* e = openWith(c.name, "");
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(EditorLexerId(e->data()), c.id) << c.name;
        EXPECT_STREQ(EditorLexerName(e->data()), c.lexer) << c.name;
        if (c.id != 34) {
            EXPECT_EQ(send(e, Sci::SCI_GETLEXER), c.id) << c.name;
        }
    }
}

// The words cover each kind the styling tells apart here. "global" is in no keyword list and stays
// a plain identifier, and "loop:" is looked up with its colon so that the label is found and not
// the operand of dbra.
TEST_F(EditorSetupTest, AssemblyKeywordsTakeTheirStyles)
{
    EditorChild* e =
        openWith("p.s68", " org $400\nloop: move.l d0,sp\n dbra d1,loop\n nolist\n global x\n");
    ASSERT_NE(e, nullptr);
    // From 0 to -1 means the whole text.
    send(e, Sci::SCI_COLOURISE, 0, -1);
    const struct {
        const char* word;
        int style;
    } cases[] = {
        {"org", SCE_ASM_DIRECTIVE},
        {"$400", SCE_ASM_NUMBER},
        {"loop:", SCE_ASM_IDENTIFIER},
        {"move.l", SCE_ASM_CPUINSTRUCTION},
        {"d0", SCE_ASM_REGISTER},
        {"sp", SCE_ASM_REGISTER},
        {"dbra", SCE_ASM_CPUINSTRUCTION},
        {"nolist", SCE_ASM_DIRECTIVE},
        {"global", SCE_ASM_IDENTIFIER},
    };
    for (const auto& c : cases)
        EXPECT_EQ(styleOf(e, c.word), c.style) << c.word;
    // Colours are bound to the style numbers.
    EXPECT_EQ(send(e, Sci::SCI_STYLEGETFORE, SCE_ASM_CPUINSTRUCTION), 0xFF0000);
    // Scintilla packs a colour as 0xBBGGRR, so the 0xFF0000 above is blue, not red.
    EXPECT_EQ(send(e, Sci::SCI_STYLEGETFORE, SCE_ASM_COMMENT), 0x808080);
    EXPECT_EQ(send(e, Sci::SCI_STYLEGETBACK, SCE_ASM_COMMENT), 0xFFFFFF);
}

TEST_F(EditorSetupTest, EditingRestylesFromTheChangedLine)
{
    EditorChild* e = openWith("p.s68", " rts\n nop\n");
    ASSERT_NE(e, nullptr);
    send(e, Sci::SCI_COLOURISE, 0, -1);
    EXPECT_EQ(styleOf(e, "rts"), SCE_ASM_CPUINSTRUCTION);
    // A comment marker before the word turns the rest of the line into a comment.
    send(e, Sci::SCI_GOTOPOS, 1);
    // Position 1 lies between the space and "rts", so the first line becomes " ;rts".
    e->component()->SendScintilla(Sci::SCI_ADDTEXT, 1UL, ";");
    send(e, Sci::SCI_COLOURISE, 0, -1);
    EXPECT_EQ(styleOf(e, "rts"), SCE_ASM_COMMENT);
    EXPECT_EQ(styleOf(e, "nop"), SCE_ASM_CPUINSTRUCTION);  // the next line keeps its own
}

TEST_F(EditorSetupTest, FoldMarginAndMarkers)
{
    EditorChild* e = openWith("p.s68", "");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(send(e, Sci::SCI_GETMARGINWIDTHN, 0), 0);
    EXPECT_EQ(send(e, Sci::SCI_GETMARGINWIDTHN, 1), 14);
    EXPECT_EQ(send(e, Sci::SCI_GETMARGINWIDTHN, 2), 12);
    // The mask has bits 25 to 31 set, the marker numbers Scintilla uses for folding. The cast and
    // the AND drop the upper half of a long, which may be filled with sign bits.
    EXPECT_EQ(
        static_cast<unsigned long>(send(e, Sci::SCI_GETMARGINMASKN, 2)) & 0xFFFFFFFFu, 0xFE000000u);
    EXPECT_EQ(send(e, Sci::SCI_MARKERSYMBOLDEFINED, 31), 14);
    EXPECT_EQ(send(e, Sci::SCI_MARKERSYMBOLDEFINED, 25), 13);
    EXPECT_EQ(send(e, Sci::SCI_MARKERSYMBOLDEFINED, LineArrowMarker), 2);
}

TEST_F(EditorSetupTest, EnterIndentsLikeTheNearestLineAbove)
{
    const struct {
        const char* what;
        std::string content;
        int indent;
    } cases[] = {
        {"after an indented line", "    move.l d0,d1", 4},
        {"after an empty line, like the line above it", "\tnop\n", 8},
        {"after a line without indentation", "label", 0},
    };
    for (const auto& c : cases) {
        EditorChild* e = openWith("p.s68", c.content);
        ASSERT_NE(e, nullptr);
        send(e, Sci::SCI_DOCUMENTEND);
        QTest::keyClick(e->component(), Qt::Key_Return);
        long line = send(e, Sci::SCI_LINEFROMPOSITION, send(e, Sci::SCI_GETCURRENTPOS));
        EXPECT_EQ(send(e, Sci::SCI_GETLINEINDENTATION, line), c.indent) << c.what;
        // The caret must also stand behind the new indentation, ready for typing.
        EXPECT_EQ(send(e, Sci::SCI_GETCURRENTPOS), send(e, Sci::SCI_GETLINEINDENTPOSITION, line))
            << c.what;
        // The next round uses the same path and would get this editor back if it stayed open. The
        // text has changed and no answer is queued, so the question gets -1, which closes without
        // saving.
        close(e);
    }
}

// The brace may stand just before the caret or just after it. The result is true only with the
// caret right behind an opening brace that has a partner: in "f(a)" caret 2 finds the brace at 1
// and its partner at 3. A lone brace is still reported, with -1 as its opposite.
TEST_F(EditorSetupTest, BraceNextToTheCaret)
{
    const struct {
        const char* what;
        const char* content;
        int caret;
        int at, opposite;
        bool inside;
    } cases[] = {
        {"after the closing brace", "f(a)", 4, 3, 1, false},
        {"after the opening brace", "f(a)", 2, 1, 3, true},
        {"before the opening brace", "f(a)", 1, 1, 3, false},
        {"lone brace", "f(a", 2, 1, -1, false},
        {"away from braces", "f(a) x", 6, -1, -1, false},
    };
    for (const auto& c : cases) {
        EditorChild* e = openWith("p.c", c.content);
        ASSERT_NE(e, nullptr);
        send(e, Sci::SCI_GOTOPOS, c.caret);
        // Both start at 0, so an expected -1 shows that the function really wrote it.
        int at = 0, opposite = 0;
        EXPECT_EQ(FindMatchingBrace(e->data(), at, opposite), c.inside) << c.what;
        EXPECT_EQ(at, c.at) << c.what;
        EXPECT_EQ(opposite, c.opposite) << c.what;
        HighlightBraces(e->data());
        close(e);
    }
}

TEST_F(EditorSetupTest, AdaFilesFoldLikeC)
{
    const std::string source = "procedure Main is\nbegin\n   loop\n      null;\n   end loop;\n"
                               "end Main;\npackage P is\n   X : T;\nend P;\n";
    for (const char* name : {"main.adb", "p.ads"}) {
        SCOPED_TRACE(name);
        EditorChild* e = openWith(name, source);
        ASSERT_NE(e, nullptr);
        // The mask keeps the header bit 0x2000 and the depth number, and drops Scintilla's flag
        // for blank lines. With the base at 0x400, 0x2401 is a header one level down, the "loop"
        // line, and 0x402 the statement inside it.
        auto level = [&](int line) { return send(e, Sci::SCI_GETFOLDLEVEL, line) & 0x2FFF; };
        EXPECT_EQ(level(0), 0x2400);
        EXPECT_EQ(level(2), 0x2401);
        EXPECT_EQ(level(3), 0x402);
        EXPECT_EQ(level(5), 0x401);
        EXPECT_EQ(level(6), 0x2400);
        EXPECT_EQ(send(e, Sci::SCI_GETLASTCHILD, 0, -1), 5);

        // Ctrl+Shift+click closes every top-level block, and opens them again.
        constexpr int ShiftCtrl = 1 | 2;
        FoldMarginClick(e->data(), 0, ShiftCtrl);
        for (int line : {1, 3, 5, 7, 8})
            EXPECT_EQ(send(e, Sci::SCI_GETLINEVISIBLE, line), 0) << line;
        EXPECT_EQ(send(e, Sci::SCI_GETLINEVISIBLE, 6), 1);
        FoldMarginClick(e->data(), 0, ShiftCtrl);
        EXPECT_EQ(send(e, Sci::SCI_GETLINEVISIBLE, 3), 1);

        // Typing a block in keeps the levels up to date.
        long end = send(e, Sci::SCI_GETLENGTH);
        const std::string typed = "begin\n   null;\nend;\n";
        e->component()->SendScintilla(Sci::SCI_INSERTTEXT, end, typed.c_str());
        settle();
        EXPECT_EQ(level(9), 0x2400);
        EXPECT_EQ(level(10), 0x401);
        close(e);
    }
}

TEST_F(EditorSetupTest, CtrlShiftClickFoldsAndOpensEveryTopLevelBlock)
{
    EditorChild* e = openWith("p.c", "int f()\n{\n  a;\n}\nint g()\n{\n  b;\n}\n");
    ASSERT_NE(e, nullptr);
    constexpr int ShiftCtrl = 1 | 2;
    FoldMarginClick(e->data(), 0, ShiftCtrl);
    EXPECT_EQ(send(e, Sci::SCI_GETLINEVISIBLE, 2), 0);
    EXPECT_EQ(send(e, Sci::SCI_GETLINEVISIBLE, 6), 0);
    EXPECT_EQ(send(e, Sci::SCI_GETLINEVISIBLE, 4), 1);
    FoldMarginClick(e->data(), 0, ShiftCtrl);
    EXPECT_EQ(send(e, Sci::SCI_GETLINEVISIBLE, 2), 1);
    EXPECT_EQ(send(e, Sci::SCI_GETLINEVISIBLE, 6), 1);
    // A plain click on a header toggles just that block.
    long header = send(e, Sci::SCI_POSITIONFROMLINE, 5);
    FoldMarginClick(e->data(), static_cast<int>(header), 0);
    EXPECT_EQ(send(e, Sci::SCI_GETLINEVISIBLE, 6), 0);
    EXPECT_EQ(send(e, Sci::SCI_GETLINEVISIBLE, 2), 1);
}

}  // namespace
