// What an enemy credits to the tower that hit it: the commander's damage and reward skills, the
// tower's experience, and burning credited only while the towers manager still holds the tower
// (not to another built later at its address).
#include "towerstestkit.h"

#include "common/commandertables.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/towershierarchy.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
    using towerstest::TowersTest;

    // A level road along y = 300, 100 away from the towers, which are built at (300, 200).
    const std::string kCreditRoad =
        "<path id=\"0\" base_index=\"0\">" + unitstest::roadPoints({{-40, 300}, {400, 300}, {960, 300}}) + "</path>";

    // Towers here are built from a node the fixture owns, not from the loaded hierarchies. The
    // node is declared after its XML, so it is destroyed first, and both outlast the base class's
    // TearDown.
    class TowerCreditTest : public TowersTest
    {
    protected:
        void SetUp() override
        {
            TowersTest::SetUp();
            unitstest::sFixture fixture;
            // Speed 0 keeps the soldier in place. Its 100 health and 10 money are the base of the
            // numbers expected below.
            fixture.units = "<soldier internal_id=\"0\" kind=\"0\" speed=\"0\" health=\"100\" money=\"10\" "
                            "self_radius=\"8\" path_deviation=\"0\"/>";
            fixture.paths = kCreditRoad;
            startTowers(fixture, "", "");
            // Each level asks for 1000 experience, far more than the hits in these tests give.
            const std::string text = "<node experience=\"1000,1000,1000\" health=\"100,100,100\" sub_levels=\"3\"/>";
            m_nodeXml = std::make_unique<Engine::cXML>(text.data(), text.size());
            m_node = std::make_unique<cNode>(m_nodeXml.get(), nullptr, 0, 1.0f, 1.0f);
            m_node->setMaxSubLevel(3);
        }

        // The skill table is shared through getCommanderTables, so it is emptied to keep these
        // skills out of later tests.
        void TearDown() override
        {
            getCommanderTables().m_skills.clear();
            TowersTest::TearDown();
        }

        // A tower whose commander has skill 9 (damage) at 0.5 and skill 1 (reward) at 3.
        cTowerBase* commandedTower()
        {
            const Engine::cVector2 at(300, 200);
            cTowerBase* tower = m_towers->createTower(kTowerA, m_node.get(), 0, &at, false);
            std::vector<sCommanderSkill>& skills = getCommanderTables().m_skills;
            // Ten entries make index 9 valid. A second call in the same test writes the same
            // values again, so both towers share one table.
            skills.resize(10);
            skills[kSkillDamage].m_startValue = 0.5f;
            skills[kSkillDamage].m_maxLevel = 1;
            skills[kSkillReward].m_startValue = 3.0f;
            skills[kSkillReward].m_maxLevel = 1;
            cCommander& commander = tower->getHeroProperties().m_commander;
            commander.m_kind = 1;
            // Skills start at -1, not learned. The two set to 0 are at their first level, where
            // the start value applies as it stands.
            commander.m_skillLevels.assign(10, -1);
            commander.m_skillLevels[kSkillDamage] = 0;
            commander.m_skillLevels[kSkillReward] = 0;
            // The tower is not yet in the manager: the caller either adds it or owns and deletes
            // it.
            return tower;
        }

        std::unique_ptr<Engine::cXML> m_nodeXml;
        std::unique_ptr<cNode> m_node;
    };
}

TEST_F(TowerCreditTest, AHitGrowsByTheDamageSkillAndTeachesTheTower)
{
    cTowerBase* tower = commandedTower();
    m_towers->addTower(tower);
    cEnemyBase* soldier = enemies().spawnUnit(0, 0xFFFFFFFF, 0, 10.0f);
    const int money = state().getGameMoney();
    // The skill adds half: 10 becomes 15, which leaves 85 of 100 health and teaches the tower 15.
    soldier->takeDamage(10.0f, Engine::cVector2(0, 0), kDamageDirect, tower);
    EXPECT_FLOAT_EQ(soldier->getHealth(), 85.0f);
    EXPECT_FLOAT_EQ(tower->getExperience(), 15.0f) << "the experience is the damage dealt";
    // Raised to 150, this hit is more than the 85 left and kills. The kill pays the soldier's 10
    // plus the skill's 3.
    soldier->takeDamage(100.0f, Engine::cVector2(0, 0), kDamageDirect, tower);
    EXPECT_EQ(state().getGameMoney(), money + 13) << "the reward skill adds to the kill's money";
}

TEST_F(TowerCreditTest, BurningIsCreditedOnlyToATowerTheManagerHolds)
{
    cTowerBase* held = commandedTower();
    m_towers->addTower(held);
    // This tower is never added, so the test owns it. It stays alive to the end, which lets its
    // experience be read after the frames.
    std::unique_ptr<cTowerBase> gone(commandedTower());
    cEnemyBase* first = enemies().spawnUnit(0, 0xFFFFFFFF, 0, 10.0f);
    cEnemyBase* second = enemies().spawnUnit(0, 0xFFFFFFFF, 0, 20.0f);
    first->setBurning(0.5f, 2.0f, held);
    second->setBurning(0.5f, 2.0f, gone.get());
    // Enough frames for both fires to do damage. The amount is left open, so the checks only
    // compare with zero and with full health.
    frame(40);
    EXPECT_GT(held->getExperience(), 0.0f);
    EXPECT_FLOAT_EQ(gone->getExperience(), 0.0f) << "a tower the manager no longer holds gets nothing";
    // Without this check, a fire that never burned would also leave the tower at zero experience.
    EXPECT_LT(second->getHealth(), 100.0f) << "the fire still burns";
}

// The tower that set an enemy burning is sold and another is built on its place (here, as the
// allocator hands the freed block back first, at its address): the fire burns on for nobody.
TEST_F(TowerCreditTest, BurningSetByASoldTowerIsNotCreditedToOneBuiltAfterIt)
{
    const Engine::cVector2 at(300, 200);
    cTowerBase* sold = m_towers->createTower(kTowerA, m_node.get(), 0, &at, false);
    m_towers->addTower(sold);
    cEnemyBase* soldier = enemies().spawnUnit(0, 0xFFFFFFFF, 0, 10.0f);
    // The fire is set while the manager still holds the tower, so it would be credited if the
    // tower were not sold.
    soldier->setBurning(0.5f, 2.0f, sold);
    const void* freed = sold;
    // Only the selected tower can be sold, so it is selected first.
    m_towers->getTowerInfo()->select(sold);
    m_towers->sellSelectedTower();
    ASSERT_TRUE(m_towers->getTowers().empty());

    // The same kind, node and place as the sold tower, so that only its being a later tower sets
    // it apart.
    cTowerBase* built = m_towers->createTower(kTowerA, m_node.get(), 0, &at, false);
    m_towers->addTower(built);
    // Reuse of the address is up to the allocator, so it is reported with a failure and not
    // required. The expectations below hold either way.
    SCOPED_TRACE(static_cast<const void*>(built) == freed ? "built at the sold one's address" : "built elsewhere");
    frame(40);
    EXPECT_LT(soldier->getHealth(), 100.0f) << "the fire still burns";
    EXPECT_FLOAT_EQ(built->getExperience(), 0.0f);
}
