/*
 * Keeps a borrowed pointer to the installed view; null selects the do-nothing one, and the setter
 * returns the previous pointer for restoring.
 */
#include "simulator/SimulatorView.h"

namespace simulator {
namespace {

SimulatorView headlessView;
SimulatorView* installedView = nullptr;

}  // namespace

SimulatorView* SetSimulatorView(SimulatorView* view)
{
    SimulatorView* previous = installedView;
    installedView = view;
    return previous;
}

SimulatorView& View() { return installedView ? *installedView : headlessView; }

}  // namespace simulator
