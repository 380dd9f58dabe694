/*
 * Configures the Scintilla component for a file's type and does the editor's work on styling,
 * indentation, brace matching and folding. Static tables map file types to a lexer, keyword lists
 * and colours; GetFileTypeSetup picks the entry and SetupEditorComponent sends it as messages.
 * Assembly text is then styled by StyleAsmText through ColouriseAsmSource, and Ada fold levels are
 * set by UpdateAdaFoldLevels. The text, the selection and the fold state live in the component, so
 * the functions ask for them afresh through Send.
 */
#include "shell/editor/EditorSetup.h"

#include "shell/editor/AdaFolding.h"
#include "shell/editor/EditorWindowData.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <string>
#include <vector>

using Sci = QsciScintillaBase;

namespace {

constexpr int STYLE_DEFAULT = 32;
constexpr int STYLE_BRACELIGHT = 34;
constexpr int STYLE_BRACEBAD = 35;
constexpr int SC_FOLDLEVELHEADERFLAG = 0x2000;
constexpr int SC_FOLDLEVELNUMBERMASK = 0xFFF;
constexpr int SC_FOLDLEVELBASE = 0x400;
constexpr unsigned SC_MASK_FOLDERS = 0xFE000000u;
constexpr int SCMOD_SHIFT = 1;
constexpr int SCMOD_CTRL = 2;
constexpr unsigned White = 0xFFFFFF;

// The lexer reads a dot as part of a word, so each size needs an entry of its own: move.b is not
// found through move. Entries must be lower case, since the lookup folds only the source text.
const char AsmInstructions[] =
    " abcd adda.w adda.l addx.b addx.w addx.l add.b add.w add.l addi.b addi.w addi.l  and.b and.w "
    "and.l andi andi.b andi.w andi.l addq.b addq.w addq.l asl.b asl.w asl.l asl asr.b asr.w asr.l "
    "asr  bsr.s bra.s bcc.s bcs.s beq.s bge.s bgt.s bhi.s ble.s bls.s blt.s bmi.s bne.s bpl.s "
    "bvc.s bvs.s  bsr bra bcc bcs beq bge bgt bhi ble bls blt bmi bne bpl bvc bvs  bchg.b bchg.l "
    "btst.b btst.l bset.b bset.l bclr.b bclr.l  bsr.b bra.b bcc.b bcs.b beq.b bge.b bgt.b bhi.b "
    "ble.b bls.b blt.b bmi.b bne.b bpl.b bvc.b bvs.b  bsr.w bra.w bcc.w bcs.w beq.w bge.w bgt.w "
    "bhi.w ble.w bls.w blt.w bmi.w bne.w bpl.w bvc.w bvs.w  chk chk.w chk.l cmp.b cmp.w cmp.l "
    "cmpm.b cmpm.w cmpm.l cmpi.b cmpi.w  cmpi.l cmpa.w cmpa.l clr.b clr.w clr.l  divs divu divs.w "
    "divu.w dbcc dbcs dbeq dbge dbgt dbhi dble dbls  dblt dbmi dbne dbpl dbvc dbvs dbt dbf dbra  "
    "eor.b eor.w eor.l eori eori.b eori.w eori.l ext.w ext.l extb.l exg  illegal  jmp jsr  link "
    "link.w lea lsl.b lsl.w lsl.l lsl lsr.b lsr.w lsr.l lsr  move move.b move.w move.l movea.w "
    "movea.l movem.w movem.l movep.w movep.l  moveq moveq.l muls mulu mulu.w muls.w  nop nbcd "
    "neg.b neg.w neg.l negx.b negx.w negx.l not.b not.w not.l  or.b or.w or.l ori ori.b ori.w "
    "ori.l  pea  reset rte rtr rts rtd rol.b rol.w rol.l rol ror.b ror.w ror.l ror  roxl.b roxl.w "
    "roxl.l roxl roxr.b roxr.w roxr.l roxr  stop sbcd sub.b sub.w sub.l suba.w suba.l subq.b "
    "subq.w subq.l subi.b subi.w subi.l subx.b subx.w  subx.l scc scs seq sge sgt shi sle sls slt "
    "smi sne spl svc svs st sf swap  trap trapv tas tst.b tst.w tst.l  unlk ";

// The position in the array is the list number, which decides the style a word takes.
// AsmEditorKeywords reads the first eight entries without looking for the null, so an unused list
// must stay as a blank string. The null ends the loop in SetupEditorComponent.
const char* const AsmLists[] = {
    AsmInstructions,
    " ",
    " d0 d1 d2 d3 d4 d5 d6 d7  a0 a1 a2 a3 a4 a5 a6 a7  sp usp pc ccr sr ",
    " org equ ds.b ds.w ds.l dc dc.b dc.w dc.l align  equ end org ",
    " ",
    " model use list listcond nolist nolistcond end ",
    " ",
    " ",
    nullptr,
};

// Pairs of style number and colour, ended by style -1. Scintilla takes colours with blue in the
// high byte and red in the low one, so 0x0000FF is red and 0xFF0000 is blue.
const StyleColour AsmColours[] = {
    {0, 0x000000},
    {1, 0x808080},
    {2, 0x0000FF},
    {3, 0xBEBE00},
    {4, 0x000000},
    {5, 0x00C000},
    {6, 0xFF0000},
    {7, 0x000000},
    {8, 0x0000FF},
    {9, 0x800000},
    {10, 0x000000},
    {11, 0x007F00},
    {12, 0x000000},
    {13, 0xBEBE00},
    {14, 0x000000},
    {-1, 0},
};

const char* const CLists[] = {
    " restrict inline  int char long float double  return  struct  union  typedef  enum  static  "
    "auto  sizeof  do  if  else  for  switch  while  short  extern  signed  case  goto  default  "
    "defined  register  unsigned  break  continue  void  volatile  const ",
    " __asm  __nomangle  __interrupt  __pascal ",
    nullptr,
};

// Both C-lexer types end with the same shared colours.
#define C_SHARED_COLOURS                                                                           \
    {0, 0x000000}, {2, 0x007F00}, {9, 0x0000FF}, {10, 0x5A5A5A}, {11, 0x000000}, {4, 0x0000FF},    \
        {6, 0xBEBE00},                                                                             \
    {                                                                                              \
        -1, 0                                                                                      \
    }

// The shared part brings the closing -1 entry, so colours for one type alone have to stand before
// it.
const StyleColour CColours[] = {{1, 0x007F00}, {5, 0xFF0000}, {16, 0x7A3264}, C_SHARED_COLOURS};

const char* const LinkerLists[] = {
    " group  memory  layout  entry ",
    " init  text  data  bss  rodata  abs ",
    nullptr,
};

// Linker files go through the C++ lexer. Its style for the second keyword list, 16, has no entry
// here: it keeps the default black and is told apart by the bold that SetupEditorComponent gives
// it.
const StyleColour LinkerColours[] = {{5, 0xFF0000}, C_SHARED_COLOURS};

const char* const AdaLists[] = {
    " abort  abs  abstract  accept  access  aliased  all  and  array  at  begin  body  case  "
    "constant  declare  delay  delta  digits  do  else  elsif  end  entry  exit  for  function  "
    "generic  goto  if  in  is  limited  loop  mod  new  not  null  of  or  others  out  package  "
    "pragma  private  procedure  protected  raise  range  record  rem  renames  requeue  return  "
    "reverse  select  separate  subtype  tagged  task  terminate  then  type  until  use  when  "
    "while  with  xor ",
    nullptr,
};

const StyleColour AdaColours[] = {{1, 0xFF0000}, {0, 0x000000}, {10, 0x007F00}, {2, 0x000000},
    {3, 0x0000FF}, {7, 0xBEBE00}, {-1, 0}};

// Just the end mark: the colour loop does not test for a null table, so a type without colours
// still needs one.
const StyleColour NoColours[] = {{-1, 0}};

constexpr int SCLEX_NULL = 1;
constexpr int SCLEX_CPP = 3;
constexpr int SCLEX_ADA = 20;
constexpr int SCLEX_ASM = 34;

const FileTypeSetup AsmSetup = {SCLEX_ASM, AsmLists, AsmColours, false};
const FileTypeSetup CSetup = {SCLEX_CPP, CLists, CColours, true};
const FileTypeSetup LinkerSetup = {SCLEX_CPP, LinkerLists, LinkerColours, true};
const FileTypeSetup AdaSetup = {SCLEX_ADA, AdaLists, AdaColours, true};
const FileTypeSetup PlainSetup = {SCLEX_NULL, nullptr, NoColours, false};

struct FileTypeRow {
    int fileType;
    const FileTypeSetup* setup;
};
const FileTypeRow FileTypeTable[] = {
    {1, &AsmSetup},
    {2, &CSetup},
    {3, &CSetup},
    {4, &LinkerSetup},
    {10, &AdaSetup},
    {11, &AdaSetup},
};

// The component's lexers by name; the assembly lexer is ours, run on request.
const char* LexerName(int lexer)
{
    switch (lexer) {
    case SCLEX_ASM: return AsmSyntaxLexer.name;
    case SCLEX_CPP: return "cpp";
    case SCLEX_ADA: return "ada";
    default: return "null";
    }
}

struct FoldMarker {
    int number, symbol;
};
// The marker numbers run from 25 to 31, the very bits set in SC_MASK_FOLDERS, so margin 2 draws
// these and leaves out the LineMarkers.
const FoldMarker FoldMarkers[] = {
    {31, 14},
    {30, 12},
    {29, 9},
    {28, 10},
    {25, 13},
    {26, 15},
    {27, 11},
};

struct LineMarker {
    int number, symbol;
    unsigned foreground;
    long background;  // -1: not set
};
const LineMarker LineMarkers[] = {
    {0, 0, 0x000000, 0x0000FF},
    {1, 0, 0x5A5A5A, -1},
    {3, 2, 0x000000, 0x000000},
    {4, 2, 0x000000, 0x00B400},
};

long Send(EditorWindowData& e, unsigned msg, unsigned long w = 0, long l = 0)
{
    return e.component->SendScintilla(msg, w, l);
}

}  // namespace

