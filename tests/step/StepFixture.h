#pragma once
// A fresh CPU on the default memory map (see tests/cpu/CpuFixture.h) with
// helpers to place instruction words and run or disassemble one step.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "simulator/cpu/InstructionStep.h"
#include "tests/cpu/CpuFixture.h"

class StepTest : public CpuTest {
protected:
    // Places the words at address.
    static void Place(uint32_t address, const std::vector<uint16_t>& words)
    {
        for (uint16_t word : words) {
            PokeWord(address, word);
            address += 2;
        }
    }

    struct Decoded {
        std::string text;
        uint32_t length;
    };
    static Decoded Disassemble(uint32_t address)
    {
        char text[128];
        const uint32_t length = DisassembleInstruction(address, text, sizeof text);
        return {text, length};
    }

    struct Executed {
        uint32_t length;
        uint32_t flowChanged;
    };
    // Executes one instruction at Cpu.PC.
    static Executed Execute()
    {
        uint32_t flowChanged = 99;
        const uint32_t length = CpuStep(Cpu.PC, 1, 0, &flowChanged);
        return {length, flowChanged};
    }
    // Places the words at Cpu.PC and executes them.
    static Executed Run(std::initializer_list<uint16_t> words)
    {
        Place(Cpu.PC, words);
        return Execute();
    }
};
