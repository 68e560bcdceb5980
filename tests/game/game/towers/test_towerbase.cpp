// The tower base on the units' harness: its values with and without a commander, damage and
// repairs, experience, the ready sound and its save record.
#include "unitsharness.h"

#include "common/towershierarchy.h"
#include "../../../engine/xml/bytefile.h"

#include "common/commandertables.h"
#include "common/herotowerproperties.h"
#include "game/burn.h"
#include "game/towers/towerbase.h"
#include "rect.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
    using unitstest::UnitsTest;

    // The text is passed with its length. Callers keep the returned document in a variable
    // declared before the node or tower built from it, because those receive only its raw pointer
    // and are destroyed first.
    std::unique_ptr<Engine::cXML> parse(const std::string& text)
    {
        return std::make_unique<Engine::cXML>(text.data(), text.size());
    }

    // A root node whose level 0 costs 100 (repair cost 100 with coefficient 1) and sells for 90.
    const char* const kNode = "<node tower_name=\"tower_a\" price=\"100,50,50\" experience=\"10,20,30\" "
                              "attack_speed=\"2,2,2\" attack_radius=\"100,110,120\" health=\"100,150,200\" "
                              "sub_levels=\"3\"/>";

    class TowerBaseTest : public UnitsTest
    {
    protected:
        void SetUp() override
        {
            UnitsTest::SetUp();
            unitstest::sFixture fixture;
            // The effects and sounds the tests look for in the log are declared here, before
            // start. The two burn effects are the ones named by the burn test's own world text.
            fixture.effects = {"hit_tower", "explode_tower", "autorepair_tower", "burn_small", "burn_big"};
            fixture.sounds = "<s name=\"explode_tower\"/><s name=\"autorepair_tower\"/><s name=\"ras_autorepear\"/>"
                             "<s name=\"ready_to_upgrade\"/>";
            start(fixture);
            m_nodeXml = parse(kNode);
            // The factor 0.9 gives the sell value 100 × 0.9 = 90 at level 0, and 1.0 gives the
            // repair cost 100 × 1.0 = 100. The price and sell tests count on both.
            m_node = std::make_unique<cNode>(m_nodeXml.get(), nullptr, 0, 0.9f, 1.0f);
            // Every level of the node is bought.
            m_node->setMaxSubLevel(3);
        }

        void TearDown() override
        {
            // The commander tables outlive a test, and giveCommander fills them. Without this
            // clear, the skill values of one test would still be there for the next one.
            getCommanderTables().m_skills.clear();
            UnitsTest::TearDown();
        }

        // The null world leaves the tower without burn data, so tests that need fire or platforms
        // build their own tower. The node is shared by raw pointer: the tower must be gone before
        // the fixture's m_node is.
        std::unique_ptr<cTowerBase> makeTower()
        {
            auto tower = std::make_unique<cTowerBase>(nullptr, kTowerA, m_node.get());
            tower->setPosition(Engine::cVector2(100.0f, 100.0f));
            return tower;
        }

        // A commander whose skill has that level, in a table where the skill's maximum level is
        // 2 and its value start + 0.1 a level.
        void giveCommander(cTowerBase& tower, int skill, int level, float start)
        {
            // This reference reaches the shared table, so the values hold for all towers of the
            // test, while the commander set below belongs to this one tower only.
            std::vector<sCommanderSkill>& skills = getCommanderTables().m_skills;
            skills.resize(10);
            skills[static_cast<size_t>(skill)].m_startValue = start;
            skills[static_cast<size_t>(skill)].m_perLevelBonus = 0.1f;
            skills[static_cast<size_t>(skill)].m_maxLevel = 2;
            cCommander& commander = tower.getHeroProperties().m_commander;
            commander.m_kind = 1;
            // All ten skills start locked at -1 and just one is then opened. This lets a test
            // check that another skill still gives 0. Both lists have ten entries, so the skill
            // index must stay below 10.
            commander.m_skillLevels.assign(10, -1);
            commander.m_skillLevels[static_cast<size_t>(skill)] = level;
        }

        // The document is declared before the node so that it is destroyed after it, since the
        // node was built from its raw pointer.
        std::unique_ptr<Engine::cXML> m_nodeXml;
        std::unique_ptr<cNode> m_node;
    };
}