// Returns the static object itself and not a copy: SetupEditorComponent recognises linker files by
// comparing its address. A type without a row gets PlainSetup.
const FileTypeSetup& GetFileTypeSetup(int fileType)
{
    for (const FileTypeRow& row : FileTypeTable)
        if (row.fileType == fileType)
            return *row.setup;
    return PlainSetup;
}

const AsmKeywordLists& AsmEditorKeywords()
{
    static const AsmKeywordLists lists = [] {
        AsmKeywordLists made;
        for (int n = 0; n < AsmKeywordListCount; ++n)
            made.Set(n, AsmLists[n]);
        return made;
    }();
    return lists;
}

int EditorLexerId(const EditorWindowData& editor)
{
    return GetFileTypeSetup(editor.fileType).lexer;
}

const char* EditorLexerName(const EditorWindowData& editor)
{
    return LexerName(EditorLexerId(editor));
}

void SetupEditorComponent(EditorWindowData& e)
{
    const FileTypeSetup& setup = GetFileTypeSetup(e.fileType);
    // The component's own assembly lexer knows nothing of this assembler: style it ourselves.
    if (setup.lexer == SCLEX_ASM)
        Send(e, Sci::SCI_SETLEXER, Sci::SCLEX_CONTAINER);
    else
        e.component->SendScintilla(Sci::SCI_SETLEXERLANGUAGE, 0UL, LexerName(setup.lexer));
    // Seven style bits match the 0x7F mask that StyleAsmText passes when it writes styles.
    Send(e, Sci::SCI_SETSTYLEBITS, 7);

    Send(e, Sci::SCI_STYLESETFORE, STYLE_DEFAULT, 0x000000);
    Send(e, Sci::SCI_STYLESETBACK, STYLE_DEFAULT, White);
    Send(e, Sci::SCI_STYLESETSIZE, STYLE_DEFAULT, 10);
    e.component->SendScintilla(Sci::SCI_STYLESETFONT, STYLE_DEFAULT, "Courier New");
    // Copies the default style into all the others. The default must be complete by now, and the
    // type's own colours must come after, or they would be wiped.
    Send(e, Sci::SCI_STYLECLEARALL);

    for (const StyleColour* c = setup.colours; c->style >= 0; ++c) {
        Send(e, Sci::SCI_STYLESETFORE, c->style, static_cast<long>(c->foreground));
        Send(e, Sci::SCI_STYLESETBACK, c->style, White);
    }
    if (setup.keywordLists)
        for (int n = 0; setup.keywordLists[n]; ++n)
            e.component->SendScintilla(Sci::SCI_SETKEYWORDS, n, setup.keywordLists[n]);
    if (&setup == &LinkerSetup)
        Send(e, Sci::SCI_STYLESETBOLD, 16, 1);
    if (setup.cStyleExtras) {
        Send(e, Sci::SCI_SETTABINDENTS, 1);
        Send(e, Sci::SCI_SETINDENT, 8);
        Send(e, Sci::SCI_STYLESETBOLD, STYLE_BRACELIGHT, 1);
        Send(e, Sci::SCI_STYLESETUNDERLINE, STYLE_BRACEBAD, 1);
    }

    Send(e, Sci::SCI_SETMARGINTYPEN, 1, Sci::SC_MARGIN_SYMBOL);
    Send(e, Sci::SCI_SETMARGINSENSITIVEN, 1, 1);
    Send(e, Sci::SCI_SETMARGINWIDTHN, 1, 14);
    e.component->SendScintilla(Sci::SCI_SETPROPERTY, "fold", "1");
    Send(e, Sci::SCI_SETFOLDFLAGS, 0);
    Send(e, Sci::SCI_SETFOLDMARGINCOLOUR, 1, White);
    // Of all modifications only fold changes are reported; code that needs to hear of inserted or
    // deleted text must widen this mask.
    Send(e, Sci::SCI_SETMODEVENTMASK, Sci::SC_MOD_CHANGEFOLD);
    Send(e, Sci::SCI_SETMARGINTYPEN, 2, Sci::SC_MARGIN_SYMBOL);
    Send(e, Sci::SCI_SETMARGINWIDTHN, 2, 12);
    Send(e, Sci::SCI_SETMARGINMASKN, 2, static_cast<long>(SC_MASK_FOLDERS));
    Send(e, Sci::SCI_SETMARGINSENSITIVEN, 2, 1);

    for (const FoldMarker& m : FoldMarkers) {
        Send(e, Sci::SCI_MARKERDEFINE, m.number, m.symbol);
        Send(e, Sci::SCI_MARKERSETFORE, m.number, White);
        Send(e, Sci::SCI_MARKERSETBACK, m.number, 0x5A5A5A);
    }
    for (const LineMarker& m : LineMarkers) {
        Send(e, Sci::SCI_MARKERDEFINE, m.number, m.symbol);
        Send(e, Sci::SCI_MARKERSETFORE, m.number, static_cast<long>(m.foreground));
        if (m.background >= 0)
            Send(e, Sci::SCI_MARKERSETBACK, m.number, m.background);
    }
}

