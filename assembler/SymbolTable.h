#pragma once
// The symbol table: labels, equ and #define symbols, and names only referenced.
// A hash of 256 chains over entries handed out from blocks of 200; the chains
// keep the order the symbol listing shows, and an index beside them finds a
// name in constant time.

#include <cstdint>
#include <memory>
#include <vector>

namespace assembler {

struct AssemblerRunState;

enum SymbolFlags : uint32_t {
    SymDefined = 0x1,
    SymMultiplyDefined = 0x2,
    SymUndefined = 0x20,
    SymPhaseExempt = 0x40,
    SymPreprocDefine = 0x400,
    SymForwardReferenced = 0x2000,
    // An equ whose value used a symbol not yet defined in pass 1: every use
    // counts as a forward reference in both passes, so both size it alike.
    SymValueForward = 0x4000,
};

// Longest name kept; longer identifiers are cut here wherever they are met,
// so a definition and its references still match.
constexpr int MaxSymbolName = 127;
constexpr int SymbolBuckets = 256;
constexpr int SymbolBlockSize = 200;
constexpr int MaxSymbolBlocks = 200;

struct SymbolEntry {
    char name[MaxSymbolName + 1];
    int definitionLine;
    uint32_t value;
    int firstForwardReferenceLine;
    uint32_t flags;
    SymbolEntry* next;
    // PassLineNumber of the defining line. An equ or #define symbol's
    // definitionLine counts within its own file, so whether a use comes before
    // the definition, or a definition is another line's, is judged by this.
    int definitionPassLine;
    uint32_t nameHash;  // of the index
    uint8_t nameLength;
};

// One slot of the index: a name's hash and its entry, or an empty slot.
struct SymbolSlot {
    uint32_t hash;
    SymbolEntry* entry;
};

struct SymbolTable {
    SymbolEntry* buckets[SymbolBuckets] = {};
    SymbolEntry* tails[SymbolBuckets] = {};  // where a new entry of each chain goes
    std::vector<std::unique_ptr<SymbolEntry[]>> blocks;
    int usedInBlock = 0;  // entries handed out from the last block
    // Open addressing over every entry, at most half full; its size a power of two.
    std::vector<SymbolSlot> index;
    size_t indexed = 0;
};

void InitSymbolTable(AssemblerRunState& st);
void FreeSymbolTable(AssemblerRunState& st);
SymbolEntry* AllocSymbolEntry(AssemblerRunState& st);
// Null when the name is present ("(F1024)") or on the fatal overflow.
SymbolEntry* InsertSymbol(
    AssemblerRunState& st, const char* name, uint32_t value, int definitionLine, uint32_t flags);
SymbolEntry* FindSymbol(AssemblerRunState& st, const char* name);
void DefineLabel(AssemblerRunState& st, const char* text, uint32_t address, int phaseCheck);
// The same for the label the scanner has just put into TokenText.
void DefineScannedLabel(AssemblerRunState& st, uint32_t address, int phaseCheck);
// Never null: after the fatal overflow it answers a scratch entry that counts as undefined.
SymbolEntry* ReferenceSymbol(AssemblerRunState& st, const char* text);
// The same for the identifier the scanner has just put into TokenText.
SymbolEntry* ReferenceScannedSymbol(AssemblerRunState& st);
void ResetPreprocSymbols(AssemblerRunState& st);
void ListSymbols(AssemblerRunState& st);

}  // namespace assembler
