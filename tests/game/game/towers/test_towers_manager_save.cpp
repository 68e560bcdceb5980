// The towers manager's save record and its sector query: living and destroyed towers with their
// hero paths come back at the same nodes and levels; damaged records add nothing; the sector
// search sees towers on both sides of the half turn.
#include "towerstestkit.h"

#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/towershierarchy.h"
#include "file/ifile.h"
#include "game/towers/towerbase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
    using towerstest::TowersTest;

    const std::string kSaveTowers = "<towers><tower_a><root/><left/><right/></tower_a><tower_b><root/></tower_b></towers>";

    // The right node is child 1 of root 0, the second branch that the hero path tests lead to. The
    // tree has only one row below its roots, so a depth of 1 is the deepest that can be found.
    const std::string kSaveHierarchy =
        "<h><worlds><world world_number=\"0\"><towers>"
        "<node tower_name=\"root\" health=\"100,100,100\" sub_levels=\"3\">"
        "<node tower_name=\"left\" health=\"300,300,300\" sub_levels=\"2\"/>"
        "<node tower_name=\"right\" health=\"300,300,300\" sub_levels=\"2\"/></node>"
        "<node tower_name=\"root\" health=\"80\" sub_levels=\"3\"/>"
        "</towers></world></worlds></h>";

    // A growable engine file for the records.
    class cBufferFile : public Engine::iFile
    {
    public:
        cBufferFile() = default;
        explicit cBufferFile(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
        uint32_t getSize() override { return static_cast<uint32_t>(m_bytes.size()); }
        // Seeking fails here, so a record must be readable from front to back. To read what was
        // written, the tests build a new buffer from the bytes, which starts at position 0.
        int32_t seek(int32_t, int) override { return -1; }
        uint32_t read(void* buffer, uint32_t count) override
        {
            // The count is cut to what is left, so a short record gives a short read and not an
            // overrun. The position never passes the size, which keeps the unsigned subtraction
            // from wrapping round.
            count = std::min<uint32_t>(count, getSize() - m_position);
            if (count)
                std::memcpy(buffer, m_bytes.data() + m_position, count);
            m_position += count;
            return count;
        }
        uint32_t write(const void* buffer, uint32_t count) override
        {
            const auto* bytes = static_cast<const uint8_t*>(buffer);
            // Writing adds to the end and ignores the read position.
            m_bytes.insert(m_bytes.end(), bytes, bytes + count);
            return count;
        }
        void close() override {}
        std::vector<uint8_t> m_bytes;

    private:
        uint32_t m_position = 0;
    };

    class TowersSaveTest : public TowersTest
    {
    protected:
        void SetUp() override
        {
            TowersTest::SetUp();
            writeData("game/towers_hierarchy.xml", kSaveHierarchy);
            startTowers(unitstest::sFixture(), "", kSaveTowers);
            loadTowersHierarchies(true);
            m_root = getTowersHierarchy(0)->getRootNode(0);
        }

        void TearDown() override
        {
            clearHierarchies();
            TowersTest::TearDown();
        }

        cTowerBase* add(int kind, cNode* node, float x)
        {
            const Engine::cVector2 at(x, 100.0f);
            cTowerBase* tower = m_towers->createTower(kind, node, 0, &at, false);
            m_towers->addTower(tower);
            return tower;
        }

        // One plain tower of kind 0 at level 1, saved.
        std::vector<uint8_t> oneTowerRecord()
        {
            // Level 1 is neither the lowest nor the top level of the root. The manager is cleared
            // after saving, so a later load starts with empty lists.
            add(0, m_root, 100.0f)->setLevel(1);
            cBufferFile file;
            m_towers->save(&file);
            m_towers->clear();
            return file.m_bytes;
        }

        cNode* m_root = nullptr;
    };

    template <typename T>
    void put(std::vector<uint8_t>& bytes, size_t at, T value)
    {
        // The type given by the caller sets how many bytes are replaced, and copying them works at
        // offsets that are not aligned. The caller must keep the whole value inside the record, as
        // nothing is checked here.
        std::memcpy(bytes.data() + at, &value, sizeof(T));
    }
}