TEST_F(TowerBaseTest, AHitAtFullHealthLeavesOneAndTheNextDestroys)
{
    auto tower = makeTower();
    ASSERT_FLOAT_EQ(tower->getHealth(), 100.0f);
    const Engine::cVector2 at(90.0f, 95.0f);
    tower->takeDamage(500.0f, at, 0, nullptr);
    EXPECT_FLOAT_EQ(tower->getHealth(), 1.0f) << "a tower at full health survives any single hit";
    EXPECT_FALSE(tower->update(kStep, true));
    // The same hit now meets a tower with 1 health, no longer a full one, so the full-health rule
    // does not help and health falls below zero. The following update returns true for it.
    tower->takeDamage(500.0f, at, 0, nullptr);
    EXPECT_LT(tower->getHealth(), 0.0f);
    EXPECT_TRUE(tower->update(kStep, true)) << "the tower reports itself destroyed";
    collect();
    // Each hit logs its own effect at once or by the next update, but the explosion comes a single
    // time and last, after the second hit.
    EXPECT_EQ(logOf("effect"), (std::vector<std::string>{"effect hit_tower", "effect hit_tower", "effect explode_tower"}));
    EXPECT_EQ(logOf("sound explode"), std::vector<std::string>{"sound explode_tower"});
}

TEST_F(TowerBaseTest, AutoRepairIgnoresHitsAndReplaysTheRepair)
{
    auto tower = makeTower();
    // Neither hit is deadly, so the full-health rule changes nothing: 100 - 30 - 30 = 40.
    tower->takeDamage(30.0f, tower->getPosition(), 0, nullptr);
    tower->takeDamage(30.0f, tower->getPosition(), 0, nullptr);
    ASSERT_FLOAT_EQ(tower->getHealth(), 40.0f);
    // The log is emptied here so that the effects of the two hits above do not mix with those of
    // the repair checked below.
    collect();
    clearLog();
    tower->setAutoRepair(true);
    EXPECT_FLOAT_EQ(tower->getHealth(), 100.0f) << "switching it on repairs a damaged tower";
    // With auto repair on, the hit costs no health but still sets off the repair effect and its
    // two sounds again. That is why the lists below hold one set for the switch and one for the
    // hit.
    tower->takeDamage(80.0f, tower->getPosition(), 0, nullptr);
    EXPECT_FLOAT_EQ(tower->getHealth(), 100.0f);
    collect();
    EXPECT_EQ(logOf("effect"), (std::vector<std::string>{"effect autorepair_tower", "effect autorepair_tower"}));
    EXPECT_EQ(logOf("sound"), (std::vector<std::string>{"sound autorepair_tower", "sound ras_autorepear",
                                                        "sound autorepair_tower", "sound ras_autorepear"}));
}

TEST_F(TowerBaseTest, SkillBonusesFollowTheCommandersLevelWithinTheSkillsMaximum)
{
    struct sCase
    {
        int level;
        float bonus;
        const char* what;
    };
    const sCase cases[] = {
        {-1, 0.0f, "a locked skill gives nothing"},
        {0, 0.5f, "level 0 gives the start value"},
        {2, 0.7f, "the maximum level gives its value"},
        {3, 0.0f, "a level above the maximum gives nothing, not the maximum"},
    };
    auto plain = makeTower();
    EXPECT_FLOAT_EQ(plain->getSkillBonus(kSkillRadius), 0.0f) << "no commander";
    EXPECT_FLOAT_EQ(plain->getAttackRadius(), 100.0f);
    for (const sCase& c : cases)
    {
        // Each case takes a new tower, so no commander is left over from the case before. For
        // level 2 the bonus is 0.5 + 2 × 0.1 = 0.7, and the radius becomes 100 × 1.7 = 170.
        auto tower = makeTower();
        giveCommander(*tower, kSkillRadius, c.level, 0.5f);
        EXPECT_NEAR(tower->getSkillBonus(kSkillRadius), c.bonus, 1e-6f) << c.what;
        EXPECT_NEAR(tower->getAttackRadius(), 100.0f * (1.0f + c.bonus), 1e-4f) << c.what;
        EXPECT_FLOAT_EQ(tower->getSkillBonus(kSkillHealth), 0.0f) << "a skill the commander lacks";
    }
}

TEST_F(TowerBaseTest, RepairAndSellPricesFollowTheHealthInSinglePrecision)
{
    struct sCase
    {
        float health;
        int repair;
        int sell;
    };
    // Repair cost 100 and sell value 90 at level 0.
    const sCase cases[] = {
        {100.0f, 0, 90},
        {75.0f, 25, 68},
        {50.0f, 50, 45},
        {60.0f, 40, 55},  // 90 × 0.6 is 54.0000038 in single precision: rounded up to 55
        {0.0f, 100, 0},
    };
    auto tower = makeTower();
    for (const sCase& c : cases)
    {
        tower->setHealth(c.health);
        EXPECT_EQ(tower->getRepairPrice(), c.repair) << c.health;
        EXPECT_EQ(tower->getSellPrice(), c.sell) << c.health;
    }
}

