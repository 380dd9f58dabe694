#include "assembler/SymbolTable.h"

#include "assembler/AssemblerState.h"
#include "assembler/Diagnostics.h"
#include "assembler/Lexer.h"
#include "platform/ShellServices.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <new>

namespace assembler {
namespace {

// A name ends at its first byte that is 0x20 or below or 0x80 and above.
struct NameKey {
    size_t length;
    uint32_t hash;  // of the index, over the name's bytes in little-endian words of eight
};

uint64_t MixWord(uint64_t hash, uint64_t word) { return (hash ^ word) * 0x100000001B3ull; }

uint32_t FinishHash(uint64_t hash, size_t length)
{
    hash = MixWord(hash, length);
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9ull;
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

// A name in a field as long as the longest, which can be read in whole
// words: the scanner's name lies in one (TokenText), any other is copied into one.
using NameField = char[MaxSymbolName + 1];

// The field's word i, its first byte the low one.
uint64_t WordAt(const NameField& name, size_t i)
{
    uint64_t word;
    std::memcpy(&word, name + 8 * i, 8);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

inline NameKey KeyOfField(const NameField& name)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    constexpr size_t Words = sizeof(NameField) / 8;
    for (size_t i = 0; i < Words; ++i) {
        uint64_t word = WordAt(name, i);
        // Bytes at or below 0x20 or of 0x80 and above; the field's last byte
        // lies beyond the longest name.
        uint64_t ends = BlankBytes(word);
        if (i == Words - 1)
            ends |= uint64_t {0x80} << 56;
        if (ends) {
            const size_t used = static_cast<size_t>(std::countr_zero(ends)) / 8;
            if (used)
                hash = MixWord(hash, LowBytes(word, static_cast<int>(used)));
            return {8 * i + used, FinishHash(hash, 8 * i + used)};
        }
        hash = MixWord(hash, word);
    }
    return {0, 0};  // not reached: the last word always ends the name
}

// The name at text as a field: the scanner's own, else copied into copy.
const NameField& FieldOf(const AssemblerRunState& st, const char* text, NameField& copy)
{
    if (text == st.TokenText)
        return st.TokenText;
    size_t n = 0;
    for (; n < static_cast<size_t>(MaxSymbolName) && static_cast<signed char>(text[n]) > 32; ++n)
        copy[n] = text[n];
    std::memset(copy + n, 0, sizeof(NameField) - n);
    return copy;
}

// The chain of a name: the sum of its bytes, which fixes the listing's order.
unsigned ChainOf(const char* name, size_t length)
{
    unsigned sum = 0;
    for (size_t i = 0; i < length; ++i)
        sum += static_cast<unsigned char>(name[i]);
    return sum % SymbolBuckets;
}

bool SameField(const SymbolEntry& entry, const NameField& name, const NameKey& key)
{
    if (entry.nameLength != key.length)
        return false;
    size_t i = 0;
    for (; 8 * (i + 1) <= key.length; ++i)
        if (WordAt(entry.name, i) != WordAt(name, i))
            return false;
    const int rest = static_cast<int>(key.length - 8 * i);
    return rest == 0 || LowBytes(WordAt(entry.name, i) ^ WordAt(name, i), rest) == 0;
}

constexpr size_t FirstIndexSize = 1024;

inline SymbolEntry* Lookup(const SymbolTable& table, const NameField& name, const NameKey& key)
{
    if (table.index.empty())
        return nullptr;
    const size_t mask = table.index.size() - 1;
    for (size_t i = key.hash & mask;; i = (i + 1) & mask) {
        const SymbolSlot& slot = table.index[i];
        if (!slot.entry)
            return nullptr;
        if (slot.hash != key.hash)
            continue;
        if (SameField(*slot.entry, name, key))
            return slot.entry;
    }
}

void PutInIndex(std::vector<SymbolSlot>& index, SymbolEntry* entry)
{
    const size_t mask = index.size() - 1;
    size_t i = entry->nameHash & mask;
    while (index[i].entry)
        i = (i + 1) & mask;
    index[i] = {entry->nameHash, entry};
}

// Keeps the index at most half full, so a search ends soon at an empty slot.
void AddToIndex(SymbolTable& table, SymbolEntry* entry)
{
    if (2 * (table.indexed + 1) > table.index.size()) {
        std::vector<SymbolSlot> larger(
            std::max(FirstIndexSize, 2 * table.index.size()), SymbolSlot {});
        for (const SymbolSlot& slot : table.index)
            if (slot.entry)
                PutInIndex(larger, slot.entry);
        table.index.swap(larger);
    }
    PutInIndex(table.index, entry);
    ++table.indexed;
}

void ClearSymbolTable(SymbolTable& table)
{
    for (int i = 0; i < SymbolBuckets; ++i)
        table.buckets[i] = table.tails[i] = nullptr;
    table.blocks.clear();
    table.usedInBlock = 0;
    table.index.assign(FirstIndexSize, SymbolSlot {});
    table.indexed = 0;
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
    ClearSymbolTable(st.Symbols);
    st.Symbols.blocks.emplace_back(new SymbolEntry[SymbolBlockSize]());
}

void FreeSymbolTable(AssemblerRunState& st)
{
    ClearSymbolTable(st.Symbols);
    st.Symbols.index.clear();
    st.Symbols.index.shrink_to_fit();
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
    NameField copy;
    const NameField& field = FieldOf(st, name, copy);
    return Lookup(st.Symbols, field, KeyOfField(field));
}

namespace {

// A name known to be absent, with its key.
SymbolEntry* InsertNew(AssemblerRunState& st, const char* name, const NameKey& key, uint32_t value,
    int definitionLine, uint32_t flags)
{
    if (st.FatalError)
        return nullptr;
    SymbolEntry* entry = AllocSymbolEntry(st);
    if (!entry) {
        SymbolTableOverflow(st);
        return nullptr;
    }
    std::memcpy(entry->name, name, key.length);
    entry->name[key.length] = '\0';
    entry->nameLength = static_cast<uint8_t>(key.length);
    entry->nameHash = key.hash;
    entry->value = value;
    entry->definitionLine = definitionLine;
    entry->firstForwardReferenceLine = 0;
    entry->definitionPassLine =
        definitionLine;  // definers of equ and #define symbols set their own
    entry->flags = flags;
    entry->next = nullptr;
    // Appended to its chain, which keeps the order its names were first met.
    const unsigned chain = ChainOf(name, key.length);
    SymbolTable& table = st.Symbols;
    if (table.tails[chain])
        table.tails[chain]->next = entry;
    else
        table.buckets[chain] = entry;
    table.tails[chain] = entry;
    AddToIndex(table, entry);
    return entry;
}

// The scanner's name, entered as undefined when it is new; null on the fatal overflow.
SymbolEntry* FindOrEnterScanned(AssemblerRunState& st)
{
    const NameKey key = KeyOfField(st.TokenText);
    if (SymbolEntry* symbol = Lookup(st.Symbols, st.TokenText, key))
        return symbol;
    return InsertNew(st, st.TokenText, key, 0, 0, SymUndefined);
}

}  // namespace

SymbolEntry* InsertSymbol(
    AssemblerRunState& st, const char* name, uint32_t value, int definitionLine, uint32_t flags)
{
    if (st.FatalError)
        return nullptr;
    NameField copy;
    const NameField& field = FieldOf(st, name, copy);
    const NameKey key = KeyOfField(field);
    if (Lookup(st.Symbols, field, key)) {
        ReportError(st, "(F1024)");
        return nullptr;
    }
    return InsertNew(st, field, key, value, definitionLine, flags);
}

void DefineLabel(AssemblerRunState& st, const char* text, uint32_t address, int phaseCheck)
{
    const char* end = nullptr;
    if (ScanIdentifierAt(st, text, &end))
        DefineScannedLabel(st, address, phaseCheck);
}

void DefineScannedLabel(AssemblerRunState& st, uint32_t address, int phaseCheck)
{
    SymbolEntry* symbol = FindOrEnterScanned(st);
    if (!symbol)
        return;
    if (!st.SecondPass) {
        if (symbol->flags & SymMultiplyDefined)
            return;
        if (symbol->flags & SymUndefined) {
            symbol->flags = (symbol->flags & ~SymUndefined) | SymDefined;
            symbol->value = address;
            symbol->definitionLine = st.PassLineNumber;
            symbol->definitionPassLine = st.PassLineNumber;
        } else if (symbol->flags & SymDefined) {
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
    if (!ScanIdentifierAt(st, text, &end))
        st.TokenText[0] = '\0';
    return ReferenceScannedSymbol(st);
}

SymbolEntry* ReferenceScannedSymbol(AssemblerRunState& st)
{
    SymbolEntry* symbol = st.TokenText[0] ? FindOrEnterScanned(st) : nullptr;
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
