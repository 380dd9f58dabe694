#include "assembler/SRecordWriter.h"

#include "assembler/AssemblerState.h"
#include "assembler/Diagnostics.h"

#include <cstdio>

namespace assembler {
namespace {

void AddListingByte(AssemblerRunState& st, uint8_t byte)
{
    if (st.ListingCodeCount < ListingCodeSize)
        st.ListingCode[st.ListingCodeCount++] = byte;
}

}  // namespace

void StartSRecord(AssemblerRunState& st, int kind, uint32_t address)
{
    SRecordBuilder& r = st.SRecord;
    int width = address < 0x10000u ? 2 : address < 0x1000000u ? 3 : 4;
    if (kind == SRecordTermination)
        r.kind = width == 2 ? 9 : width == 3 ? 8 : 7;
    else
        r.kind = width - 1;
    r.addressBytes = width;
    for (int i = 0; i < width; ++i)
        r.bytes[i] = static_cast<uint8_t>(address >> (8 * (width - 1 - i)));
    r.count = width;
}

void WriteSRecord(AssemblerRunState& st)
{
    const SRecordBuilder& r = st.SRecord;
    static const char hex[] = "0123456789ABCDEF";
    char line[2 + 2 + 64 + 2 + 3];
    int n = 0;
    auto put = [&](unsigned byte) {
        line[n++] = hex[(byte >> 4) & 0xF];
        line[n++] = hex[byte & 0xF];
    };
    line[n++] = 'S';
    line[n++] = static_cast<char>('0' + r.kind);
    unsigned sum = static_cast<unsigned>(r.count + 1);
    put(sum);
    for (int i = 0; i < r.count; ++i) {
        put(r.bytes[i]);
        sum += r.bytes[i];
    }
    put(~sum & 0xFFu);
    line[n++] = '\r';  // written in the design's text mode
    line[n++] = '\n';
    line[n] = '\0';
    std::FILE* f = st.SRecordFile.get();
    if (f && std::fputs(line, f) == EOF)
        st.SRecordWriteFailed = 1;
}

void FlushSRecord(AssemblerRunState& st)
{
    if (!st.SecondPass)
        return;
    SRecordBuilder& r = st.SRecord;
    bool isData = r.kind >= 1 && r.kind <= 3;
    if (isData && r.count == r.addressBytes)
        return;
    WriteSRecord(st);
    r.count = r.addressBytes;  // written: nothing left to write twice
}

void AppendSRecordByte(AssemblerRunState& st, uint8_t byte)
{
    if (st.SRecord.count >= 32) {
        FlushSRecord(st);
        StartSRecord(st, SRecordData, st.LocationCounter);
    }
    st.SRecord.bytes[st.SRecord.count++] = byte;
    ++st.LocationCounter;
}

void EmitByte(AssemblerRunState& st, uint8_t byte)
{
    if (!st.SecondPass) {
        ++st.LocationCounter;
        return;
    }
    AppendSRecordByte(st, byte);
    st.ByteListing = 1;
    AddListingByte(st, byte);
}

void EmitWord(AssemblerRunState& st, uint16_t word)
{
    if (st.LocationCounter & 1) {
        ReportError(st, "(F1011) Bad Alignment, can't continue");
        return;
    }
    if (!st.SecondPass) {
        st.LocationCounter += 2;
        return;
    }
    uint8_t high = static_cast<uint8_t>(word >> 8);
    uint8_t low = static_cast<uint8_t>(word);
    AddListingByte(st, high);
    AddListingByte(st, low);
    AppendSRecordByte(st, high);
    AppendSRecordByte(st, low);
}

void EmitLong(AssemblerRunState& st, uint32_t value)
{
    EmitWord(st, static_cast<uint16_t>(value >> 16));
    EmitWord(st, static_cast<uint16_t>(value));
}

}  // namespace assembler
