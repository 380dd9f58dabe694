/*
 * Reads, writes and describes the CPU registers by number, and halts the run for an instruction
 * that is not supported. Accesses go straight to the live Cpu through one lookup, with SR apart
 * because it is 16 bits wide. An unknown index reads as 0 and is ignored on a write.
 */
#include "simulator/cpu/CpuState.h"

#include "platform/ShellServices.h"
#include "simulator/SimulatorHooks.h"

namespace {

struct RegisterFormat {
    int radix;
    int width;
};

// Indexed by CpuRegister, so the rows must keep that enum's order.
constexpr RegisterFormat RegisterFormats[CpuRegisterCount] = {
    {16, 32}, {16, 32}, {2, 16},  // PC, SP, SR
    {16, 32}, {16, 32}, {16, 32}, {16, 32}, {16, 32}, {16, 32}, {16, 32}, {16, 32},  // D0-D7
    {16, 32}, {16, 32}, {16, 32}, {16, 32}, {16, 32}, {16, 32}, {16, 32}, {16, 32},  // A0-A7
    {16, 32}, {16, 32}, {2, 3}, {2, 3},  // USP, VBR, SFC, DFC
};

bool IsKnownRegister(int index) { return index >= 0 && index < CpuRegisterCount; }

// The 32-bit field of an index other than SR; SP follows the S bit now.
uint32_t* RegisterField(int index)
{
    if (index >= RegisterD0 && index < RegisterD0 + 8)
        return &Cpu.D[index - RegisterD0];
    // Number 18 is Cpu.A[7] whatever the S bit, unlike RegisterSp.
    if (index >= RegisterA0 && index < RegisterA0 + 8)
        return &Cpu.A[index - RegisterA0];
    switch (index) {
    case RegisterPc: return &Cpu.PC;
    case RegisterSp: return CpuIsSupervisor() ? &Cpu.A[7] : &Cpu.USP;
    case RegisterUsp: return &Cpu.USP;
    case RegisterVbr: return &Cpu.VBR;
    case RegisterSfc: return &Cpu.SFC;
    case RegisterDfc: return &Cpu.DFC;
    default: return nullptr;
    }
}

}  // namespace

uint64_t CpuGetRegister(int index)
{
    if (index == RegisterSr)
        return Cpu.SR;
    const uint32_t* field = RegisterField(index);
    return field ? *field : 0;
}

void CpuSetRegister(int index, uint64_t value)
{
    if (index == RegisterSr) {
        // A change of S redirects RegisterSp from the next call on.
        Cpu.SR = uint16_t(value);
        return;
    }
    if (uint32_t* field = RegisterField(index))
        *field = uint32_t(value);
}

int CpuRegisterRadix(int index)
{
    return IsKnownRegister(index) ? RegisterFormats[index].radix : 0;
}
int CpuRegisterWidth(int index)
{
    return IsKnownRegister(index) ? RegisterFormats[index].width : 0;
}

void ReportUnsupportedInstruction(const char* mnemonic)
{
    // Halted first, so the run is already stopped while the box is shown.
    HaltSimulator();
    platform::Seam<platform::ShellServices>::Get().ProgramWarningBox(mnemonic);
}