TEST_F(TowerBaseTest, PayingForARepairRestoresItsShareOfTheMissingHealth)
{
    auto tower = makeTower();
    tower->setHealth(50.0f);
    // The full repair price at 50 health is 50, so paying 25 buys 25 / 50 of the missing 50
    // points: 50 + 25 = 75. The next payment of 1000 meets a price of only 25 and is held at the
    // maximum.
    tower->repairWithMoney(25);
    EXPECT_FLOAT_EQ(tower->getHealth(), 75.0f) << "half the price, half the missing health";
    tower->repairWithMoney(1000);
    EXPECT_FLOAT_EQ(tower->getHealth(), 100.0f) << "paying more never heals past the maximum";

    // A node whose repair costs nothing repairs fully instead of dividing by zero.
    auto freeXml = parse("<node price=\"0\" health=\"80\" sub_levels=\"3\"/>");
    cNode freeNode(freeXml.get(), nullptr, 0, 1.0f, 1.0f);
    cTowerBase free(nullptr, kTowerA, &freeNode);
    free.setHealth(20.0f);
    // The price of this repair is 0 although 60 health are missing, so the share paid would be 0 /
    // 0. The tower must take this case apart and go straight to its full 80.
    free.repairWithMoney(0);
    EXPECT_FLOAT_EQ(free.getHealth(), 80.0f);
}

TEST_F(TowerBaseTest, ExperienceIsCappedAndStopsOnceReady)
{
    auto tower = makeTower();
    tower->addExperience(4.0f);
    EXPECT_FLOAT_EQ(tower->getExperience(), 4.0f);
    EXPECT_FALSE(tower->isReadyToUpgrade());
    // Level 0 needs 10 experience, so 4 + 100 is cut to 10. The hero record's m_value must follow
    // the tower's own value, which is checked two lines further on.
    tower->addExperience(100.0f);
    EXPECT_FLOAT_EQ(tower->getExperience(), 10.0f) << "capped at the level's experience";
    EXPECT_TRUE(tower->isReadyToUpgrade());
    EXPECT_FLOAT_EQ(tower->getHeroProperties().m_value, 10.0f);
    // Experience is lowered first, then the level is raised to 1, whose limit is 20. Setting
    // exactly 20 makes the tower ready, so the 5 added afterwards must be dropped.
    tower->setExperience(5.0f);
    tower->setLevel(1);
    tower->setExperience(20.0f);
    tower->addExperience(5.0f);
    EXPECT_FLOAT_EQ(tower->getExperience(), 20.0f) << "a ready tower counts no more experience";

    auto commanded = makeTower();
    giveCommander(*commanded, kSkillExperience, 0, 0.5f);
    // The bonus at skill level 0 is the start value 0.5, so 2 experience count as 2 × 1.5 = 3.
    commanded->addExperience(2.0f);
    EXPECT_FLOAT_EQ(commanded->getExperience(), 3.0f) << "skill 0 multiplies the experience";
    commanded->setHealth(0.0f);
    commanded->addExperience(2.0f);
    EXPECT_FLOAT_EQ(commanded->getExperience(), 3.0f) << "a destroyed tower learns nothing";
}

TEST_F(TowerBaseTest, TheReadySoundPlaysOncePerLevelAndNotAfterALoad)
{
    auto tower = makeTower();
    // Two updates at level 0 give one sound, and the new level allows one more. The expected log
    // therefore has two entries after three updates.
    tower->update(kStep, true);
    tower->update(kStep, true);
    tower->setLevel(1);
    tower->update(kStep, true);
    EXPECT_EQ(logOf("sound ready"), (std::vector<std::string>{"sound ready_to_upgrade", "sound ready_to_upgrade"}));

    qmtest::cByteFile saved;
    tower->save(&saved);
    clearLog();
    auto loaded = makeTower();
    // Saving leaves the file position at the end, so it goes back to the start before the load.
    // The log was cleared first, so a sound found below could come only from the loaded tower.
    saved.seek(0, 0);
    loaded->load(&saved);
    loaded->update(kStep, true);
    EXPECT_TRUE(logOf("sound ready").empty()) << "the flag is part of the record";
}

TEST_F(TowerBaseTest, TheSaveRecordReadsBackByteForByte)
{
    auto tower = makeTower();
    tower->setLevel(2);
    tower->setHealth(123.5f);
    tower->setExperience(7.25f);
    tower->setHeroUpgradeMode(true);
    tower->setAutoRepair(false);
    qmtest::cByteFile first;
    tower->save(&first);
    // The sum is 31 bytes, starting with the 4-byte level. A field added, dropped or resized
    // changes the layout of saved games and fails here before the round trip is tried.
    ASSERT_EQ(first.getSize(), 4u + 1 + 1 + 8 + 4 + 4 + 4 + 4 + 1);

    auto loaded = makeTower();
    first.seek(0, 0);
    loaded->load(&first);
    EXPECT_EQ(loaded->getLevel(), 2);
    EXPECT_FLOAT_EQ(loaded->getHealth(), 123.5f);
    EXPECT_TRUE(loaded->isHeroUpgradeMode());
    qmtest::cByteFile second;
    loaded->save(&second);
    // Comparing the bytes of a second save also covers fields that have no check of their own
    // above, such as position and experience.
    EXPECT_EQ(first.bytes(), second.bytes());

    // A record cut short keeps what was read and the values of the level for the rest.
    qmtest::cByteFile cut(first.bytes().substr(0, 6));
    auto partial = makeTower();
    partial->load(&cut);
    EXPECT_EQ(partial->getLevel(), 2);
    EXPECT_FLOAT_EQ(partial->getHealth(), 200.0f) << "the level's full health";
}

