#include "assembler/Directives.h"

#include "assembler/AssemblerState.h"
#include "assembler/Diagnostics.h"
#include "assembler/Expression.h"
#include "assembler/Lexer.h"
#include "assembler/SRecordWriter.h"
#include "assembler/SourceFiles.h"
#include "base/StringUtils.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace assembler {
namespace {

struct DirectiveEntry {
    std::string_view name;
    int code;
};

// Searched in this order; the first match wins.
constexpr DirectiveEntry FirstTable[] = {
    {"model", DirCodeModel},
    {"use", DirCodeUse},
    {"list", DirCodeList},
    {"listcond", DirCodeListCond},
    {"nolist", DirCodeNolist},
    {"nolistcond", DirCodeNolistCond},
    {"end", DirCodeEnd},
    {"entry", DirCodeEntry},
    {"function", DirCodeFunction},
    {"exit", DirCodeExit},
    {"file", DirCodeFile},
    {"genfile", DirCodeFile},
    {"define", DirCodeDefine},
    {"xdef", DirCodeDefine},
    {"export", DirCodeDefine},
    {"extern", DirCodeExtern},
    {"import", DirCodeExtern},
    {"xref", DirCodeExtern},
    {"segment", DirCodeSegment},
    {"bss", DirCodeBss},
    {"data", DirCodeData},
    {"text", DirCodeText},
};

constexpr DirectiveEntry SecondTable[] = {
    {"org", DirCodeOrg},
    {"equ", DirCodeEqu},
    {"ds.b", DirCodeDsB},
    {"ds.w", DirCodeDsW},
    {"ds.l", DirCodeDsL},
    {"dc.b", DirCodeDcB},
    {"dc.w", DirCodeDcW},
    {"dc.l", DirCodeDcL},
    {"dc", DirCodeString},
    {"align", DirCodeAlign},
};

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Letters, digits and underscores at p, at most limit of them (limit < 0: all).
std::string ReadName(const char* p, int limit)
{
    std::string name;
    // The limit is tested before the next character is taken, so a longer name is cut and not
    // refused: with limit 3, "start" gives "sta".
    while (IsNameChar(*p) && (limit < 0 || static_cast<int>(name.size()) < limit))
        name += *p++;
    return name;
}

// The comparison is signed, so blanks, control characters, the terminator and bytes from $80 up
// count as the end of the operands.
bool AtOperand(char c) { return static_cast<signed char>(c) > 32; }

// The directives that own the line's label define it before their first byte.
void DefineOwnLabel(AssemblerRunState& st, uint32_t address)
{
    // Marking the label as consumed keeps AssembleLine from defining it a second time at the
    // address the line began with, which after ORG is a different one.
    if (st.LabelPresent && !st.LabelConsumed) {
        DefineLabel(st, st.LineBuffer, address, 1);
        st.LabelConsumed = 1;
    }
}

int DirUse(AssemblerRunState& st)
{
    st.LineHasAddress = 0;
    // Room for all the text left on the line plus its terminator, so the copy needs no length
    // limit of its own.
    std::vector<char> name(std::strlen(st.ScanCursor) + 1);
    CopyArgument(name.data(), st.ScanCursor);
    // An unclosed quote runs to the end of the text; the line end is no part of a name.
    size_t length = std::strlen(name.data());
    if (length > 0 && name[length - 1] == '\n')
        name[length - 1] = '\0';
    if (!OpenSourceFile(st, name.data(), MaxIncludeName))
        ReportErrorF(st, "%s: '%s'", "File not found", name.data());
    else
        st.IncludeMarker = 1;
    return 1;
}

int DirOrg(AssemblerRunState& st)
{
    OperandRecord& op = st.DirectiveOperand;
    if (ParseExpression(st, op, 1) != 0)
        return 1;
    // What follows is placed from this address, so pass 1 has to know it here. A symbol defined
    // further down is refused, and so is an EQU whose value depends on one.
    if (st.ForwardReferenceSeen) {
        ReportError(st, "Forward reference");
        return 1;
    }
    uint32_t address = static_cast<uint32_t>(op.Value);
    // The record under way belongs to the old address, so it is flushed before the counter moves;
    // the bytes that follow go into the record started below.
    FlushSRecord(st);
    st.LocationCounter = address;
    st.StatementAddress = address;
    // Later ORG lines leave this alone, and the passes do not clear it. FinishAssembly falls back
    // on it when neither ENTRY nor END gave a start address.
    if (!st.FirstOrgAddressDefined) {
        st.FirstOrgAddressDefined = 1;
        st.FirstOrgAddress = address;
    }
    StartSRecord(st, SRecordData, address);
    DefineOwnLabel(st, address);
    return 1;
}

// Pass 1 creates the symbol, or completes one that was only referenced so far. Pass 2 evaluates
// the expression again, now that symbols from further down have values, and stores that result. A
// repeated definition in pass 1 is only marked and keeps the first value, because messages do not
// appear before pass 2.
int DirEqu(AssemblerRunState& st)
{
    if (!st.LabelPresent) {
        ReportError(st, "No label for \"equ\"");
        return 1;
    }
    std::string name = ReadName(st.LineBuffer, MaxSymbolName);
    const char* expression = st.ScanCursor;
    SymbolEntry* symbol = FindSymbol(st, name.c_str());
    int32_t value = 0;
    if (!st.SecondPass || !symbol) {
        if (!symbol) {
            symbol =
                InsertSymbol(st, name.c_str(), 0, st.FileLineNumber, SymDefined | SymPhaseExempt);
            value = EvaluateText(st, expression);
            if (symbol) {
                symbol->value = static_cast<uint32_t>(value);
                symbol->definitionPassLine = st.PassLineNumber;
                // Records that the value rests on a later symbol. SymbolOperand then counts a use
                // of this symbol as a forward reference as well, even on lines after the EQU.
                if (st.ForwardReferenceSeen)
                    symbol->flags |= SymValueForward;
            }
        } else if (symbol->flags & SymUndefined) {
            value = EvaluateText(st, expression);
            symbol->flags = (symbol->flags & ~SymUndefined) | SymDefined | SymPhaseExempt;
            if (st.ForwardReferenceSeen)
                symbol->flags |= SymValueForward;
            symbol->value = static_cast<uint32_t>(value);
            // Uses before this line stay forward references in pass 2 too.
            symbol->definitionLine = st.FileLineNumber;
            symbol->definitionPassLine = st.PassLineNumber;
        } else {
            symbol->flags |= SymMultiplyDefined;
            value = static_cast<int32_t>(symbol->value);
        }
    } else {
        value = EvaluateText(st, expression);
        symbol->value = static_cast<uint32_t>(value);
        if ((symbol->flags & SymMultiplyDefined) && symbol->definitionPassLine != st.PassLineNumber)
            ReportErrorF(st, "symbol '%s' previously defined at line %d", symbol->name,
                symbol->definitionLine);
        if (symbol->flags & SymForwardReferenced)
            ReportWarningF(st, "symbol '%s' is forward referenced from line %d", symbol->name,
                symbol->firstForwardReferenceLine);
    }
    uint32_t v = static_cast<uint32_t>(value);
    // High byte first, so $00012345 is listed as 00 01 23 45. These bytes are for the listing;
    // nothing is emitted and the location counter stays where it is.
    for (int i = 0; i < 4; ++i)
        st.ListingCode[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    st.ListingCodeCount = 4;
    st.ByteListing = 0;
    st.LineHasAddress = 0;
    // The label was the name of the symbol, so AssembleLine must not define it as an address too.
    st.LabelConsumed = 1;
    return 1;
}

// The start address waits for pass 2, when labels further down are known. The operand is looked up
// as a symbol name and not evaluated as an expression. An address already set by ENTRY wins: a
// different one here draws a warning, an equal one passes silently.
int DirEnd(AssemblerRunState& st)
{
    if (st.SecondPass && AtOperand(*st.ScanCursor)) {
        std::string name = ReadName(st.ScanCursor, MaxSymbolName);
        if (!name.empty()) {
            SymbolEntry* symbol = FindSymbol(st, name.c_str());
            if (!symbol || (symbol->flags & SymUndefined)) {
                ReportWarningF(st, "start symbol '%s' is not defined", name.c_str());
            } else if (st.EntryAddressDefined) {
                if (st.EntryAddress != symbol->value)
                    ReportWarning(st, "Program entry defined, END <address> ignored");
            } else {
                st.EntryAddressDefined = 1;
                st.EntryAddress = symbol->value;
            }
        }
    }
    st.EndSeen = 1;
    return 1;
}

// Does its work in pass 2, so the operand may name a label defined further down. Unlike END it
// replaces an address that is already set, after a warning, so the last ENTRY wins.
int DirEntry(AssemblerRunState& st)
{
    if (!st.SecondPass)
        return 1;
    OperandRecord& op = st.DirectiveOperand;
    if (ParseExpression(st, op, 1) != 0) {
        ReportError(st, "Directive function name or address");
        return 1;
    }
    if (st.EntryAddressDefined)
        ReportWarning(st, "Multiple entry definitions");
    st.EntryAddressDefined = 1;
    st.EntryAddress = static_cast<uint32_t>(op.Value);
    st.LineHasAddress = 0;
    return 1;
}

// Each value is emitted as soon as it is parsed, so a syntax error in the third item comes after
// the first two are out. ParseExpression leaves the cursor on the character that ended the item: a
// comma continues the list, a blank or the line end finishes it.
int DirDc(AssemblerRunState& st, int size)
{
    DefineOwnLabel(st, st.LocationCounter);
    OperandRecord& op = st.DirectiveOperand;
    for (;;) {
        if (ParseExpression(st, op, 1) != 0)
            return 1;
        int32_t v = op.Value;
        if (size == 4) {
            EmitLong(st, static_cast<uint32_t>(v));
        } else if (size == 2) {
            // Signed and unsigned readings both pass: -1 and 65535 each give $FFFF. 65536 draws
            // the warning and is stored as 0.
            if (v < -32768 || v > 65535)
                ReportWarning(st, "Word sized operand/data truncated");
            EmitWord(st, static_cast<uint16_t>(v));
        } else {
            // The same rule for bytes: -128 to 255 passes, while 256 is warned about and stored as
            // 0.
            if (v < -128 || v > 255)
                ReportWarning(st, "Byte sized operand/data truncated");
            EmitByte(st, static_cast<uint8_t>(v));
        }
        char c = *st.ScanCursor;
        if (!AtOperand(c))
            return 1;
        if (c != ',') {
            ReportError(st, "Bad delimiter");
            return 1;
        }
        ++st.ScanCursor;
    }
}

uint8_t EscapeValue(char c)
{
    switch (c) {
    case 'b': return 8;
    case 'd': return 4;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 11;  // 11 (vertical tab), not 9: sources written for this assembler rely on it
    default:
        if (c >= '0' && c <= '9')
            return static_cast<uint8_t>(c - '0');
        return static_cast<uint8_t>(c);
    }
}

int DirString(AssemblerRunState& st)
{
    DefineOwnLabel(st, st.LocationCounter);
    // A reference to the scan cursor itself, so each step through the string moves the cursor as
    // well.
    const char*& p = st.ScanCursor;
    if (*p != '"') {
        ReportError(st, "Bad operand syntax");
        return 1;
    }
    ++p;
    for (;;) {
        if (*p == '\0') {
            ReportError(st, "Bad operand syntax");
            return 1;
        }
        if (*p == '\\') {
            if (p[1] == '\0') {
                ++p;
                ReportError(st, "Bad operand syntax");
                return 1;
            }
            // Both characters of the escape are taken together, so an escaped quote is not seen by
            // the closing test below: "a\"b" emits $61 $22 $62.
            EmitByte(st, EscapeValue(p[1]));
            p += 2;
        } else {
            EmitByte(st, static_cast<uint8_t>(*p));
            ++p;
        }
        if (*p == '"') {
            // The string ends with the bytes written so far; no zero byte is added.
            ++p;
            return 1;
        }
        if (*p == '\0') {
            ReportError(st, "Bad operand syntax");
            return 1;
        }
    }
}

int DirDs(AssemblerRunState& st, int elementSize)
{
    DefineOwnLabel(st, st.LocationCounter);
    OperandRecord& op = st.DirectiveOperand;
    if (ParseExpression(st, op, 1) != 0)
        return 1;
    char c = *st.ScanCursor;
    if (AtOperand(c)) {
        ReportError(st, "Bad constant delimiter");
        return 1;
    }
    // Multiplied in 64 bits, because $40000000 longs would wrap to 0 in 32 bits. Storage that ends
    // exactly at $100000000 is still accepted.
    int64_t size = static_cast<int64_t>(op.Value) * elementSize;
    // Storage that would run past the end of the address space has no size either.
    if (size < 1 ||
        static_cast<uint64_t>(st.LocationCounter) + static_cast<uint64_t>(size) > 0x100000000ull) {
        ReportError(st, "Undetermined size for reservation of storage");
        return 1;
    }
    // Pass 1 needs just the size and moves the counter in one step; pass 2 covers the same range
    // with real zero bytes.
    if (!st.SecondPass) {
        st.LocationCounter += static_cast<uint32_t>(size);
        return 1;
    }
    for (int64_t i = 0; i < size; ++i)
        EmitByte(st, 0);
    st.ListingCodeCount = 1;  // the listing shows one zero byte for the whole line
    st.ListingCode[0] = 0;
    return 1;
}

// A plain decimal number: blanks, an optional sign, digits; anything else reads as 0.
int ReadDecimal(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    int64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        // Further digits are skipped once the value has reached seven digits, so it cannot wrap
        // into a legal number: 4294967298 stops at 4294967, which DirAlign refuses, where a plain
        // conversion to int would give 2.
        if (value < 1000000)
            value = value * 10 + (*p - '0');
        ++p;
    }
    return static_cast<int>(negative ? -value : value);
}

// The label is not taken here, so AssembleLine gives it the address before the padding.
int DirAlign(AssemblerRunState& st)
{
    st.StatementAddress = st.LocationCounter;
    // A missing operand reads as 0, which rounds up to an even address: $1001 goes to $1002 and
    // $1002 stays. The sizes from 2 to 32 lead to the next multiple above the counter, so with 4
    // both $1000 and $1001 go to $1004.
    int n = ReadDecimal(st.ScanCursor);
    uint32_t lc = st.LocationCounter;
    uint32_t target;
    if (n == 0)
        target = (lc + 1) & ~1u;
    else if (n == 2 || n == 4 || n == 8 || n == 16 || n == 32)
        target = (lc + static_cast<uint32_t>(n)) & ~static_cast<uint32_t>(n - 1);
    else {
        ReportError(st, "Illegal alignment");
        return 1;
    }
    for (uint32_t pad = target - lc; pad > 0; --pad)
        EmitByte(st, 0);
    return 1;
}

// Checks its argument and stores no model: SELFTEST in any letter case passes, another word is an
// error.
int DirModel(AssemblerRunState& st)
{
    std::string word = ReadName(st.ScanCursor, -1);
    if (word.empty()) {
        ReportError(st, "'model' requires an argument");
        return 1;
    }
    st.LineHasAddress = 0;
    if (strcasecmp(word.c_str(), "SELFTEST") != 0)
        ReportErrorF(st, "'%s' is not a valid model", word.c_str());
    return 1;
}

// Returning 1 and not 0 keeps AssembleLine from looking the word up as an instruction and
// reporting an illegal mnemonic.
int DirUnimplemented(AssemblerRunState& st)
{
    ReportWarning(st, "Unimplemented assembler directive, ignored");
    return 1;
}

int DirList(AssemblerRunState& st)
{
    // Without a listing request on the command line no listing file was created, so LIST in the
    // source must not switch one on.
    if (st.ListingRequested)
        st.ListingOn = 1;
    return 1;
}

int DirNolist(AssemblerRunState& st)
{
    // Notes the request and leaves ListingOn as it is; the switch-off itself does not happen in
    // this handler.
    if (st.ListingRequested)
        st.NolistPending = 1;
    return 1;
}

int DirListCond(AssemblerRunState& st)
{
    // Holds until NOLISTCOND or the end of the pass; ClearPassState sets it back to 0.
    st.ListConditional = 1;
    return 1;
}

int DirNolistCond(AssemblerRunState& st)
{
    st.ListConditional = 0;
    return 1;
}

// The pointer takes just the run state, so DirDc and DirDs, which also need an element size, are
// wrapped in lambdas without captures that supply it.
struct DirectiveHandler {
    int code;
    int (*run)(AssemblerRunState&);
};

// Several words may share a code, as XDEF and EXPORT do with DEFINE, and several codes a handler.
// A new DirectiveCode needs a row here, or ExecuteDirective accepts the word and does nothing.
const DirectiveHandler Handlers[] = {
    {DirCodeUse, DirUse},
    {DirCodeList, DirList},
    {DirCodeListCond, DirListCond},
    {DirCodeNolist, DirNolist},
    {DirCodeNolistCond, DirNolistCond},
    {DirCodeOrg, DirOrg},
    {DirCodeEqu, DirEqu},
    {DirCodeEnd, DirEnd},
    {DirCodeDcB, [](AssemblerRunState& st) { return DirDc(st, 1); }},
    {DirCodeDcW, [](AssemblerRunState& st) { return DirDc(st, 2); }},
    {DirCodeDcL, [](AssemblerRunState& st) { return DirDc(st, 4); }},
    {DirCodeDsB, [](AssemblerRunState& st) { return DirDs(st, 1); }},
    {DirCodeDsW, [](AssemblerRunState& st) { return DirDs(st, 2); }},
    {DirCodeDsL, [](AssemblerRunState& st) { return DirDs(st, 4); }},
    {DirCodeString, DirString},
    {DirCodeEntry, DirEntry},
    {DirCodeExit, DirUnimplemented},
    {DirCodeFunction, DirUnimplemented},
    {DirCodeFile, DirUnimplemented},
    {DirCodeDefine, DirUnimplemented},
    {DirCodeExtern, DirUnimplemented},
    {DirCodeSegment, DirUnimplemented},
    {DirCodeBss, DirUnimplemented},
    {DirCodeData, DirUnimplemented},
    {DirCodeText, DirUnimplemented},
    {DirCodeModel, DirModel},
    {DirCodeAlign, DirAlign},
};

// Both tables in their search order, and per first letter the set of entries
// that start with it: every mnemonic is looked up here first.
constexpr auto Directives = [] {
    std::array<DirectiveEntry, std::size(FirstTable) + std::size(SecondTable)> all {};
    // The inner copy returns the position after the first table, and the second table starts
    // there: ORG gets index 22 and EQU 23.
    std::copy(std::begin(SecondTable), std::end(SecondTable),
        std::copy(std::begin(FirstTable), std::end(FirstTable), all.begin()));
    return all;
}();
// Each entry takes one bit of a uint64_t in DirectivesByLetter.
static_assert(Directives.size() <= 64);

// Entry i sets bit i under its first letter, folded to lower case by 0x20. A name that starts with
// anything but a letter would index outside the array, which does not compile.
constexpr auto DirectivesByLetter = [] {
    std::array<uint64_t, 26> byLetter {};
    for (size_t i = 0; i < Directives.size(); ++i)
        byLetter[(Directives[i].name[0] | 0x20) - 'a'] |= uint64_t {1} << i;
    return byLetter;
}();

static_assert(std::all_of(Directives.begin(), Directives.end(),
    [](const DirectiveEntry& entry) { return entry.name.size() <= LongestDirective; }));

}  // namespace

