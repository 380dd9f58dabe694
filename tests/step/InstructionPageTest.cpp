// An executing step keeps the page of its instruction for the next one. When
// the memory map changes between two steps in that page, the second step must
// read the page as the map now serves it.

#include <functional>

#include "simulator/MemoryMap.h"
#include "tests/step/StepFixture.h"

namespace {

class InstructionPageTest : public StepTest { };

struct MapChange {
    const char* name;
    std::function<void()> change;
    uint32_t d1;  // after MOVEQ #9,D1 is placed and stepped
};

TEST_F(InstructionPageTest, AStepAfterTheMapChangedReadsTheMapAsItIsNow)
{
    const MapChange changes[] = {
        {"the banks allocated anew", [] { ASSERT_EQ(InitTargetMemory(), 1); }, 9},
        {"the page served by another bank",
            [] {
                BankRanges ram;
                ram.last[0] = 0x0FFF;
                ram.first[1] = 0x1000;
                ram.last[1] = 0xFFFF;
                SetRamBanks(&ram);
                ASSERT_EQ(InitTargetMemory(), 1);
            },
            9},
        // Reads then read nothing: the word decodes as $0000 (ORI.B #0,D0).
        {"the simulator no longer the IDE's debug target", [] { SetDebugTargetIsSimulator(false); },
            0},
    };
    for (const MapChange& c : changes) {
        SCOPED_TRACE(c.name);
        SetUp();
        Place(0x1000, {0x7005, 0x7207});  // MOVEQ #5,D0; MOVEQ #7,D1
        Execute();
        ASSERT_EQ(Cpu.D[0], 5u);
        c.change();
        Place(0x1002, {0x7209});  // MOVEQ #9,D1
        Execute();
        EXPECT_EQ(Cpu.D[1], c.d1);
        TearDown();
    }
}

}  // namespace