TEST_F(TowersSaveTest, LivingAndDestroyedTowersWithHeroPathsComeBack)
{
    cTowerBase* plain = add(0, m_root, 100.0f);
    plain->setLevel(2);
    plain->setHealth(40.0f);
    cNode* right = m_root->getChild(1);
    cTowerBase* hero = add(0, right, 200.0f);
    cHeroTowerProperties& record = hero->getHeroProperties();
    // Sub-level 1 at step 0 picks the second child, m_steps 1 makes the path one node deep, and
    // m_rank 1 is the level there. refreshNode then has to arrive at the node the tower was
    // created with.
    record.setSubLevel(0, 1);
    record.m_steps = 1;
    record.m_rank = 1;
    hero->refreshNode();
    ASSERT_EQ(hero->getNode(), right);
    cTowerBase* wreck = add(1, getTowersHierarchy(0)->getRootNode(1), 300.0f);
    wreck->setHealth(-1.0f);
    // The frame moves the tower with negative health to the destroyed list, so the save holds both
    // lists.
    frame();
    ASSERT_EQ(m_towers->getDestroyedTowers().size(), 1u);

    cBufferFile file;
    m_towers->save(&file);
    m_towers->clear();
    cBufferFile again(file.m_bytes);
    ASSERT_TRUE(m_towers->loadRecord(&again));

    const auto& living = m_towers->getTowers();
    ASSERT_EQ(living.size(), 2u);
    EXPECT_EQ(living[0]->getNode(), m_root);
    EXPECT_EQ(living[0]->getLevel(), 2);
    EXPECT_FLOAT_EQ(living[0]->getHealth(), 40.0f);
    EXPECT_FLOAT_EQ(living[0]->getPosition().x, 100.0f);
    EXPECT_EQ(living[1]->getNode(), right) << "the hero path's depth and branch";
    EXPECT_EQ(living[1]->getLevel(), 1);
    EXPECT_EQ(living[1]->getHeroProperties().getSubLevel(0), 1);
    ASSERT_EQ(m_towers->getDestroyedTowers().size(), 1u);
    EXPECT_EQ(m_towers->getDestroyedTowers()[0]->getKind(), 1);
    EXPECT_FLOAT_EQ(m_towers->getDestroyedTowers()[0]->getPosition().x, 300.0f);
}

