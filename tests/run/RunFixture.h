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
        SetDeviceIrqQuery(nullptr);
        previousHooks_ = simulator::SetSimulatorHooks(&simulator::RunControlHooks());
        ResetSimulatorState(true);
    }

    void TearDown() override
    {
        simulator::SetSimulatorHooks(previousHooks_);
        SetDeviceIrqQuery(nullptr);
        SimulatorFixture::TearDown();
    }

private:
    simulator::SimulatorHooks* previousHooks_ = nullptr;
};
