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
#include "motion/path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
        fixture.paths = roads();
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

    // The battle's roads: one across the field.
    virtual std::string roads() const
    {
        return "<path id=\"0\" base_index=\"0\">" + unitstest::roadPoints({{-40, 300}, {300, 300}, {600, 300}, {960, 300}}) + "</path>";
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

// Random battles on four roads (two of them crossing the others) where every query about units
// near a point is asked twice each frame, of the grid of the units' places and of the plain loop
// over every unit, and the enemies' search for a tower in a sector beside the angle test it
// replaced: the answers agree, frame by frame.
class TargetingGridTest : public DefaultTowersTest
{
protected:
    std::string roads() const override
    {
        std::string out;
        const float ys[] = {150.0f, 450.0f};
        for (int i = 0; i < 2; ++i)
            out += "<path id=\"" + std::to_string(i) + "\" base_index=\"0\">" +
                   unitstest::roadPoints({{-40, ys[i]}, {300, ys[i]}, {600, ys[i]}, {1000, ys[i]}}) + "</path>";
        const float xs[] = {250.0f, 700.0f};
        for (int i = 0; i < 2; ++i)
            out += "<path id=\"" + std::to_string(2 + i) + "\" base_index=\"0\">" +
                   unitstest::roadPoints({{xs[i], -40}, {xs[i], 200}, {xs[i], 400}, {xs[i], 700}}) + "</path>";
        return out;
    }

    // The heading less the direction to the tower, wrapped into (-pi, pi].
    static float angleFromHeading(cTowerBase* tower, const Engine::cVector2& origin, float direction)
    {
        const float pi = 3.14159265358979323846f;
        const float dx = tower->getPosition().x - origin.x;
        const float dy = tower->getPosition().y - origin.y;
        float wrapped = std::fmod(direction - std::atan2(dy, dx), 2.0f * pi);
        if (wrapped > pi)
            wrapped -= 2.0f * pi;
        else if (wrapped <= -pi)
            wrapped += 2.0f * pi;
        return wrapped;
    }

    // The sector test as it was: the heading against the direction to the tower, wrapped.
    static cTowerBase* towerInSectorByAngles(const std::vector<cTowerBase*>& towers, const Engine::cVector2& origin, float range,
                                            float direction, float halfAngle)
    {
        const float pi = 3.14159265358979323846f;
        const float half = halfAngle * pi / 180.0f;
        cTowerBase* found = nullptr;
        for (cTowerBase* tower : towers)
        {
            if (std::fabs(angleFromHeading(tower, origin, direction)) > half)
                continue;
            const float dx = tower->getPosition().x - origin.x;
            const float dy = tower->getPosition().y - origin.y;
            const float distance = std::sqrt(dx * dx + dy * dy);
            if (distance < tower->getRadius() + range)
            {
                found = tower;
                range = distance;
            }
        }
        return found;
    }

    // A tower whose angle from the heading equals the half angle to float precision: the two
    // tests round differently there (a debug build's answer can differ from an optimised one's),
    // so such a case compares nothing.
    static bool towerOnSectorEdge(const std::vector<cTowerBase*>& towers, const Engine::cVector2& origin, float direction,
                                  float halfAngle)
    {
        const float pi = 3.14159265358979323846f;
        const float half = halfAngle * pi / 180.0f;
        for (cTowerBase* tower : towers)
        {
            if (std::fabs(std::fabs(angleFromHeading(tower, origin, direction)) - half) < 1e-4f)
                return true;
        }
        return false;
    }
};

TEST_F(TargetingGridTest, GridQueriesAgreeWithThePlainLoopFrameByFrame)
{
    cTowersHierarchy* hierarchy = getTowersHierarchy(0);
    ASSERT_NE(hierarchy, nullptr);
    for (unsigned seed : {7u, 1234u, 99991u})
    {
        SCOPED_TRACE(seed);
        std::srand(seed);
        auto random = [](float low, float high) { return low + (high - low) * static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX); };
        // Towers at random places, of every kind.
        std::vector<cTowerBase*> placed;
        for (int i = 0; i < 24; ++i)
        {
            const Engine::cVector2 at(random(20.0f, 940.0f), random(20.0f, 620.0f));
            const int kind = kTowerA + i % 4;
            if (cTowerBase* tower = m_towers->createTower(kind, hierarchy->getRootNode(kind), 0, &at, false))
            {
                m_towers->addTower(tower);
                placed.push_back(tower);
            }
        }
        const int kinds[] = {0, 1, 2, 3, 5, 6};
        int mismatches = 0;
        for (int frameIndex = 0; frameIndex < 600; ++frameIndex)
        {
            if (frameIndex % 6 == 0 && enemies().getEnemies().size() < 120)
                enemies().spawnUnit(kinds[std::rand() % 6], 0xFFFFFFFF, std::rand() % 4, random(0.0f, 200.0f));
            frame();
            const std::vector<cEnemyBase*> units = enemies().getEnemies();
            const std::vector<cEnemyBase*> none;
            const std::vector<cEnemyBase*> taken(units.begin(), units.begin() + std::min<size_t>(units.size(), 3));
            for (cTowerBase* tower : m_towers->getTowers())
            {
                const cNode* node = tower->getNode();
                const Engine::cVector2 at = tower->getPosition();
                const float radius = node ? node->m_attackRadius[0] : 150.0f;
                const Engine::cVector2 aim(random(0.0f, 960.0f), random(0.0f, 640.0f));
                const float reach = random(0.0f, 300.0f);
                const float half = random(0.0f, 3.2f);
                const int unitClass = std::rand() % 5;
                auto ask = [&] {
                    std::vector<const void*> answers = {
                        enemies().findTarget(at, radius, 0.0f, node, 4, 0, none),
                        enemies().findTarget(at, reach, 20.0f, node, unitClass, 0, taken),
                        enemies().findGunTarget(node, 0, at, none, false),
                        enemies().findGunTarget(node, 0, at, taken, true),
                        enemies().findNearestToGoal(aim, reach, 0.0f, unitClass, std::rand() % 2 == 0),
                    };
                    std::vector<cEnemyBase*> sector;
                    enemies().getEnemiesInSector(sector, at.x, at.y, aim.x, aim.y, reach, half, 4, 4);
                    answers.insert(answers.end(), sector.begin(), sector.end());
                    // A blast's units: those in reach, with the named one wherever it is, in list order.
                    const iTarget* also = units.empty() ? nullptr : static_cast<const iTarget*>(units[units.size() / 2]);
                    std::vector<cEnemyBase*> near;
                    enemies().getUnitsNear(aim, reach, also, near);
                    for (cEnemyBase* unit : near)
                        if (static_cast<const iTarget*>(unit) == also ||
                            (unit->getPosition() - aim).length() <= reach + unit->getRadius())
                            answers.push_back(unit);
                    return answers;
                };
                const unsigned state = static_cast<unsigned>(std::rand());
                std::srand(state);
                const std::vector<const void*> byGrid = ask();
                enemies().setGridEnabled(false);
                std::srand(state);
                const std::vector<const void*> byLoop = ask();
                enemies().setGridEnabled(true);
                if (byGrid != byLoop && ++mismatches <= 5)
                    ADD_FAILURE() << "frame " << frameIndex << ": the grid and the loop disagree at tower (" << at.x << ", " << at.y << ")";
            }
            // Every unit's cannon search, four headings each: the sector test by products against
            // the one by angles.
            for (size_t k = 0; k < 4 * units.size(); ++k)
            {
                cEnemyBase* unit = units[k % units.size()];
                const float direction = random(-10.0f, 10.0f);
                const float halfAngle = random(-10.0f, 200.0f);
                const float range = random(0.0f, 250.0f);
                if (towerOnSectorEdge(m_towers->getTowers(), unit->getPosition(), direction, halfAngle))
                    continue;
                const cTowerBase* expected = towerInSectorByAngles(m_towers->getTowers(), unit->getPosition(), range, direction, halfAngle);
                if (m_towers->findTowerInSector(unit->getPosition(), range, direction, halfAngle) != expected && ++mismatches <= 5)
                    ADD_FAILURE() << "frame " << frameIndex << ": the sector search disagrees";
            }
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(state().getKilledEnemies(), 0) << "a real battle: the towers shot";
        enemies().clear();
        for (cTowerBase* tower : placed)
            if (m_towers->isManagedTower(tower))
                m_towers->removeTowersAt({tower->getPosition()});
    }
}

// Units moved outside the manager's update (by their own update, onto another road, to a new
// place) are seen by the next query: the grid built before the move agrees with the plain loop
// after it.
TEST_F(TargetingGridTest, UnitsMovedOutsideTheUpdateAreSeenByTheNextQuery)
{
    cTowersHierarchy* hierarchy = getTowersHierarchy(0);
    ASSERT_NE(hierarchy, nullptr);
    std::srand(4242);
    auto random = [](float low, float high) { return low + (high - low) * static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX); };
    for (int i = 0; i < 24; ++i)
    {
        const Engine::cVector2 at(random(20.0f, 940.0f), random(20.0f, 620.0f));
        const int kind = kTowerA + i % 4;
        if (cTowerBase* tower = m_towers->createTower(kind, hierarchy->getRootNode(kind), 0, &at, false))
            m_towers->addTower(tower);
    }
    const int kinds[] = {0, 1, 2, 3, 5, 6};
    for (int i = 0; i < 80; ++i)
        enemies().spawnUnit(kinds[i % 6], 0xFFFFFFFF, i % 4, random(0.0f, 400.0f));
    const std::vector<std::unique_ptr<cPath>>* roads = enemies().getPaths();
    ASSERT_TRUE(roads && roads->size() == 4);

    const struct
    {
        const char* how;
        void (*move)(cEnemyBase&, const std::vector<std::unique_ptr<cPath>>&, int);
    } moves[] = {
        {"its own update", [](cEnemyBase& unit, const std::vector<std::unique_ptr<cPath>>&, int) { unit.update(3.0f); }},
        {"another road",
         [](cEnemyBase& unit, const std::vector<std::unique_ptr<cPath>>& paths, int i) {
             unit.setPath(paths[static_cast<size_t>(i + 1) % paths.size()].get(), static_cast<float>(i % 7) * 30.0f);
         }},
        {"a new place",
         [](cEnemyBase& unit, const std::vector<std::unique_ptr<cPath>>&, int i) {
             unit.setPosition(Engine::cVector2(static_cast<float>(i * 97 % 900) + 30.0f, static_cast<float>(i * 61 % 580) + 30.0f));
         }},
    };
    const std::vector<cEnemyBase*> none;
    for (const auto& move : moves)
    {
        SCOPED_TRACE(move.how);
        frame();
        // A query builds the grid; then every unit moves.
        const std::vector<cEnemyBase*> units = enemies().getEnemies();
        ASSERT_GT(units.size(), 40u);
        enemies().findTarget(Engine::cVector2(480.0f, 320.0f), 100.0f, 0.0f, nullptr, 4, 0, none);
        for (size_t i = 0; i < units.size(); ++i)
            move.move(*units[i], *roads, static_cast<int>(i));
        // Asked at every tower with its node, and over the field every 60 points with none.
        std::vector<std::pair<Engine::cVector2, const cNode*>> places;
        for (cTowerBase* tower : m_towers->getTowers())
            places.emplace_back(tower->getPosition(), tower->getNode());
        for (float y = 30.0f; y < 640.0f; y += 60.0f)
            for (float x = 30.0f; x < 960.0f; x += 60.0f)
                places.emplace_back(Engine::cVector2(x, y), nullptr);
        auto ask = [&] {
            std::vector<std::vector<const void*>> answers;
            for (const auto& [at, node] : places)
            {
                answers.push_back({enemies().findTarget(at, 90.0f, 0.0f, node, 4, 0, none), enemies().findNearestToGoal(at, 90.0f, 0.0f, 4, false)});
                if (node)
                    answers.back().push_back(enemies().findGunTarget(node, 0, at, none, false));
                std::vector<cEnemyBase*> sector;
                enemies().getEnemiesInSector(sector, at.x, at.y, 480.0f, 320.0f, 200.0f, 0.8f, 4, 4);
                answers.back().insert(answers.back().end(), sector.begin(), sector.end());
            }
            return answers;
        };
        // All of the grid's answers first: turning it off builds it again.
        const std::vector<std::vector<const void*>> byGrid = ask();
        enemies().setGridEnabled(false);
        const std::vector<std::vector<const void*>> byLoop = ask();
        enemies().setGridEnabled(true);
        int mismatches = 0;
        for (size_t i = 0; i < places.size(); ++i)
            if (byGrid[i] != byLoop[i] && ++mismatches <= 3)
                ADD_FAILURE() << "the grid and the loop disagree at (" << places[i].first.x << ", " << places[i].first.y << ")";
        EXPECT_EQ(mismatches, 0);
    }
}