constexpr std::array<uint16_t, 26> DirectiveLengthsByLetter = [] {
    std::array<uint16_t, 26> lengths {};
    for (const DirectiveEntry& entry : Directives)
        lengths[(entry.name[0] | 0x20) - 'a'] |= static_cast<uint16_t>(1u << entry.name.size());
    return lengths;
}();

namespace {

// The names are lower case; a word matches ignoring the case of its ASCII letters.
bool SameNameIgnoringCase(std::string_view name, const char* word)
{
    for (size_t i = 0; i < name.size(); ++i) {
        char c = word[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 0x20);
        if (c != name[i])
            return false;
    }
    return true;
}

// Names of up to eight characters as a little-endian word, as the operation
// word's key reads them.
constexpr uint64_t KeyOfName(std::string_view name)
{
    uint64_t key = 0;
    for (size_t i = 0; i < name.size() && i < 8; ++i)
        key |= static_cast<uint64_t>(static_cast<unsigned char>(name[i])) << (8 * i);
    return key;
}

constexpr auto DirectiveKeys = [] {
    std::array<uint64_t, Directives.size()> keys {};
    for (size_t i = 0; i < Directives.size(); ++i)
        keys[i] = KeyOfName(Directives[i].name);
    return keys;
}();

// Per length, the set of entries whose names have it.
constexpr auto DirectivesByLength = [] {
    std::array<uint64_t, LongestDirective + 1> byLength {};
    for (size_t i = 0; i < Directives.size(); ++i)
        byLength[Directives[i].name.size()] |= uint64_t {1} << i;
    return byLength;
}();

// The code of the first directive (in search order) of the word's letter and
// length (MayBeDirective has let the word through) whose entry i same(i)
// finds to be the word; -1 when none is.
template <typename Same> int LookupDirective(const char* word, size_t length, Same same)
{
    const unsigned letter = (static_cast<unsigned char>(word[0]) | 0x20u) - 'a';
    for (uint64_t set = DirectivesByLetter[letter] & DirectivesByLength[length]; set;
         set &= set - 1) {
        const size_t i = static_cast<size_t>(std::countr_zero(set));
        if (same(i))
            return Directives[i].code;
    }
    return -1;
}

}  // namespace

