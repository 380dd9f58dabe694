#pragma once
// The simulated MC68000's programmer-visible state and the numbered register
// interface that the simulator window uses.

#include <cstdint>

// Status register bits; the low byte is the CCR.
constexpr uint16_t SrCarry = 0x0001;
constexpr uint16_t SrOverflow = 0x0002;
constexpr uint16_t SrZero = 0x0004;
constexpr uint16_t SrNegative = 0x0008;
constexpr uint16_t SrExtend = 0x0010;
constexpr uint16_t SrInterruptMask = 0x0700;
constexpr int SrInterruptShift = 8;
constexpr uint16_t SrSupervisor = 0x2000;
constexpr uint16_t SrTrace = 0x8000;

// A7 is the one live stack pointer in both states; USP and SavedSsp are slots
// exchanged with it only at exception entry, MOVE to SR, MOVE USP and reset.
struct CpuState {
    uint32_t D[8] = {};
    uint32_t A[8] = {};
    uint32_t PC = 0;  // address of the instruction about to run
    uint16_t SR = 0;
    uint32_t USP = 0;  // user stack pointer slot
    uint32_t SavedSsp = 0;  // saved supervisor stack pointer slot
    uint32_t VBR = 0;
    uint32_t SFC = 0;  // 3 bits significant
    uint32_t DFC = 0;
    bool Stopped = false;  // set by STOP, cleared by a taken interrupt or reset

    bool operator==(const CpuState&) const = default;
};

// The simulator's CPU, owned by its Simulator (simulator/Simulator.h).
extern CpuState& Cpu;

inline bool CpuIsSupervisor() { return (Cpu.SR & SrSupervisor) != 0; }
inline int CpuInterruptMask() { return (Cpu.SR & SrInterruptMask) >> SrInterruptShift; }

// Register numbering shared with the register edits (id 1024 + index) and views.
enum CpuRegister : int {
    RegisterPc = 0,
    RegisterSp = 1,  // A7 while S is set, the USP slot while S is clear
    RegisterSr = 2,
    RegisterD0 = 3,  // D0..D7 are 3..10
    RegisterA0 = 11,  // A0..A7 are 11..18
    RegisterA7 = 18,
    RegisterUsp = 19,
    RegisterVbr = 20,
    RegisterSfc = 21,
    RegisterDfc = 22,
    CpuRegisterCount = 23
};

// Inline: run control reads it before every instruction.
inline uint32_t CpuGetPc() { return Cpu.PC; }
// The register zero-extended; 0 for an unknown index.
uint64_t CpuGetRegister(int index);
// Stores the low 32 bits (16 for SR); exchanges nothing between A7 and the slots.
void CpuSetRegister(int index, uint64_t value);
// 16 or 2, or 0 when no register has the index.
int CpuRegisterRadix(int index);
// 32, 16 or 3.
int CpuRegisterWidth(int index);

// Halts the simulation and shows the mnemonic in a warning box; the
// instruction has no further effect.
void ReportUnsupportedInstruction(const char* mnemonic);
