/*
 * Gives the simulated CPU its big-endian memory accesses. An access first asks for a direct host
 * span over the whole range and, failing that, goes byte by byte through the target memory map.
 * The sized accesses and the instruction fetch build on this and add the exceptions. Two result
 * conventions meet here: the target functions answer 0 for success, the sized ones 1.
 */
#include "simulator/cpu/CpuMemory.h"

#include "simulator/MemoryMap.h"
#include "simulator/cpu/ConditionCodes.h"
#include "simulator/cpu/Exceptions.h"

namespace {

uint32_t ComposeBigEndian(const uint8_t* bytes, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// count bytes through the byte path, most significant first. A declined byte
// keeps the matching byte of *out.
int ReadTargetBytes(uint32_t address, int count, uint32_t* out)
{
    if (const uint8_t* host = DirectReadSpan(address, uint32_t(count))) {
        *out = ComposeBigEndian(host, count);
        return 0;
    }
    // The loop works on a copy seeded from *out, so a failure leaves *out alone. With *out =
    // $AABB, a first byte of $12 and a declined second one give $12BB.
    uint32_t value = *out & MaskOfSize(count);
    for (int i = 0; i < count; ++i) {
        const int shift = 8 * (count - 1 - i);
        uint8_t byte = uint8_t(value >> shift);
        if (ReadTargetByte(address + uint32_t(i), &byte) != 0)
            return 1;
        value = (value & ~(0xFFu << shift)) | (uint32_t(byte) << shift);
    }
    *out = value;
    return 0;
}

int WriteTargetBytes(uint32_t address, int count, uint32_t value)
{
    if (uint8_t* host = DirectWriteSpan(address, uint32_t(count))) {
        for (int i = 0; i < count; ++i)
            host[i] = uint8_t(value >> (8 * (count - 1 - i)));
        return 0;
    }
    // The most significant byte goes first: for count 4 the shifts are 24, 16, 8 and 0.
    for (int i = 0; i < count; ++i) {
        if (WriteTargetByte(address + uint32_t(i), uint8_t(value >> (8 * (count - 1 - i)))) != 0)
            return 1;
    }
    return 0;
}

}  // namespace

int ReadTargetWord(uint32_t address, uint32_t* out) { return ReadTargetBytes(address, 2, out); }
int ReadTargetLong(uint32_t address, uint32_t* out) { return ReadTargetBytes(address, 4, out); }
int WriteTargetWord(uint32_t address, uint32_t value)
{
    return WriteTargetBytes(address, 2, value);
}
int WriteTargetLong(uint32_t address, uint32_t value)
{
    return WriteTargetBytes(address, 4, value);
}

int ReadMemorySized(StepContext& step, uint32_t address, uint32_t* out, int size)
{
    if (size == 1) {
        if (const uint8_t* host = DirectReadSpan(address, 1)) {
            *out = *host;
            return 1;
        }
        // The mapping is checked only after the direct span has failed, and only for bytes; a word
        // or long that fails in the map stops the instruction without an exception.
        if (!IsMappedAddress(address)) {
            CpuException(step, VectorBusError);
            return 0;
        }
        uint8_t byte = uint8_t(*out);  // a declined read leaves the destination's byte
        if (ReadTargetByte(address, &byte) != 0)
            return 0;
        *out = byte;
        return 1;
    }
    if (size != 2 && size != 4)
        return 1;
    // Alignment is tested before any access, so an odd address touches no memory.
    if (address & 1) {
        CpuException(step, VectorAddressError);
        return 0;
    }
    uint32_t value = *out;
    if (ReadTargetBytes(address, size, &value) != 0)
        return 0;
    *out = value;
    return 1;
}

int WriteMemorySized(StepContext& step, uint32_t address, uint32_t value, int size)
{
    if (size == 1) {
        if (uint8_t* host = DirectWriteSpan(address, 1)) {
            *host = uint8_t(value);
            return 1;
        }
        if (!IsMappedAddress(address)) {
            CpuException(step, VectorBusError);
            return 0;
        }
        return WriteTargetByte(address, uint8_t(value)) == 0 ? 1 : 0;
    }
    if (size != 2 && size != 4)
        return 1;
    if (address & 1) {
        CpuException(step, VectorAddressError);
        return 0;
    }
    return WriteTargetBytes(address, size, value) == 0 ? 1 : 0;
}

uint32_t FetchInstructionBytes(StepContext& step, int count)
{
    if (count < 1 || count > 4)
        return 0;
    const uint32_t address = step.fetchCursor;
    uint32_t value = 0;
    if (const uint8_t* host = DirectReadSpan(address, uint32_t(count))) {
        value = ComposeBigEndian(host, count);
    } else {
        // Each byte is checked by itself, since the range can start mapped and run into an
        // unmapped address. A declined byte reads as 0 here.
        for (int i = 0; i < count; ++i) {
            if (!IsMappedAddress(address + uint32_t(i))) {
                CpuException(step, VectorBusError);
                return 0;
            }
            uint8_t byte = 0;
            if (ReadTargetByte(address + uint32_t(i), &byte) != 0)
                return 0;
            value = (value << 8) | byte;
        }
    }
    // Only a complete fetch gets here. A returned 0 may be real data or a failure; the value alone
    // does not tell them apart.
    step.fetchCursor = address + uint32_t(count);
    return value;
}

uint32_t FetchInstructionSigned(StepContext& step, int count)
{
    const uint32_t value = FetchInstructionBytes(step, count);
    // A count of 2 turns $FFFE into $FFFFFFFE; counts 3 and 4 come back as fetched.
    return count == 1 || count == 2 ? SignExtend(value, count) : value;
}
