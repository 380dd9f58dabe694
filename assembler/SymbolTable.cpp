/*
 * Keeps the assembler's symbols as a hash of chains whose entries live in blocks, and the table
 * owns those blocks. InsertSymbol takes an entry from AllocSymbolEntry and links it, and
 * DefineLabel and ReferenceSymbol look a name up first and insert it as undefined when it is
 * absent. Pass 1 settles values and flags, and pass 2 compares labels against them and reports.
 * InitSymbolTable comes before a run, and FreeSymbolTable invalidates every entry pointer handed
 * out. Running out of entries sets FatalError, after which InsertSymbol refuses all work.
 */
#include "assembler/SymbolTable.h"

#include "assembler/AssemblerState.h"
#include "assembler/Diagnostics.h"
#include "assembler/Lexer.h"
#include "platform/ShellServices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace assembler {
namespace {

// A name ends at its first byte that is 0x20 or below or 0x80 and above.
size_t NameLength(const char* name)
{
    // Punctuation does not end a name: "loop\t$10" gives 4, but "loop:" gives 5, so callers pass
    // an isolated token. The limit of 127 leaves room for the terminator in SymbolEntry::name.
    size_t n = 0;
    while (n < static_cast<size_t>(MaxSymbolName) && static_cast<signed char>(name[n]) > 32)
        ++n;
    return n;
}

// The sum ignores the order of characters: "AB" and "BA" both give 65 + 66 = 131 and share a
// chain.
unsigned HashOf(const char* name, size_t length)
{
    unsigned sum = 0;
    for (size_t i = 0; i < length; ++i)
        sum += static_cast<unsigned char>(name[i]);
    return sum % SymbolBuckets;
}

bool SameName(const SymbolEntry& entry, const char* name, size_t length)
{
    // The first character rules out most of a chain before the length is measured.
    return entry.name[0] == name[0] && std::strlen(entry.name) == length &&
        std::memcmp(entry.name, name, length) == 0;
}

// The run cannot go on: the S-record file must not survive looking valid,
// then the shell shows its box and the process ends. Where ending returns
// (a test), the run unwinds through FatalError.
void SymbolTableOverflow(AssemblerRunState& st)
{
    // Set first, because the calls below may return and callers then see only a null entry.
    st.FatalError = 1;
    if (st.SRecordFile.IsOpen()) {
        st.SRecordFile.Discard();
        std::remove(st.SRecordFileName.c_str());
    }
    // The process may end inside the next call: the listing so far is kept.
    st.ListingFile.Flush();
    ProgramFatalError("(F1010) Symbol table overflow");
    EndProcessAfterFatalError(-1);
}

}  // namespace

void InitSymbolTable(AssemblerRunState& st)
{
    SymbolTable& table = st.Symbols;
    for (SymbolEntry*& head : table.buckets)
        head = nullptr;
    // Each block is its own allocation, so growth of this vector moves the block pointers but
    // never the entries, and the chain links stay valid.
    table.blocks.clear();
    table.blocks.emplace_back(new SymbolEntry[SymbolBlockSize]());
    table.usedInBlock = 0;
}

void FreeSymbolTable(AssemblerRunState& st)
{
    // The heads point into the blocks released below, so they must not outlive them.
    for (SymbolEntry*& head : st.Symbols.buckets)
        head = nullptr;
    st.Symbols.blocks.clear();
    st.Symbols.usedInBlock = 0;
}

// Hands out entries in order and never takes one back. With 200 blocks of 200, the 40,001st
// request answers null, as does a failed allocation. The entry is not yet in any chain.
SymbolEntry* AllocSymbolEntry(AssemblerRunState& st)
{
    SymbolTable& table = st.Symbols;
    if (table.blocks.empty() || table.usedInBlock == SymbolBlockSize) {
        if (static_cast<int>(table.blocks.size()) >= MaxSymbolBlocks)
            return nullptr;
        table.blocks.emplace_back(new (std::nothrow) SymbolEntry[SymbolBlockSize]());
        // The null block is removed so that back() is always a real block. usedInBlock still says
        // full, so a later call tries again.
        if (!table.blocks.back()) {
            table.blocks.pop_back();
            return nullptr;
        }
        table.usedInBlock = 0;
    }
    return &table.blocks.back()[table.usedInBlock++];
}

SymbolEntry* FindSymbol(AssemblerRunState& st, const char* name)
{
    size_t length = NameLength(name);
    for (SymbolEntry* e = st.Symbols.buckets[HashOf(name, length)]; e; e = e->next)
        if (SameName(*e, name, length))
            return e;
    return nullptr;
}

SymbolEntry* InsertSymbol(
    AssemblerRunState& st, const char* name, uint32_t value, int definitionLine, uint32_t flags)
{
    // After the overflow nothing more is inserted, so the fatal message is not repeated.
    if (st.FatalError)
        return nullptr;
    // Checked before an entry is taken, since a taken entry cannot be returned.
    if (FindSymbol(st, name)) {
        ReportError(st, "(F1024)");
        return nullptr;
    }
    SymbolEntry* entry = AllocSymbolEntry(st);
    if (!entry) {
        SymbolTableOverflow(st);
        return nullptr;
    }
    size_t length = NameLength(name);
    std::memcpy(entry->name, name, length);
    entry->name[length] = '\0';
    entry->value = value;
    entry->definitionLine = definitionLine;
    entry->firstForwardReferenceLine = 0;
    entry->definitionPassLine =
        definitionLine;  // definers of equ and #define symbols set their own
    entry->flags = flags;
    entry->next = nullptr;
    // New entries go to the tail, so a chain keeps the order of insertion, which is also the order
    // ListSymbols prints within a bucket.
    SymbolEntry** link = &st.Symbols.buckets[HashOf(name, length)];
    while (*link)
        link = &(*link)->next;
    *link = entry;
    return entry;
}

