#include "simulator/SimulatorState.h"

SimulatorWindowState SimulatorState;