int ExecuteDirective(AssemblerRunState& st, int code)
{
    for (const DirectiveHandler& h : Handlers)
        if (h.code == code)
            return h.run(st);
    return 1;
}

namespace {

// The directive of that code, its word ending at end.
[[gnu::noinline]] int RunDirective(AssemblerRunState& st, int code, const char* end)
{
    if (code < 0)
        return 0;
    st.ScanCursor = SkipBlanks(end);
    return ExecuteDirective(st, code);
}

// A word not read at once, a character at a time.
[[gnu::noinline]] int TryDirectiveByCharacters(AssemblerRunState& st)
{
    const char* start = st.ScanCursor;
    if (*start == '\0' || *start == '\n')
        return 0;
    const char* end = start;
    while (!IsScanBlank(*end))
        ++end;
    const size_t length = static_cast<size_t>(end - start);
    if (!MayBeDirective(start, length))
        return 0;
    const int code = LookupDirective(
        start, length, [&](size_t i) { return SameNameIgnoringCase(Directives[i].name, start); });
    return RunDirective(st, code, end);
}

}  // namespace

int TryDirectiveWord(AssemblerRunState& st, const OperationWord& word)
{
    if (word.length == 0)
        return TryDirectiveByCharacters(st);
    const char* start = st.ScanCursor;
    const auto length = static_cast<size_t>(word.length);
    if (!MayBeDirective(start, length))
        return 0;
    const int code =
        LookupDirective(start, length, [&](size_t i) { return DirectiveKeys[i] == word.key; });
    return RunDirective(st, code, start + length);
}

}  // namespace assembler