// In pass 1 this gives the label its address, and in pass 2 it checks that the address came out
// the same. The scan leaves the name in st.TokenText, which the lookups use.
void DefineLabel(AssemblerRunState& st, const char* text, uint32_t address, int phaseCheck)
{
    const char* end = nullptr;
    if (!ScanIdentifierAt(st, text, &end))
        return;
    SymbolEntry* symbol = FindSymbol(st, st.TokenText);
    if (!symbol)
        symbol = InsertSymbol(st, st.TokenText, 0, 0, SymUndefined);
    if (!symbol)
        return;
    if (!st.SecondPass) {
        if (symbol->flags & SymMultiplyDefined)
            return;
        // An earlier reference may have created the entry. Only SymUndefined is cleared, so its
        // forward-reference mark survives.
        if (symbol->flags & SymUndefined) {
            symbol->flags = (symbol->flags & ~SymUndefined) | SymDefined;
            symbol->value = address;
            symbol->definitionLine = st.PassLineNumber;
            symbol->definitionPassLine = st.PassLineNumber;
        } else if (symbol->flags & SymDefined) {
            // A second definition is only marked here. Pass 2 then reports it at each line that
            // defines the label, the first one included.
            symbol->flags = SymMultiplyDefined;
        }
        return;
    }
    if (symbol->flags & SymMultiplyDefined) {
        ReportError(st, "Multiple definition");
    } else if (phaseCheck && !(symbol->flags & SymPhaseExempt) && symbol->value != address) {
        st.PhaseErrorMark = 1;
        ReportError(st, "Phase error between passes");
    }
}

SymbolEntry* ReferenceSymbol(AssemblerRunState& st, const char* text)
{
    const char* end = nullptr;
    SymbolEntry* symbol = nullptr;
    if (ScanIdentifierAt(st, text, &end)) {
        symbol = FindSymbol(st, st.TokenText);
        if (!symbol)
            symbol = InsertSymbol(st, st.TokenText, 0, 0, SymUndefined);
    }
    // Reached when the text is no identifier or no entry could be made. The scratch entry is reset
    // each time and shared, so its contents last only until the next such call.
    if (!symbol) {
        st.OverflowScratch = SymbolEntry {};
        st.OverflowScratch.flags = SymUndefined | SymForwardReferenced;
        return &st.OverflowScratch;
    }
    if (st.SecondPass) {
        if (symbol->definitionPassLine > st.PassLineNumber)
            st.ForwardReferenceSeen = 1;
        if (symbol->flags == SymUndefined)
            ReportErrorF(st, "%s: '%s'", "Undefined symbol", symbol->name);
    } else if (symbol->flags == SymUndefined) {
        st.ForwardReferenceSeen = 1;
        symbol->firstForwardReferenceLine = st.FileLineNumber;
        symbol->flags |= SymForwardReferenced;
    }
    return symbol;
}

// The entries stay in their chains with their old values. InsertSymbol would still find such a
// name and report it, so a new definition has to update the existing entry.
void ResetPreprocSymbols(AssemblerRunState& st)
{
    for (SymbolEntry* head : st.Symbols.buckets)
        for (SymbolEntry* e = head; e; e = e->next)
            if (e->flags & SymPreprocDefine)
                e->flags = SymPreprocDefine | SymUndefined;
}

void ListSymbols(AssemblerRunState& st)
{
    bool withListing = st.ListingRequested && st.ListingFile.IsOpen();
    bool first = true;
    // "\t%8.8X\t%s" of one entry, after the listing's line end.
    char entry[2 + 1 + 8 + 1 + MaxSymbolName + 1];
    for (SymbolEntry* head : st.Symbols.buckets) {
        for (SymbolEntry* e = head; e; e = e->next) {
            // The heading waits for the first entry, so an empty table prints nothing.
            if (first) {
                if (withListing)
                    WriteListingText(st, "\n--\tSYMBOL TABLE:\n--\tVALUE   \tSYMBOL ");
                else
                    AppendOutputText("\tValue   \tSymbol ");
                first = false;
            }
            // The first two bytes are kept for the line end that only the listing gets. "loop"
            // takes 2 + 1 + 8 + 1 + 4 = 16 bytes there, while the output window gets the text from
            // here on.
            char* text = entry + 2;
            char* out = text;
            *out++ = '\t';
            out = PutHex(out, e->value, 8);
            *out++ = '\t';
            size_t length = strnlen(e->name, MaxSymbolName);
            out = std::copy(e->name, e->name + length, out);
            *out = '\0';
            if (withListing) {
                entry[0] = '\r';
                entry[1] = '\n';
                st.ListingFile.Append(entry, out - entry);
            } else {
                AppendOutputText(text);
            }
        }
    }
}

}  // namespace assembler
