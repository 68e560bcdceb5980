// The waves' entrance on the first default battlefield through the mission's own units' side:
// blocked by a unit standing there unless a construction lies there too, and a vehicle spawned
// onto constructions clearing them; and the wave trails started with the paths a wave uses.
#include "missionscreenkit.h"

#include "game/constructions/constructionsmanager.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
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
