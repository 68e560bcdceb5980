// The default towers against the default enemies: one tower of every kind beside a road, a wave
// of every default enemy kind sent down it, and the battle run at the fixed step until the road
// is empty. Every unit dies before the base, the kills pay their rewards, leave their remains,
// and the towers learn.
#include "towerstestkit.h"

#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/towershierarchy.h"
#include "game/dissolvingmanager.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/towers/towerbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
    using towerstest::TowersTest;

    // A file of the default content (the source tree's data folder).
    std::string defaultContent(const std::string& name)
    {
        const char* tests = std::getenv("QM_TEST_SOURCE_DIR");
        std::ifstream in(std::string(tests ? tests : ".") + "/../data/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The text between the first <tag ...> and its </tag>.
    std::string inner(const std::string& text, const std::string& tag)
    {
        size_t open = text.find("<" + tag + ">");
        const size_t spaced = text.find("<" + tag + " ");
        if (spaced < open)
            open = spaced;
        const size_t start = text.find('>', open);
        const size_t end = text.rfind("</" + tag + ">");
        if (open == std::string::npos || start == std::string::npos || end == std::string::npos || end < start)
            return {};
        return text.substr(start + 1, end - start - 1);
    }
}

TEST(DefaultTowersContent, EveryRootHasADescriptionWithGunsAndEveryGunABulletType)
{
    const std::string towers = defaultContent("game/towers.xml");
    const std::string bullets = defaultContent("game/bullets.xml");
    ASSERT_FALSE(towers.empty());
    ASSERT_FALSE(bullets.empty());
    for (const char* kind : {"tower_a", "tower_b", "tower_c", "tower_d"})
        EXPECT_NE(towers.find(std::string("<") + kind + ">"), std::string::npos) << kind;
    size_t at = 0;
    while ((at = towers.find("bullet_name=\"", at)) != std::string::npos)
    {
        at += 13;
        const std::string name = towers.substr(at, towers.find('"', at) - at);
        EXPECT_NE(bullets.find("<" + name + " "), std::string::npos) << name;
    }
}

class DefaultTowersTest : public TowersTest
{
protected:
    void SetUp() override
    {
        TowersTest::SetUp();
        unitstest::sFixture fixture;
        fixture.units = inner(defaultContent("game/units.xml"), "units");
        ASSERT_FALSE(fixture.units.empty());
        fixture.paths = "<path id=\"0\" base_index=\"0\">" +
                        unitstest::roadPoints({{-40, 300}, {300, 300}, {600, 300}, {960, 300}}) + "</path>";
        fixture.money = 0;
        fixture.dissolvings = defaultContent("game/dissolvings.xml");
        fixture.effects = {"muzzle_light", "muzzle_heavy", "muzzle_flame", "rocket_launch", "rocket_target_area",
                           "rocket_trail", "fireball_flame", "bullet_blast", "bullet_puff", "hit_tower", "hit_ground",
                           "hit_soldier_critical", "tower_death_shot"};
        writeData("game/towers_hierarchy.xml", defaultContent("game/towers_hierarchy.xml"));
        startTowers(fixture, inner(defaultContent("game/bullets.xml"), "bullets"),
                    inner(inner(defaultContent("game/towers.xml"), "worlds"), "world"));
        loadTowersHierarchies(true);
    }

    void TearDown() override
    {
        clearHierarchies();
        TowersTest::TearDown();
    }
};

TEST_F(DefaultTowersTest, OneTowerOfEachKindStopsAWaveOfTheDefaultEnemies)
{
    cTowersHierarchy* hierarchy = getTowersHierarchy(0);
    ASSERT_NE(hierarchy, nullptr);
    std::vector<cTowerBase*> towers;
    for (int kind = kTowerA; kind <= kTowerD; ++kind)
    {
        const Engine::cVector2 at(120.0f + 180.0f * static_cast<float>(kind), 250.0f);
        cTowerBase* tower = m_towers->createTower(kind, hierarchy->getRootNode(kind), 0, &at, false);
        ASSERT_NE(tower, nullptr);
        ASSERT_FALSE(tower->getGuns().empty()) << "kind " << kind << " has its default guns";
        m_towers->addTower(tower);
        towers.push_back(tower);
    }

    const int lives = state().getLives();
    const int wave[] = {0, 1, 2, 3, 5, 6};
    int spawned = 0;
    int frames = 0;
    size_t remainsSeen = 0;
    // One unit a second, then the battle until the road is empty (two minutes at most).
    while (frames < 60 * 120)
    {
        if (frames % 60 == 0 && spawned < 6)
        {
            ASSERT_NE(enemies().spawnUnit(wave[spawned++], 0xFFFFFFFF, 0, 0.0f), nullptr);
        }
        frame();
        ++frames;
        remainsSeen = std::max(remainsSeen, remains().getMarks().size());
        if (spawned == 6 && enemies().getEnemies().empty())
            break;
    }
    EXPECT_TRUE(enemies().getEnemies().empty()) << "the wave is over";
    EXPECT_EQ(state().getLives(), lives) << "no unit reached the base";
    // Six units and the truck's four soldiers, each paying its reward: 4 + 7 + 12 + 22 + 14 + 16
    // and 4 × 4.
    EXPECT_EQ(state().getKilledEnemies(), 10);
    EXPECT_EQ(state().getGameMoney(), 91);
    EXPECT_GE(remainsSeen, 9u) << "a wreck for every ground unit killed";
    for (cTowerBase* tower : towers)
        EXPECT_FLOAT_EQ(tower->getExperience(), tower->getNode()->m_experience[0])
            << "kind " << tower->getKind() << " learned up to its level's cap";
    for (cTowerBase* tower : towers)
    {
        EXPECT_GT(tower->getHealthPercent(), 0) << "kind " << tower->getKind() << ": the enemies' cannons wear it down but it stands";
        EXPECT_TRUE(m_towers->isManagedTower(tower)) << "kind " << tower->getKind();
    }
}
