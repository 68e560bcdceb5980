// One wave of every default enemy kind ("game/units.xml" of the default content) on a fixture
// road: left alone it walks to the base and costs a life a unit; under scripted damage it dies
// with its rewards, remains and troops; the same seed gives the same log twice.
#include "unitsharness.h"

#include "game/dissolvingmanager.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"

#include "common/gamestate.h"

#include "random.h"
#include "testsupport.h"

#include <algorithm>
#include <set>

namespace
{
    using namespace unitstest;

    class DefaultWaveTest : public UnitsTest
    {
    protected:
        void SetUp() override
        {
            UnitsTest::SetUp();
            sFixture fixture;
            fixture.unitsFile = qmtest::readFile(qmtest::sourcePath("../data/game/units.xml"));
            fixture.dissolvings = qmtest::readFile(qmtest::sourcePath("../data/game/dissolvings.xml"));
            fixture.paths = "<path id=\"0\" base_index=\"0\">" + roadPoints({{-40, 300}, {100, 300}, {200, 320}, {300, 320}}) + "</path>";
            fixture.effects = {"parts_vehicle", "parts_soldier", "parts_soldier_additional", "parts_fighter", "unit_exhaust"};
            start(fixture);
        }

        // Spawns one unit of every kind the default file holds, in id order.
        std::vector<int> spawnWave()
        {
            std::set<int> ids;
            for (const auto& entry : getUnitIdsByName())
                ids.insert(entry.second);
            for (int id : ids)
                EXPECT_NE(enemies().spawnUnit(id, 0xFFFFFFFF, 0, 0), nullptr) << id;
            return {ids.begin(), ids.end()};
        }

        // Hits every listed unit every tenth frame until the field is empty; the log of the run.
        std::vector<std::string> playUnderFire()
        {
            Engine::srand15(kSeed);
            state().setGameMoney(100);
            collect();
            clearLog();
            spawnWave();
            for (int frame = 0; frame < 1200 && !enemies().getEnemies().empty(); ++frame)
            {
                if (frame % 10 == 0)
                    for (cEnemyBase* unit : enemies().getEnemies())
                        unit->takeDamage(40, Engine::cVector2(0, 0), kDamageDirect, nullptr);
                step();
            }
            EXPECT_TRUE(enemies().getEnemies().empty());
            return log();
        }
    };

    TEST_F(DefaultWaveTest, LeftAloneEveryKindWalksToTheBaseAndCostsALife)
    {
        const std::vector<int> ids = spawnWave();
        ASSERT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}))
            << "infantry, motorcycle, two tanks, self-propelled gun, truck, fighter, bomber, the deer cart, Santa's sleigh and its hauler";
        ASSERT_TRUE(stepUntil([&] { return enemies().getEnemies().empty(); }, 60 * 60));
        EXPECT_EQ(state().getLives(), 20 - 11);
        EXPECT_EQ(logOf("sound lost_life").size(), 11u);
        EXPECT_EQ(logOf("effect box_hit").size(), 11u);
        EXPECT_TRUE(logOf("text").empty());
        EXPECT_FALSE(remains().getMarks().empty()) << "vehicles leave tracks";
    }

    TEST_F(DefaultWaveTest, UnderFireEveryKindDiesWithRewardsRemainsAndTroopsTheSameWayEachTime)
    {
        const std::vector<std::string> first = playUnderFire();
        EXPECT_EQ(state().getLives(), 20) << "nothing reached the base";
        // Eleven units and the truck's four soldiers, each paid and shown; both aircraft fall.
        EXPECT_EQ(logOf("text").size(), 15u);
        EXPECT_GT(state().getGameMoney(), 100);
        EXPECT_EQ(state().getKilledEnemies(), 15);
        EXPECT_EQ(logOf("effect exploding_planes").size(), 2u);
        EXPECT_EQ(logOf("sound explode_unit_truck_bonus").size(), 1u);
        EXPECT_GE(remains().getMarks().size(), 10u) << "a wreck for every ground unit";

        remains().clear();
        const std::vector<std::string> second = playUnderFire();
        EXPECT_EQ(second, first);
    }
}
