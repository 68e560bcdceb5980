// The waves' entrance on the first default battlefield through the mission's own units' side:
// blocked by a unit standing there unless a construction lies there too, and a vehicle spawned
// onto constructions clearing them; the wave trails started with the paths a wave uses; and a
// restart while a tank pushes hedgehogs along the road.
#include "missionscreenkit.h"

#include "game/constructions/constructionsmanager.h"
#include "game/constructions/hedgehog.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/enemies/tankbase.h"
#include "game/missionmanager.h"
#include "game/wave.h"
#include "game/wavetrails.h"
#include "game/waveunits.h"
#include "motion/path.h"

#include <fstream>
#include <string>

namespace
{
    using namespace missionscreentest;

    class WaveEntranceTest : public MissionScreenTest
    {
    protected:
        // The first mission with no unit on the field; its first path.
        cPath* begin()
        {
            start(0, 0);
            getEnemyManager()->clear();
            cPath* path = m_screen->getWorld()->getPaths().front().get();
            path->getPoint(0, m_entrance);
            return path;
        }
        bool blocked(const cPath& path) const { return getWaveUnits()->isEntranceBlocked(static_cast<unsigned>(path.getId())); }
        sWaveEntry entryOf(const char* unit, const cPath& path) const
        {
            sWaveEntry entry;
            entry.unitId = getWaveUnits()->findUnitId(unit);
            entry.colour = 0xFFFFFFFFu;
            entry.pathId = static_cast<unsigned>(path.getId());
            for (float* factor : {&entry.factorSpeedMove, &entry.factorSpeedAttack, &entry.factorHitPower, &entry.factorHealth,
                                  &entry.factorPerk, &entry.factorMoney})
                *factor = 1.0f;
            return entry;
        }

        Engine::cVector2 m_entrance;
    };
}

TEST_F(WaveEntranceTest, AUnitBlocksTheEntranceOnlyWhereNoConstructionLiesAndAVehicleClearsTheConstructions)
{
    cPath* path = begin();
    cConstructionsManager* constructions = getConstructionsManager();
    EXPECT_FALSE(blocked(*path)) << "nothing there";

    // A hedgehog at the entrance: it stands there as a registered object, but it is a
    // construction, so the next unit comes on.
    ASSERT_NE(constructions->createHedgehog(m_entrance, path), nullptr);
    EXPECT_FALSE(constructions->getTargetsInRadius(m_entrance.x, m_entrance.y, 45.0f, nullptr, true).empty());
    EXPECT_FALSE(blocked(*path));

    // A tank spawned onto it clears it and takes its blow.
    getWaveUnits()->spawn(entryOf("tank_light", *path));
    ASSERT_EQ(getEnemyManager()->getEnemies().size(), 1u);
    cEnemyBase* tank = getEnemyManager()->getEnemies().front();
    EXPECT_EQ(constructions->findConstruction(m_entrance.x, m_entrance.y, 45.0f, ~0, 0), nullptr) << "the hedgehog is gone";
    EXPECT_LT(tank->getHealth(), tank->getMaxHealth());

    // The tank itself now stands at the entrance with no construction there.
    EXPECT_TRUE(blocked(*path));
}

TEST_F(WaveEntranceTest, AStartingWaveRunsTheTrailsOverThePathsItUses)
{
    cPath* path = begin();
    // Four styles with their sprites.
    std::string styles = "<wave_trails>";
    for (const char* name : {"air_sprite", "not_active_air", "ground_sprite", "not_active_ground"})
        styles += std::string("<") + name + " texture=\"wave_pointer_out\" trail_speed=\"100\"/>";
    std::ofstream(dataFolder() + "/game/wave_trails.xml") << styles + "</wave_trails>";
    m_screen->setWaveTrails(std::make_unique<cWaveTrails>());
    cWaveTrails* trails = m_screen->getWaveTrails();
    ASSERT_FALSE(trails->isActive());
    ASSERT_TRUE(m_screen->startWave(0));
    EXPECT_TRUE(trails->isActive());
    EXPECT_EQ(trails->getCurrentPath(), 0u);
    EXPECT_EQ(trails->getPaths(), std::vector<const cPath*>{path}) << "the first mission's wave comes along its one path";
}

// A vehicle cleared away lets go of the hedgehogs it pushes, which are put back on their road: a
// restart (from the menu, or in place for a resurrection) clears the units while that road still
// stands, before the mission's roads are built again.
TEST_F(WaveEntranceTest, ARestartWhileATankPushesHedgehogsClearsThemBeforeTheRoadsAreBuiltAgain)
{
    const std::pair<const char*, void (cMissionScreen::*)()> restarts[] = {
        {"the menu's restart", &cMissionScreen::restartMission},
        {"a restart in place", &cMissionScreen::restartInPlace},
    };
    for (const auto& [name, restart] : restarts)
    {
        SCOPED_TRACE(name);
        cPath* path = begin();
        cConstructionsManager* constructions = getConstructionsManager();
        getWaveUnits()->spawn(entryOf("tank_light", *path));
        ASSERT_EQ(enemyCount(), 1u);
        const auto* tank = dynamic_cast<const cTankBase*>(getEnemyManager()->getEnemies().front());
        ASSERT_NE(tank, nullptr);
        std::vector<const cHedgehog*> hedgehogs;
        for (float index : {160.0f, 240.0f})
        {
            Engine::cVector2 at;
            ASSERT_TRUE(path->getPointAt(index, at));
            hedgehogs.push_back(dynamic_cast<const cHedgehog*>(constructions->createHedgehog(at, path)));
            ASSERT_NE(hedgehogs.back(), nullptr);
        }
        m_screen->setPaused(false);
        const auto pushesBoth = [&] {
            const auto* group = constructions->findGroupOf(tank);
            return group && group == constructions->findGroupOf(hedgehogs[0]) && group == constructions->findGroupOf(hedgehogs[1]);
        };
        ASSERT_TRUE(stepUntil(pushesBoth, 60.0f)) << "the tank pushes both";

        (m_screen.get()->*restart)();
        EXPECT_EQ(enemyCount(), 0u);
        EXPECT_EQ(constructions->getPushedHedgehogCount(), 0);
        EXPECT_TRUE(constructions->getThrownConstructions().empty());
        // The battle goes on over the roads built again.
        m_screen->setPaused(false);
        EXPECT_TRUE(stepUntil([&] { return enemyCount() > 0; }, 120.0f));
        TearDown();
        SetUp();
    }
}
