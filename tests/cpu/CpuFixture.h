/*
 * Gives each CPU test its own simulator and the means to fill and read target memory. SetUp
 * replaces the simulator before it maps memory and resets the CPU, and a test then changes Cpu,
 * step or memory as it needs. The poke and peek helpers go through the target memory functions, so
 * a refused address fails the test.
 */
#pragma once
// A fresh CPU on the default memory map (RAM $0-$FFFF, ROM $300000-$30FFFF,
// IO $3E0000-$7FFFFF), reset, with recording hooks and a fake device table.

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <ostream>

#include "simulator/Simulator.h"
#include "simulator/cpu/CpuMemory.h"
#include "simulator/cpu/Exceptions.h"
#include "simulator/cpu/StepContext.h"
#include "tests/support/SimulatorFakes.h"

// A failed comparison of two states names the registers.
inline void PrintTo(const CpuState& s, std::ostream* out)
{
    *out << std::hex << "PC " << s.PC << " SR " << s.SR;
    for (int i = 0; i < 8; ++i)
        *out << " D" << i << " " << s.D[i];
    for (int i = 0; i < 8; ++i)
        *out << " A" << i << " " << s.A[i];
    *out << " USP " << s.USP << " SSP " << s.SavedSsp << " VBR " << s.VBR << " SFC " << s.SFC
         << " DFC " << s.DFC << (s.Stopped ? " stopped" : "") << std::dec;
}

// Handler addresses of the vector table that InstallVectors writes at 0.
constexpr uint32_t HandlerOf(int vector) { return 0x4000 + 0x10 * uint32_t(vector); }

class CpuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first: the memory and the reset below belong to the new simulator.
        simulator::TheSimulator() = simulator::Simulator {};
        ASSERT_EQ(InitTargetMemory(), 1);
        CpuReset(false);
        Cpu.PC = 0x1000;
        // One word past PC, as if the opcode word at 0x1000 had already been fetched.
        step.fetchCursor = 0x1002;
    }
    void TearDown() override { simulator::TheSimulator() = simulator::Simulator {}; }

    static void InstallVectors()
    {
        // Fills 64 four-byte entries, 0 to 0xFF; vector 4, at 0x10, points to 0x4040.
        for (int v = 0; v < 64; ++v)
            PokeLong(4 * uint32_t(v), HandlerOf(v));
    }
    static void Poke(uint32_t address, std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t byte : bytes)
            ASSERT_EQ(WriteTargetByte(address++, byte), 0);
    }
    static void PokeWord(uint32_t address, uint16_t value)
    {
        // High byte first, the byte order of the target.
        Poke(address, {uint8_t(value >> 8), uint8_t(value)});
    }
    static void PokeLong(uint32_t address, uint32_t value)
    {
        PokeWord(address, uint16_t(value >> 16));
        PokeWord(address + 2, uint16_t(value));
    }
    static uint32_t PeekLong(uint32_t address)
    {
        uint32_t value = 0;
        // EXPECT_EQ, because ASSERT_EQ cannot be used in a function that returns a value.
        EXPECT_EQ(ReadTargetLong(address, &value), 0);
        return value;
    }
    static uint32_t PeekWord(uint32_t address)
    {
        uint32_t value = 0;
        EXPECT_EQ(ReadTargetWord(address, &value), 0);
        return value;
    }

    RecordingHooks hooks;
    FakeDevices devices;
    StepContext step;
};