// Styling restarts at the beginning of the line that holds the first unstyled position, since
// ColouriseAsmSource needs a line start, and runs up to position. A position before that start
// gives an empty range, and one past the text is cut to its length.
void StyleAsmText(EditorWindowData& e, int position)
{
    int endStyled = static_cast<int>(Send(e, Sci::SCI_GETENDSTYLED));
    int line = static_cast<int>(Send(e, Sci::SCI_LINEFROMPOSITION, endStyled));
    int start = static_cast<int>(Send(e, Sci::SCI_POSITIONFROMLINE, line));
    int length = static_cast<int>(Send(e, Sci::SCI_GETLENGTH));
    position = std::min(std::max(position, start), length);
    int initial =
        start > 0 ? static_cast<int>(Send(e, Sci::SCI_GETSTYLEAT, start - 1)) : SCE_ASM_DEFAULT;
    // The text after the range is needed only as "the next character".
    int lookAhead = std::min(length, position + 2);
    // Two extra characters are enough: with a backslash last in the range, the lexer looks at the
    // CR and LF after it. SCI_GETTEXTRANGE also writes a closing zero, which lands on the string's
    // own.
    std::string text(static_cast<size_t>(lookAhead - start), '\0');
    if (!text.empty())
        e.component->SendScintilla(Sci::SCI_GETTEXTRANGE, start, lookAhead, text.data());
    std::string styles = ColouriseAsmSource(
        text, 0, static_cast<size_t>(position - start), initial, AsmEditorKeywords());
    Send(e, Sci::SCI_STARTSTYLING, start, 0x7F);
    if (!styles.empty())
        e.component->SendScintilla(Sci::SCI_SETSTYLINGEX, styles.size(), styles.data());
}

