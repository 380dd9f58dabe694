/*
 * Holds the installed device access without owning it; setting returns the previous pointer, so a
 * caller can restore it.
 */
#include "simulator/DeviceAccess.h"

namespace simulator {
namespace {

DeviceAccess* installedAccess = nullptr;

}  // namespace

DeviceAccess* SetDeviceAccess(DeviceAccess* access)
{
    DeviceAccess* previous = installedAccess;
    installedAccess = access;
    return previous;
}

DeviceAccess* GetDeviceAccess() { return installedAccess; }

}  // namespace simulator
