// The default enemy units (the units file the default worlds name) on the headless harness: one
// of every kind walks the fixture road to the base and costs a life; under scripted damage every
// kind dies with its reward and death effects, and the truck lets its soldiers out of the wreck.
#include "unitsharness.h"

#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/enemies/troopcarrier.h"

#include "testsupport.h"

#include <algorithm>
#include <set>

namespace
{
    using namespace unitstest;

    const std::string kRoad = "<path id=\"0\" base_index=\"0\">" + roadPoints({{-40, 300}, {200, 300}, {500, 300}, {960, 300}}) + "</path>";
    // Internal ids of the default kinds: infantry, motorcycle, light and heavy tank, truck, fighter.
    const int kDefaultIds[] = {0, 1, 2, 3, 5, 6};

    class DefaultUnitsTest : public UnitsTest
    {
    protected:
        void startDefaultUnits()
        {
            const std::string file = qmtest::readFile(qmtest::sourcePath("../data/game/units.xml"));
            const size_t open = file.find("<units>");
            const size_t close = file.find("</units>");
            ASSERT_TRUE(open != std::string::npos && close != std::string::npos && open < close);
            sFixture fixture;
            fixture.units = file.substr(open + 7, close - open - 7);
            fixture.paths = kRoad;
            fixture.lives = 50;
            fixture.effects = {"parts_soldier", "parts_soldier_additional", "parts_vehicle", "parts_fighter", "unit_exhaust"};
            start(fixture);
        }

        void spawnOneOfEach()
        {
            for (int id : kDefaultIds)
                ASSERT_NE(enemies().spawnUnit(id, 0xFFFFFFFF, 0, 0.0f), nullptr) << id;
        }

        bool logHas(const std::string& line) const { return std::find(log().begin(), log().end(), line) != log().end(); }
    };

    TEST_F(DefaultUnitsTest, LeftAloneEveryKindReachesTheBaseAndCostsALife)
    {
        startDefaultUnits();
        spawnOneOfEach();
        ASSERT_TRUE(stepUntil([&] { return enemies().getEnemies().empty(); }, 60 * 120));
        EXPECT_EQ(state().getLives(), 50 - 6);
        EXPECT_EQ(logOf("sound lost_life").size(), 6u);
    }

    TEST_F(DefaultUnitsTest, UnderFireEveryKindDiesWithItsRewardAndTheTruckLetsItsSoldiersOut)
    {
        startDefaultUnits();
        spawnOneOfEach();
        step(30);
        unsigned rewards = 0;
        std::set<int> killedTypes;
        const int moneyBefore = state().getGameMoney();
        // Every living unit takes its whole health each frame; the soldiers out of the wreck too.
        ASSERT_TRUE(stepUntil(
            [&] {
                for (cEnemyBase* unit : enemies().getEnemies())
                {
                    if (!unit->isAlive())
                        continue;
                    rewards += unit->getMoney();
                    killedTypes.insert(unit->getType());
                    unit->takeDamage(unit->getHealth(), Engine::cVector2(0, 0), kDamageDirect, nullptr);
                }
                collect();
                return enemies().getEnemies().empty();
            },
            60 * 30));
        EXPECT_EQ(killedTypes, (std::set<int>{0, 1, 2, 3, 5, 6}));
        // Each soldier's death shows its additional parts: the wave's soldier and the truck's four.
        EXPECT_EQ(logOf("effect parts_soldier_additional").size(), 1u + 4u);
        EXPECT_EQ(state().getGameMoney(), moneyBefore + static_cast<int>(rewards));
        EXPECT_EQ(state().getLives(), 50);
        for (const char* effect : {"effect parts_soldier", "effect parts_soldier_additional", "effect parts_vehicle", "effect parts_fighter",
                                   "effect exploding_soldier", "effect exploding_technics", "effect exploding_planes"})
            EXPECT_TRUE(logHas(effect)) << effect;
        for (const char* sound : {"sound explode_unit_moto_bonus", "sound explode_unit_tank_light_bonus", "sound explode_unit_tank_heavy_bonus",
                                  "sound explode_unit_truck_bonus", "sound explode_unit_fighter_bonus", "sound explode_unit_soldier_bonus0"})
            EXPECT_TRUE(logHas(sound)) << sound;
    }
}