void SetLineIndentation(EditorWindowData& e, int line, int indent)
{
    if (indent < 0)
        return;
    long selStart = Send(e, Sci::SCI_GETSELECTIONSTART);
    long selEnd = Send(e, Sci::SCI_GETSELECTIONEND);
    long before = Send(e, Sci::SCI_GETLINEINDENTPOSITION, line);
    Send(e, Sci::SCI_SETLINEINDENTATION, line, indent);
    long after = Send(e, Sci::SCI_GETLINEINDENTPOSITION, line);
    long change = after - before;
    // A position inside removed indentation lands where the text now starts.
    auto move = [&](long& p) {
        // Say the indent grows by four spaces and the text start moves from 14 to 18: a caret at
        // 20 goes to 24. On the way back before is 18 and after is 14, so a caret at 16, inside
        // the removed blanks, lands on 14.
        if (change != 0 && p >= before)
            p += change;
        else if (change < 0 && p >= after)
            p = after;
    };
    move(selStart);
    move(selEnd);
    Send(e, Sci::SCI_SETSEL, static_cast<unsigned long>(selStart), selEnd);
}

void MaintainIndentation(EditorWindowData& e, int ch)
{
    long eolMode = Send(e, Sci::SCI_GETEOLMODE);
    bool lineEnded = ((eolMode == Sci::SC_EOL_CRLF || eolMode == Sci::SC_EOL_LF) && ch == '\n') ||
        (eolMode == Sci::SC_EOL_CR && ch == '\r');
    if (!lineEnded)
        return;
    int line =
        static_cast<int>(Send(e, Sci::SCI_LINEFROMPOSITION, Send(e, Sci::SCI_GETCURRENTPOS)));
    for (int above = line - 1; above >= 0; --above) {
        if (Send(e, Sci::SCI_GETLINEENDPOSITION, above) ==
            Send(e, Sci::SCI_POSITIONFROMLINE, above))
            continue;
        int indent = static_cast<int>(Send(e, Sci::SCI_GETLINEINDENTATION, above));
        if (indent > 0)
            SetLineIndentation(e, line, indent);
        return;
    }
}