TEST_F(TowersSaveTest, DamagedRecordsAddNoTower)
{
    const std::vector<uint8_t> good = oneTowerRecord();
    uint32_t heroLength = 0;
    // The record starts with a 4-byte tower count, the 4-byte kind and the 4-byte length of the
    // hero record. The length is read from offset 8 because the fields behind the hero record move
    // with it.
    std::memcpy(&heroLength, good.data() + 8, 4);
    const size_t depthAt = 12 + heroLength;
    const size_t levelAt = depthAt + 4;
    // After the 4-byte level come 2 bytes of flags and 8 bytes of position, so the health starts
    // 14 bytes behind the level.
    const size_t healthAt = levelAt + 4 + 2 + 8;

    struct sCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<sCase> cases;
    // The cuts fall inside the tower count, the kind, the end of the hero record, the position (6
    // bytes of level and flags, then 4 of its 8) and the wreck count that closes the record.
    for (size_t cut : {size_t(2), size_t(6), depthAt - 3, levelAt + 10, good.size() - 2})
        cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + cut)});
    cases.push_back({"unknown kind", good});
    // Each change is made to the copy just added, so the good record stays whole and a case
    // differs from it in one field only. Kind 4 is one for which no tower exists.
    put<int32_t>(cases.back().bytes, 4, 4);
    cases.push_back({"negative level", good});
    put<int32_t>(cases.back().bytes, levelAt, -1);
    cases.push_back({"huge count", good});
    put<uint32_t>(cases.back().bytes, 0, 0xFFFFFFFFu);
    cases.push_back({"huge wreck count", good});
    put<uint32_t>(cases.back().bytes, good.size() - 4, 100000u);
    cases.push_back({"NaN health", good});
    put<float>(cases.back().bytes, healthAt, std::numeric_limits<float>::quiet_NaN());
    cases.push_back({"negative depth", good});
    put<int32_t>(cases.back().bytes, depthAt, -5);

    // The unchanged record must load first. Without this control, a loader that refused everything
    // would pass all the cases below.
    cBufferFile control(good);
    ASSERT_TRUE(m_towers->loadRecord(&control)) << "the unchanged record loads";
    ASSERT_EQ(m_towers->getTowers().size(), 1u);
    m_towers->clear();
    for (const sCase& c : cases)
    {
        cBufferFile file(c.bytes);
        EXPECT_FALSE(m_towers->loadRecord(&file)) << c.name;
        // A refused load must leave both lists empty, even when the damage comes after a tower
        // that could be read, as with the wreck count.
        EXPECT_TRUE(m_towers->getTowers().empty()) << c.name;
        EXPECT_TRUE(m_towers->getDestroyedTowers().empty()) << c.name;
    }
}

// A tree that lost levels since the save: the tower comes back at its node's top level.
TEST_F(TowersSaveTest, ALevelAboveItsNodesTopComesBackAtTheTop)
{
    const std::vector<uint8_t> good = oneTowerRecord();
    uint32_t heroLength = 0;
    std::memcpy(&heroLength, good.data() + 8, 4);
    const size_t levelAt = 12 + heroLength + 4;
    const int top = m_root->getTopLevel();
    ASSERT_GE(top, 1);
    // The first value is just one past the top, and the second is the largest integer, where
    // adding 1 to the level before comparing would overflow.
    for (const int32_t level : {top + 1, std::numeric_limits<int32_t>::max()})
    {
        SCOPED_TRACE(level);
        std::vector<uint8_t> bytes = good;
        put<int32_t>(bytes, levelAt, level);
        cBufferFile file(bytes);
        ASSERT_TRUE(m_towers->loadRecord(&file));
        ASSERT_EQ(m_towers->getTowers().size(), 1u);
        EXPECT_EQ(m_towers->getTowers()[0]->getNode(), m_root);
        EXPECT_EQ(m_towers->getTowers()[0]->getLevel(), top);
        EXPECT_FLOAT_EQ(m_towers->getTowers()[0]->getPosition().x, 100.0f);
        m_towers->clear();
    }
}

TEST_F(TowersSaveTest, APathThatLeadsNowhereIsSkippedWithoutFailingTheLoad)
{
    std::vector<uint8_t> bytes = oneTowerRecord();
    uint32_t heroLength = 0;
    std::memcpy(&heroLength, bytes.data() + 8, 4);
    // Depth 3 is a valid number that this tree cannot reach, unlike the negative depth above,
    // which fails the whole load. The tower is left out and the load still reports success.
    put<int32_t>(bytes, 12 + heroLength, 3); // deeper than the tree
    cBufferFile file(bytes);
    EXPECT_TRUE(m_towers->loadRecord(&file));
    EXPECT_TRUE(m_towers->getTowers().empty());
}

