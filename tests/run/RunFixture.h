#pragma once
// SimulatorFixture with run control answering the core's call-outs, after the
// reset that the window's creation does.

#include "SimulatorFixture.h"
#include "simulator/RunControl.h"
#include "simulator/SimulatorHooks.h"

class RunFixture : public SimulatorFixture {
protected:
    void SetUp() override
    {
        SimulatorFixture::SetUp();
        ResetSimulatorState(true);
    }

private:
    platform::ScopedInstall<simulator::SimulatorHooks> installHooks_ {simulator::RunControlHooks()};
};