bool IsBraceChar(int c)
{
    return c == '[' || c == ']' || c == '(' || c == ')' || c == '{' || c == '}';
}

// Looks before the caret first, and after it only if no brace stands there. False can still come
// with braceAtCaret set: either there is no partner and braceOpposite is -1, or the caret is
// outside the pair.
bool FindMatchingBrace(EditorWindowData& e, int& braceAtCaret, int& braceOpposite)
{
    braceAtCaret = -1;
    braceOpposite = -1;
    bool foundBefore = false;
    int caret = static_cast<int>(Send(e, Sci::SCI_GETCURRENTPOS));
    int length = static_cast<int>(Send(e, Sci::SCI_GETLENGTH));
    if (length > 0 && caret > 0 && Send(e, Sci::SCI_POSITIONBEFORE, caret) == caret - 1) {
        if (IsBraceChar(static_cast<char>(Send(e, Sci::SCI_GETCHARAT, caret - 1)))) {
            braceAtCaret = caret - 1;
            foundBefore = true;
        }
    }
    if (braceAtCaret < 0 && length > 0 && caret < length &&
        Send(e, Sci::SCI_POSITIONAFTER, caret) == caret + 1) {
        if (IsBraceChar(static_cast<char>(Send(e, Sci::SCI_GETCHARAT, caret))))
            braceAtCaret = caret;
    }
    if (braceAtCaret < 0)
        return false;
    braceOpposite = static_cast<int>(Send(e, Sci::SCI_BRACEMATCH, braceAtCaret));
    if (braceOpposite < 0)
        return false;
    // True when the caret is between the braces. In (a), caret 1 finds the brace at 0 with its
    // partner at 2, and caret 2 finds 2 with 0, both true. Caret 3 finds 2 before it with its
    // partner at 0, so false.
    return (braceOpposite > braceAtCaret) == foundBefore;
}

