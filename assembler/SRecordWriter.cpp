/*
 * Turns emitted code into S-records: the Emit functions move the LocationCounter alike in both
 * passes, and in pass 2 also collect bytes for the listing and in st.SRecord. That record holds
 * its address followed by data, at most 32 bytes together, and must be started before bytes are
 * appended.
 */
#include "assembler/SRecordWriter.h"

#include "assembler/AssemblerState.h"
#include "assembler/Diagnostics.h"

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
    // Address 0x12345 takes 3 bytes (01 23 45), so its data record is S2 and its termination
    // record S8. Count includes the address, which leaves 29 bytes for data here.
    int width = address < 0x10000u ? 2 : address < 0x1000000u ? 3 : 4;
    if (kind == SRecordTermination)
        r.Kind = width == 2 ? 9 : width == 3 ? 8 : 7;
    else
        r.Kind = width - 1;
    r.AddressBytes = width;
    for (int i = 0; i < width; ++i)
        r.Bytes[i] = static_cast<uint8_t>(address >> (8 * (width - 1 - i)));
    r.Count = width;
}

void WriteSRecord(AssemblerRunState& st)
{
    if (!st.SRecordFile.IsOpen())
        return;
    // Formatted in place in the file's buffer.
    const SRecordBuilder& r = st.SRecord;
    const int count = r.Count;  // read once: the characters written could alias it
    char* out = st.SRecordFile.Reserve(2 + 2 + 64 + 2 + 2);
    *out++ = 'S';
    *out++ = static_cast<char>('0' + r.Kind);
    // The count byte covers the checksum too. An S9 record for address 0 has the bytes 03 00 00
    // with the sum 3, whose inverted low byte is FC: S9030000FC.
    unsigned sum = static_cast<unsigned>(count + 1);
    out = PutHexByte(out, sum);
    for (int i = 0; i < count; ++i) {
        const uint8_t byte = r.Bytes[i];
        out = PutHexByte(out, byte);
        sum += byte;
    }
    out = PutHexByte(out, ~sum);
    *out++ = '\r';  // written in the design's text mode
    *out++ = '\n';
    st.SRecordFile.Commit(out);
}

void FlushSRecord(AssemblerRunState& st)
{
    if (!st.SecondPass)
        return;
    SRecordBuilder& r = st.SRecord;
    bool isData = r.Kind >= 1 && r.Kind <= 3;
    // A data record without data is dropped, whereas a termination record consists of its address
    // alone and must be written.
    if (isData && r.Count == r.AddressBytes)
        return;
    WriteSRecord(st);
    r.Count = r.AddressBytes;  // written: nothing left to write twice
}

void AppendSRecordByte(AssemblerRunState& st, uint8_t byte)
{
    if (st.SRecord.Count >= 32) {
        FlushSRecord(st);
        // The new record takes the address of this byte, so the LocationCounter moves only
        // afterwards: after 30 bytes from 0x1000 it starts at 0x101E.
        StartSRecord(st, SRecordData, st.LocationCounter);
    }
    st.SRecord.Bytes[st.SRecord.Count++] = byte;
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

void EmitWordInFull(AssemblerRunState& st, uint16_t word)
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
    if (st.ListingCodeCount + 2 <= ListingCodeSize) {
        st.ListingCode[st.ListingCodeCount++] = high;
        st.ListingCode[st.ListingCodeCount++] = low;
    } else {
        AddListingByte(st, high);
        AddListingByte(st, low);
    }
    SRecordBuilder& r = st.SRecord;
    if (r.Count + 2 <= 32) {  // both fit the record: no flush between them
        r.Bytes[r.Count++] = high;
        r.Bytes[r.Count++] = low;
        st.LocationCounter += 2;
        return;
    }
    // After a 3-byte address Count can stand at 31: the high byte then fills the record and the
    // low byte opens the next. Each call advances the LocationCounter itself.
    AppendSRecordByte(st, high);
    AppendSRecordByte(st, low);
}

void EmitLong(AssemblerRunState& st, uint32_t value)
{
    EmitWord(st, static_cast<uint16_t>(value >> 16));
    EmitWord(st, static_cast<uint16_t>(value));
}

}  // namespace assembler