TEST_F(TowerBaseTest, ATowerBurnsByItsHealthAndARepairPutsItOut)
{
    auto world = parse("<world><burn><b threshold=\"0.6\" effect=\"burn_small\"/>"
                       "<b threshold=\"0.3\" effect=\"burn_big\"/></burn></world>");
    cTowerBase tower(world.get(), kTowerA, m_node.get());
    tower.setPosition(Engine::cVector2(200, 150));
    ASSERT_NE(tower.getBurn(), nullptr);
    EXPECT_FALSE(tower.getBurn()->isBurning()) << "full health";
    // The hit leaves 50 of 100, a share of 0.5, which is under the first threshold of 0.6 and so
    // starts the fire.
    tower.takeDamage(50.0f, tower.getPosition(), 0, nullptr);
    EXPECT_TRUE(tower.getBurn()->isBurning());
    EXPECT_FLOAT_EQ(tower.getBurn()->getPosition().x, 200.0f) << "the fire stands on the tower";
    tower.repairFully();
    EXPECT_FALSE(tower.getBurn()->isBurning());
    tower.setHealth(20.0f);
    // The full repair price at 20 health is 80, so 10 buys 10 / 80 of the missing 80 points.
    // Health reaches 30, a share of 0.3, still under 0.6, and the fire must stay.
    tower.repairWithMoney(10);
    EXPECT_TRUE(tower.getBurn()->isBurning()) << "a partial repair leaves it below the threshold";

    cTowerBase plain(nullptr, kTowerA, m_node.get());
    plain.takeDamage(50.0f, plain.getPosition(), 0, nullptr);
    EXPECT_EQ(plain.getBurn(), nullptr) << "without a \"burn\" element the burning is skipped";
}

TEST_F(TowerBaseTest, EachLevelInsideTheNodeShowsItsOwnPlatform)
{
    // Pictures by page and rectangle, so that each level's platform tells itself by its x.
    auto world = parse("<world><towers><tower_a><tower_a><platform texture=\"p.png\" rect=\"0,0,60,60\" "
                       "hotspot=\"30,30\" platform_size=\"1\"><level texture=\"p.png\" rect=\"60,0,60,60\"/>"
                       "<level texture=\"p.png\" rect=\"120,0,60,60\"/></platform></tower_a></tower_a></towers></world>");
    // This list has a single level picture, at x 60. Level 2 has none of its own and must fall
    // back to level 1's, not to the base picture at x 0.
    auto onePicture = parse("<world><towers><tower_a><tower_a><platform texture=\"p.png\" rect=\"0,0,60,60\" "
                            "hotspot=\"30,30\"><level texture=\"p.png\" rect=\"60,0,60,60\"/></platform>"
                            "</tower_a></tower_a></towers></world>");
    auto platformX = [](const cTowerBase& tower) {
        Engine::cRect rect;
        tower.getPlatform()->getRect(rect);
        return rect.left;
    };
    cTowerBase tower(world.get(), kTowerA, m_node.get());
    cTowerBase shortList(onePicture.get(), kTowerA, m_node.get());
    // The last step goes back to level 0, which shows that the platform is chosen anew from the
    // level and does not only move forward.
    for (int level : {0, 1, 2, 0})
    {
        tower.setLevel(level);
        shortList.setLevel(level);
        ASSERT_NE(tower.getPlatform(), nullptr);
        EXPECT_EQ(platformX(tower), 60.0f * static_cast<float>(level)) << "level " << level;
        EXPECT_EQ(platformX(shortList), level == 0 ? 0.0f : 60.0f) << "level " << level << ": the nearest below";
    }
    EXPECT_FLOAT_EQ(tower.getRadius(), 30.0f) << "the radius comes from the level 0 platform";

    // A tower loaded at a level shows that level's platform.
    tower.setLevel(2);
    qmtest::cByteFile saved;
    tower.save(&saved);
    cTowerBase loaded(world.get(), kTowerA, m_node.get());
    saved.seek(0, 0);
    loaded.load(&saved);
    EXPECT_EQ(platformX(loaded), 120.0f);
}