// Goes by the two positions and not by the result, so a pair is lit from outside as well.
void HighlightBraces(EditorWindowData& e)
{
    int at = -1, opposite = -1;
    FindMatchingBrace(e, at, opposite);
    if (at != -1 && opposite == -1) {
        Send(e, Sci::SCI_BRACEBADLIGHT, static_cast<unsigned long>(at));
        Send(e, Sci::SCI_SETHIGHLIGHTGUIDE, 0);
        return;
    }
    Send(e, Sci::SCI_BRACEHIGHLIGHT, static_cast<unsigned long>(at), opposite);
    int column = 0;
    // The lesser column wins: a brace opened at column 12 and closed at column 4 lights the guide
    // at 4.
    if (at >= 0)
        column = static_cast<int>(
            std::min(Send(e, Sci::SCI_GETCOLUMN, at), Send(e, Sci::SCI_GETCOLUMN, opposite)));
    Send(e, Sci::SCI_SETHIGHLIGHTGUIDE, column);
}

// Takes line as the fold's header and leaves it just past the last line handled, so a caller that
// loops over lines must allow for the change.
void ExpandFold(EditorWindowData& e, int& line, bool doExpand, bool force, int visLevels, int level)
{
    int lastChild =
        static_cast<int>(Send(e, Sci::SCI_GETLASTCHILD, line, level & SC_FOLDLEVELNUMBERMASK));
    ++line;
    while (line <= lastChild) {
        // With force, visLevels alone decides: above 0 a line is shown, else hidden. Without it
        // doExpand shows lines, and with neither their visibility is left as it is.
        if (force) {
            if (visLevels > 0)
                Send(e, Sci::SCI_SHOWLINES, line, line);
            else
                Send(e, Sci::SCI_HIDELINES, line, line);
        } else if (doExpand) {
            Send(e, Sci::SCI_SHOWLINES, line, line);
        }
        int levelLine = level;
        if (levelLine == -1)
            levelLine = static_cast<int>(Send(e, Sci::SCI_GETFOLDLEVEL, line));
        if (levelLine & SC_FOLDLEVELHEADERFLAG) {
            if (force) {
                Send(e, Sci::SCI_SETFOLDEXPANDED, line, visLevels > 1 ? 1 : 0);
                ExpandFold(e, line, doExpand, force, visLevels - 1, -1);
            } else if (doExpand) {
                if (!Send(e, Sci::SCI_GETFOLDEXPANDED, line))
                    Send(e, Sci::SCI_SETFOLDEXPANDED, line, 1);
                ExpandFold(e, line, true, false, visLevels - 1, -1);
            } else {
                ExpandFold(e, line, false, false, visLevels - 1, -1);
            }
        } else {
            ++line;
        }
        level = -1;  // only the first pass uses the given level
    }
}

// A line that becomes a header starts open. One that stops being a header while closed would leave
// its lines hidden with no fold mark to open them, so they are shown.
void FoldChanged(EditorWindowData& e, int line, int levelNow, int levelPrev)
{
    if ((levelNow & SC_FOLDLEVELHEADERFLAG) && !(levelPrev & SC_FOLDLEVELHEADERFLAG)) {
        Send(e, Sci::SCI_SETFOLDEXPANDED, line, 1);
    } else if ((levelPrev & SC_FOLDLEVELHEADERFLAG) && !(levelNow & SC_FOLDLEVELHEADERFLAG)) {
        if (!Send(e, Sci::SCI_GETFOLDEXPANDED, line))
            ExpandFold(e, line, true, false, 0, levelPrev);
    }
}

