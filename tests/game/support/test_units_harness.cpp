// The harness itself: the fixture world's road and the battle's state are up, steps log nothing
// while nothing happens, and changes made between steps reach the log.
#include "unitsharness.h"

#include "game/world.h"
#include "motion/path.h"

namespace
{
    using namespace unitstest;

    class UnitsHarnessTest : public UnitsTest
    {
    };

    TEST_F(UnitsHarnessTest, FixtureBattleRunsAndLogsMoneyAndLives)
    {
        sFixture fixture;
        fixture.paths = "<path id=\"3\" base_index=\"0\">" + roadPoints({{-40, 300}, {300, 300}, {600, 300}, {900, 300}}) + "</path>";
        start(fixture);
        ASSERT_EQ(getRunningMission(), &game());
        ASSERT_NE(world().findPath(3), nullptr);
        EXPECT_GT(world().findPath(3)->getPointsCount(), 3u);
        step(10);
        EXPECT_TRUE(log().empty());
        state().setLives(19);
        state().setGameMoney(130);
        step();
        EXPECT_EQ(log(), (std::vector<std::string>{"money 130", "lives 19"}));
    }
}