TEST_F(TowersSaveTest, AHeroPathWithAnOddSubLevelComesBackAtTheNodeItWasPlacedOn)
{
    // A placed hero tower takes any sub-level above 0 as the second branch; its saved depth
    // must lead the reader to that same node.
    for (const char* path : {"5", "f0"})
    {
        m_towers->clear();
        cTowerBase* hero = add(0, m_root, 100.0f);
        // The path is set directly and does not go through setSubLevel, so the odd value reaches
        // the record as it is. refreshTowerConfigs then places the tower by it.
        hero->getHeroProperties().m_path = path;
        hero->getHeroProperties().m_steps = 1;
        m_towers->refreshTowerConfigs();
        ASSERT_EQ(hero->getNode(), m_root->getChild(1)) << path;

        cBufferFile file;
        m_towers->save(&file);
        m_towers->clear();
        cBufferFile again(file.m_bytes);
        ASSERT_TRUE(m_towers->loadRecord(&again)) << path;
        ASSERT_EQ(m_towers->getTowers().size(), 1u) << path;
        EXPECT_EQ(m_towers->getTowers()[0]->getNode(), m_root->getChild(1)) << path;
        // The path must come back as it was written, not changed to the plain branch number it
        // stands for.
        EXPECT_EQ(m_towers->getTowers()[0]->getHeroProperties().m_path, path);
    }
}

TEST_F(TowersSaveTest, TheSectorSearchSeesTowersAcrossTheHalfTurn)
{
    const Engine::cVector2 origin(500.0f, 300.0f);
    const float pi = 3.14159265f;
    struct sCase
    {
        float bearingDegrees;
        float distance;
        bool found;
    };
    // The sector looks along pi, given in radians, with a width of 10 degrees. A bearing of -179
    // is 2 degrees from 179 but differs from 180 by 359 if simply subtracted, so the angle must be
    // wrapped. The others fail by angle, by direction and by distance beyond 200.
    const sCase cases[] = {{179.0f, 100.0f, true}, {-179.0f, 100.0f, true}, {150.0f, 100.0f, false},
                           {0.0f, 50.0f, false},  {179.0f, 400.0f, false}};
    for (const sCase& c : cases)
    {
        m_towers->clear();
        const float a = c.bearingDegrees * pi / 180.0f;
        const Engine::cVector2 at(origin.x + std::cos(a) * c.distance, origin.y + std::sin(a) * c.distance);
        m_towers->addTower(m_towers->createTower(0, m_root, 0, &at, false));
        cTowerBase* found = m_towers->findTowerInSector(origin, 200.0f, pi, 10.0f);
        EXPECT_EQ(found != nullptr, c.found) << c.bearingDegrees << " at " << c.distance;
    }
    // Of two in the sector the nearer wins.
    m_towers->clear();
    // The near tower lies 60 away and about 1 degree off the axis, the far one 150 away and
    // exactly on it. The near one is added second, so neither list order nor the better angle may
    // decide.
    const Engine::cVector2 far(origin.x - 150.0f, origin.y), near(origin.x - 60.0f, origin.y + 1.0f);
    m_towers->addTower(m_towers->createTower(0, m_root, 0, &far, false));
    cTowerBase* nearTower = m_towers->createTower(0, m_root, 0, &near, false);
    m_towers->addTower(nearTower);
    // The heading is -pi here and pi above. Both name the same direction and must give the same
    // sector.
    EXPECT_EQ(m_towers->findTowerInSector(origin, 200.0f, -pi, 10.0f), nearTower);
}

TEST_F(TowersSaveTest, ARankPastTheNodeIsHeldAtItsLastLevelAndStillSaves)
{
    cTowerBase* tower = add(0, m_root, 100.0f);
    // The root has three levels, 0 to 2, so rank 5 is held at 2. The saved level must be the held
    // one, and the load has to bring the tower back at 2.
    tower->getHeroProperties().m_rank = 5;
    m_towers->refreshTowerConfigs();
    EXPECT_EQ(tower->getLevel(), 2);
    cBufferFile file;
    m_towers->save(&file);
    m_towers->clear();
    cBufferFile again(file.m_bytes);
    ASSERT_TRUE(m_towers->loadRecord(&again));
    ASSERT_EQ(m_towers->getTowers().size(), 1u);
    EXPECT_EQ(m_towers->getTowers()[0]->getLevel(), 2);
}