void UpdateAdaFoldLevels(EditorWindowData& e)
{
    if (EditorLexerId(e) != SCLEX_ADA)
        return;
    int length = static_cast<int>(Send(e, Sci::SCI_GETLENGTH));
    std::string text(static_cast<size_t>(length), '\0');
    if (length)
        e.component->SendScintilla(Sci::SCI_GETTEXTRANGE, 0, length, text.data());
    const std::vector<int> levels = AdaFoldLevels(text);
    // The mask is 0x2FFF, so other flags in the component's level are ignored: 0x1401 counts as
    // equal to a computed 0x401 and is not sent.
    const int mask = SC_FOLDLEVELNUMBERMASK | SC_FOLDLEVELHEADERFLAG;
    for (size_t line = 0; line < levels.size(); ++line) {
        // Only changes: each one is a fold-change notification.
        long now = Send(e, Sci::SCI_GETFOLDLEVEL, line);
        if ((now & mask) != levels[line])
            Send(e, Sci::SCI_SETFOLDLEVEL, line, levels[line]);
    }
}

// Gives the whole document one direction, taken from the first header: if that is closed, folds
// open, else they close. The text is coloured to its end first, so that fold levels are there for
// lines not yet displayed.
void FoldAll(EditorWindowData& e)
{
    Send(e, Sci::SCI_COLOURISE, 0, -1);
    UpdateAdaFoldLevels(e);
    int count = static_cast<int>(Send(e, Sci::SCI_GETLINECOUNT));
    bool expanding = true;
    for (int line = 0; line < count; ++line)
        if (Send(e, Sci::SCI_GETFOLDLEVEL, line) & SC_FOLDLEVELHEADERFLAG) {
            expanding = !Send(e, Sci::SCI_GETFOLDEXPANDED, line);
            break;
        }
    for (int line = 0; line < count; ++line) {
        int level = static_cast<int>(Send(e, Sci::SCI_GETFOLDLEVEL, line));
        // Only top-level headers pass: 0x2400 does, a nested 0x2401 does not.
        if (!(level & SC_FOLDLEVELHEADERFLAG) ||
            (level & SC_FOLDLEVELNUMBERMASK) != SC_FOLDLEVELBASE)
            continue;
        if (expanding) {
            Send(e, Sci::SCI_SETFOLDEXPANDED, line, 1);
            ExpandFold(e, line, true, false, 0, level);
            --line;  // ExpandFold left line after the block
        } else {
            // The -1 asks for children by the line's own level. Hiding starts at line + 1 so that
            // the header stays visible, and a header without children is given no range to hide.
            int lastChild = static_cast<int>(Send(e, Sci::SCI_GETLASTCHILD, line, -1));
            Send(e, Sci::SCI_SETFOLDEXPANDED, line, 0);
            if (lastChild > line)
                Send(e, Sci::SCI_HIDELINES, line + 1, lastChild);
        }
    }
}

// Ctrl+Shift is tested before the header check, so it folds or unfolds the document from any line.
// On a header, Shift opens the fold with what is in it, Ctrl does the same to a closed one and
// closes an open one, and a plain click toggles it.
void FoldMarginClick(EditorWindowData& e, int position, int modifiers)
{
    int line = static_cast<int>(Send(e, Sci::SCI_LINEFROMPOSITION, position));
    if ((modifiers & SCMOD_SHIFT) && (modifiers & SCMOD_CTRL)) {
        FoldAll(e);
        return;
    }
    int level = static_cast<int>(Send(e, Sci::SCI_GETFOLDLEVEL, line));
    if (!(level & SC_FOLDLEVELHEADERFLAG))
        return;
    bool open = (modifiers & SCMOD_SHIFT) ||
        ((modifiers & SCMOD_CTRL) && !Send(e, Sci::SCI_GETFOLDEXPANDED, line));
    if (open) {
        Send(e, Sci::SCI_SETFOLDEXPANDED, line, 1);
        ExpandFold(e, line, true, true, 100, level);
    } else if (modifiers & SCMOD_CTRL) {
        Send(e, Sci::SCI_SETFOLDEXPANDED, line, 0);
        ExpandFold(e, line, false, true, 0, level);
    } else {
        Send(e, Sci::SCI_TOGGLEFOLD, line);
    }
}
