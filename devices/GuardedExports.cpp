/*
 * Forwards each call to the device library and turns any C++ exception into a plain return value,
 * so none crosses into a C caller. The library is fetched inside the guarded call, which means a
 * failure to create it is caught as well.
 */
#include "devices/GuardedExports.h"

namespace panelux {
namespace {

constexpr int BadHandle = -1;

// The failure value also fixes the return type: passing '\0' makes the result a char, passing 0 an
// int. An exception that got past the catch would end the program, because the function is
// noexcept.
template <class Result, class Call> Result Guarded(Result failure, Call call) noexcept
{
    try {
        return call();
    } catch (...) {
        return failure;
    }
}

}  // namespace

int GuardedExports::QuerySim(int handle) const noexcept
{
    return Guarded(0, [&] { return library().QuerySim(handle); });
}

int GuardedExports::OpenSim(int kind, const char* name, int requiredVersion) const noexcept
{
    return Guarded(BadHandle, [&] { return library().OpenSim(kind, name, requiredVersion); });
}

int GuardedExports::CloseSim(int handle) const noexcept
{
    return Guarded(BadHandle, [&] { return library().CloseSim(handle); });
}

char GuardedExports::InputSim(int handle, unsigned reg) const noexcept
{
    return Guarded('\0', [&] { return library().InputSim(handle, reg); });
}

int GuardedExports::OutputSim(int handle, unsigned value, unsigned reg) const noexcept
{
    return Guarded(BadHandle, [&] { return library().OutputSim(handle, value, reg); });
}

int GuardedExports::IsPluxPendingIrq(int handle) const noexcept
{
    return Guarded(0, [&] { return library().IsPluxPendingIrq(handle); });
}

void GuardedExports::SetOptionSim(int handle, int option) const noexcept
{
    // Guarded needs a value to return, so the call supplies a 0 that is then dropped.
    Guarded(0, [&] {
        library().SetOptionSim(handle, option);
        return 0;
    });
}

int GuardedExports::GetOptionSim(int handle) const noexcept
{
    return Guarded(0, [&] { return library().GetOptionSim(handle); });
}

char GuardedExports::GetDeviceIOType(int handle, int reg) const noexcept
{
    return Guarded('\0', [&] { return library().GetDeviceIOType(handle, reg); });
}

int GuardedExports::QueryIOListSize() const noexcept
{
    // A static member, so asking for the list does not create the library.
    return Guarded(0, [] { return DeviceLibrary::QueryIOListSize(); });
}

int GuardedExports::GetIOList(char* buffer) const noexcept
{
    return Guarded(0, [&] { return DeviceLibrary::GetIOList(buffer); });
}

int GuardedExports::GetIOVersion() const noexcept
{
    return Guarded(0, [] { return DeviceLibrary::GetIOVersion(); });
}

}  // namespace panelux
