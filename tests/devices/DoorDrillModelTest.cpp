// The drill's discs and their marks, and the door's lamps, without a window.
#include <gtest/gtest.h>

#include <vector>

#include "FakeDeviceHost.h"
#include "devices/DoorDevice.h"
#include "devices/DrillDevice.h"

namespace panelux {
namespace {

using test::LibraryFixture;

// Asks PatternHas about each position of one turn and keeps those it accepts, in ascending order,
// so a pattern can be compared whole with a written list. Positions outside the turn are never
// asked here; FourPatterns checks 48 and -1 by hand.
std::vector<int> Positions(int pattern)
{
    std::vector<int> positions;
    for (int i = 0; i < DiscPositions; ++i)
        if (PatternHas(pattern, i))
            positions.push_back(i);
    return positions;
}

// Both ends are included: Range(5, 8) gives 5, 6, 7, 8. A last below first gives an empty list.
std::vector<int> Range(int first, int last)
{
    std::vector<int> r;
    for (int i = first; i <= last; ++i)
        r.push_back(i);
    return r;
}

// Appends the parts in the order given without sorting, so they must be listed in ascending order
// to equal what Positions returns.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(DrillDisc, FourPatterns)
{
    std::vector<int> even;
    for (int i = 0; i < 48; i += 2)
        even.push_back(i);
    EXPECT_EQ(Positions(1), Range(0, 47));
    EXPECT_EQ(Positions(2), even);
    // Runs of 3, 4, 5, 6, 7 and 8 marks, each followed by a gap of two. The closing run 45 to 47
    // meets the opening run 0 to 2 across the zero point.
    EXPECT_EQ(Positions(3),
        Join({Range(0, 2), Range(5, 8), Range(11, 15), Range(18, 23), Range(26, 32), Range(35, 42),
            Range(45, 47)}));
    EXPECT_EQ(Positions(4), Join({Range(0, 7), {9, 10, 15, 17, 19, 21, 23, 27, 31, 34, 42, 44}}));
    // A number outside 1 to 4 has no marks at all, rather than falling back on some pattern.
    for (int pattern : {0, 5, -1})
        EXPECT_TRUE(Positions(pattern).empty()) << pattern;
    EXPECT_FALSE(PatternHas(1, 48));
    EXPECT_FALSE(PatternHas(1, -1));
}

TEST(DrillDisc, NewDiscStartsAtItsPatternsRotationAndClearsTheCrash)
{
    LibraryFixture f;
    // The device belongs to the fixture's library, so the reference is good only while f lives.
    // One device serves all the cases below.
    SimDevice& d = *f.library.Find(f.library.OpenSim(Drill, "$3E0D01", 0));
    // The expected rotations fit r % 47 for patterns 1 to 3, so 47 gives 0 and 100 gives 6. For
    // pattern 4 they fit 47 - r % 16, so 15 gives 32 and 16 is back at 47. The largest unsigned r
    // ends in 15 and gives 32, which a signed remainder would miss.
    struct Case {
        int pattern;
        unsigned r;
        int rotation;
    } cases[] = {{1, 0, 0}, {1, 46, 46}, {3, 47, 0}, {2, 100, 6}, {4, 0, 47}, {4, 15, 32},
        {4, 16, 47}, {4, 0xFFFFFFFF, 32}};
    for (const Case& c : cases) {
        // Set again for each case, so that every new disc has a crash and a hole to clear. The
        // drilled flags start at bufferA[4], which makes index 4 + 5 the flag of position 5.
        d.state = DrillCrashed;
        d.bufferA[4 + 5] = 1;
        ASSERT_TRUE(NewDrillDisc(d, c.pattern, c.r));
        EXPECT_EQ(DiscRotation(d), c.rotation) << c.pattern << " " << c.r;
        EXPECT_EQ(d.state, 0u);
        EXPECT_FALSE(PositionDrilled(d, 5));
        // Position 1 tells whether the pattern was really changed: patterns 1, 3 and 4 contain it,
        // the even pattern 2 does not.
        EXPECT_EQ(PositionInPattern(d, 1), c.pattern != 2);
    }
    // No such pattern: the disc stays as it is.
    d.state = DrillCrashed;
    for (int pattern : {0, 5})
        EXPECT_FALSE(NewDrillDisc(d, pattern, 3));
    EXPECT_EQ(d.state, DrillCrashed);
    // The menu items of the four discs run from NewDiscItem to NewDiscItem + 3; the neighbours on
    // either side must be reported as not handled.
    EXPECT_EQ(f.library.Command(d.slot, NewDiscItem - 1), 0);
    EXPECT_EQ(f.library.Command(d.slot, NewDiscItem + 4), 0);
}

TEST(DrillDisc, MarksRunRoundTheRingFromThePlaceUnderTheDrill)
{
    // Twelve places make a quarter turn, running from the left through the bottom. Place 6 lies at
    // 45 degrees, where 74 * 0.707 truncates to 52: 52 left of and 52 below the centre at 348,
    // 170.
    struct Case {
        int place, radius;
        DiscPoint at;
    } cases[] = {
        // The angle's constant is a shade over 2 pi: the ends of the ring
        // fall just short of 74 and truncate a pixel inwards.
        {0, 74, {275, 170}},  // leftmost: under the drill
        {12, 74, {348, 244}},  // lowest
        {24, 74, {421, 170}},
        {36, 74, {348, 97}},
        {6, 74, {296, 222}},
        {0, 82, {267, 170}},
    };
    for (const Case& c : cases) {
        const DiscPoint p = DiscMark(c.place, c.radius);
        EXPECT_EQ(p.x, c.at.x) << c.place;
        EXPECT_EQ(p.y, c.at.y) << c.place;
    }
    LibraryFixture f;
    SimDevice& d = *f.library.Find(f.library.OpenSim(Drill, "$3E0D01", 0));
    // bufferA[0] holds the rotation, the position at place 0. Place 1 is then 47 + 1 = 48, which
    // wraps to 0.
    d.bufferA[0] = 47;
    EXPECT_EQ(PositionAtPlace(d, 0), 47);
    EXPECT_EQ(PositionAtPlace(d, 1), 0);
    d.bufferA[0] = static_cast<uint8_t>(-1);  // a negative rotation counts from 48
    EXPECT_EQ(PositionAtPlace(d, 0), 47);
    EXPECT_EQ(PositionAtPlace(d, 47), 46);
}

TEST(DrillStatus, AtOpeningShowsWhetherTheDiscStandsAtZero)
{
    SimDevice d;  // no library: the start rotation is drawn from 0
    // A device made without the library has no buffer yet, and the rotation and drilled flags live
    // there, so it is sized before the setup.
    d.bufferA.assign(100, 0);
    SetUpDrill(d);
    ASSERT_EQ(DiscRotation(d), 0);
    EXPECT_EQ(d.in[1], DrillUp | DrillAtZero);
}

TEST(DrillPictureChoice, ByState)
{
    SimDevice d;
    // State and status are chosen independently to show which one decides. With state 0, a status
    // of 0 means halfway, but a status of down alone still gives the raised picture.
    struct Case {
        uint32_t state;
        uint8_t status;
        DrillPicture picture;
    } cases[] = {
        {0, DrillUp, DrillPictureUp},
        {0, 0, DrillPictureHalfway},
        {DrillDrilling, 0, DrillPictureDrilling},
        {DrillIsDown, DrillDown, DrillPictureDown},
        {DrillCrashed, DrillDown, DrillPictureCrashed},
        {0, DrillDown, DrillPictureUp},
    };
    for (const Case& c : cases) {
        d.state = c.state;
        d.in[1] = c.status;
        EXPECT_EQ(ChosenDrillPicture(d), c.picture) << c.state << " " << int(c.status);
    }
}

// Nothing here ever paints: the status follows the drill all the same.
TEST(DrillStatus, FollowsTheDrillWithoutAnyPainting)
{
    LibraryFixture f;
    const int h = f.library.OpenSim(Drill, "$3E0D01", 0);
    SimDevice& d = *f.library.Find(h);
    test::FakeView& view = f.ViewOf(h);
    // Position 47 is one step before 0, so the step forwards below has to wrap and raise
    // DrillAtZero.
    d.bufferA[0] = 47;
    const auto status = [&] { return static_cast<uint8_t>(f.library.InputSim(h, 1)); };
    f.library.OutputSim(h, DrillMotor | DrillFeed, 0);
    EXPECT_EQ(view.timers[DrillingTimer], DrillingMs);
    EXPECT_EQ(status(), 0);
    f.library.Timer(h, DrillingTimer);
    EXPECT_EQ(status(), DrillDown);
    EXPECT_TRUE(PositionDrilled(d, 47));
    EXPECT_EQ(ChosenDrillPicture(d), DrillPictureDown);
    // The drill must be raised before the step bit goes up, since stepping with the drill down is
    // a crash.
    f.library.OutputSim(h, DrillMotor, 0);
    EXPECT_EQ(status(), DrillUp);
    f.library.OutputSim(h, DrillMotor | DrillStep | DrillForwards, 0);
    EXPECT_EQ(view.timers[DrillStepTimer], DrillStepMs);
    f.library.Timer(h, DrillStepTimer);
    EXPECT_EQ(status(), DrillUp | DrillAtZero);
    EXPECT_EQ(view.timers.count(DrillStepTimer), 0u);
    EXPECT_EQ(ChosenDrillPicture(d), DrillPictureUp);
}

TEST(DrillLabels, BaseAndBasePlusOneExchangedAtFB)
{
    // Control normally takes the base and status the next address. Only base 0xFB swaps them,
    // giving control 0xFC and status 0xFB; 0xFA shows that the neighbour keeps the normal order.
    struct Case {
        uint32_t base, control, status;
    } cases[] = {{0x3E0D01, 0x3E0D01, 0x3E0D02}, {0xFB, 0xFC, 0xFB}, {0xFA, 0xFA, 0xFB}, {0, 0, 1}};
    for (const Case& c : cases) {
        const DrillLabels l = DrillAddressLabels(c.base);
        EXPECT_EQ(l.control, c.control) << c.base;
        EXPECT_EQ(l.status, c.status) << c.base;
    }
}

TEST(DoorLamps, ShowThePositionBitsLowestLampFirst)
{
    SimDevice d;
    // 0x380 sets position bits 9, 8 and 7, which light lamps 0, 1 and 2: lamp n shows bit 9 - n.
    // The loop also asks for one lamp below and one above the valid range, and both must be dark.
    d.state = 0x380u << DoorPositionShift;
    for (int lamp = -1; lamp <= DoorLampCount; ++lamp)
        EXPECT_EQ(DoorLampLit(d, lamp), lamp >= 0 && lamp < 3) << lamp;
    // Lamps are 8 pixels apart and y grows downwards, so lamp 9 is at 173 - 72 = 101.
    EXPECT_EQ(DoorLampY(0), 173);
    EXPECT_EQ(DoorLampY(9), 101);
}

}  // namespace
}  // namespace panelux
