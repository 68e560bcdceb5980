// The base upgrade record: the level held by the node, the experience requirement and its cap,
// the 14-byte record, and the walk to the next upgradable node ending on every tree.
#include "baseupgradeskit.h"

#include "common/herobaseupgradeproperties.h"
#include "game/baseupgrades/baseupgrade.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using baseupgradestest::BaseUpgradesTest;

    // Bytes written and read back.
    class cBytes : public Engine::iFile
    {
    public:
        uint32_t getSize() override { return static_cast<uint32_t>(m_bytes.size()); }
        int32_t seek(int32_t, int) override { return -1; }
        uint32_t read(void* buffer, uint32_t count) override
        {
            count = std::min<uint32_t>(count, static_cast<uint32_t>(m_bytes.size() - m_read));
            std::memcpy(buffer, m_bytes.data() + m_read, count);
            m_read += count;
            return count;
        }
        uint32_t write(const void* buffer, uint32_t count) override
        {
            const auto* bytes = static_cast<const uint8_t*>(buffer);
            m_bytes.insert(m_bytes.end(), bytes, bytes + count);
            return count;
        }
        void close() override {}
        std::vector<uint8_t> m_bytes;
        size_t m_read = 0;
    };

    // A node of "sub_levels" 3, experience (10, 20, 30), bought to level 3, with one child.
    struct sNode
    {
        sNode()
            : xml(text.data(), text.size())
            , node(&xml, nullptr, 1, 0, 1.0f, 1.0f)
        {
            node.setLevel(3);
        }
        std::string text = "<n sub_levels=\"3\" experience=\"10,20,30\"><c sub_levels=\"3\"/></n>";
        Engine::cXML xml;
        cBaseUpgradeNode node;
    };
}

TEST(BaseUpgradeRecord, TheLevelIsHeldByTheNodeAndTheRequirementFollowsIt)
{
    sNode n;
    cBaseUpgrade record(nullptr, 0, &n.node);
    record.setLevel(3);
    EXPECT_EQ(record.getLevel(), 2) << "sub_levels 3: the highest level is 2";
    record.setLevel(0);
    EXPECT_FLOAT_EQ(record.getRequiredExperience(), 10.0f);
    record.setLevel(2);
    EXPECT_FLOAT_EQ(record.getRequiredExperience(), 30.0f);
}

TEST(BaseUpgradeRecord, ExperienceStopsAtTheRequirementAndNoneIsAddedOnceReady)
{
    sNode n;
    cBaseUpgrade record(nullptr, 0, &n.node);
    record.setLevel(0);
    record.addExperience(15.0f);
    EXPECT_FLOAT_EQ(record.getExperience(), 10.0f);
    ASSERT_TRUE(record.isReadyToUpgrade()) << "level 1 of 3 is bought beyond level 0";
    record.setExperience(10.0f);
    record.addExperience(5.0f);
    EXPECT_FLOAT_EQ(record.getExperience(), 10.0f);
    record.addExperience(-3.0f);
    EXPECT_FLOAT_EQ(record.getExperience(), 10.0f);
}

TEST(BaseUpgradeRecord, TheFourteenByteRecordRoundTripsAndACutOneStops)
{
    sNode n;
    cBaseUpgrade record(nullptr, 0, &n.node);
    record.setLevel(1);
    record.onReady();
    record.setPosition(Engine::cVector2(12.5f, -3.0f));
    record.setStored(true);
    cBytes bytes;
    record.save(&bytes);
    ASSERT_EQ(bytes.m_bytes.size(), 14u);

    cBaseUpgrade loaded(nullptr, 0, &n.node);
    ASSERT_TRUE(loaded.loadRecord(&bytes));
    EXPECT_EQ(loaded.getLevel(), 1);
    EXPECT_TRUE(loaded.isReadySoundPlayed()) << "the stored flag wins over the level's reset";
    EXPECT_FLOAT_EQ(loaded.getPosition().x, 12.5f);
    EXPECT_FLOAT_EQ(loaded.getPosition().y, -3.0f);
    EXPECT_TRUE(loaded.isStored());
    cBytes again;
    loaded.save(&again);
    EXPECT_EQ(again.m_bytes, bytes.m_bytes);

    cBytes cut;
    cut.m_bytes.assign(bytes.m_bytes.begin(), bytes.m_bytes.begin() + 6);
    cBaseUpgrade partial(nullptr, 0, &n.node);
    EXPECT_FALSE(partial.loadRecord(&cut));
}

TEST_F(BaseUpgradesTest, TheWalkToTheNextUpgradableNodeEnds)
{
    begin(1);
    cBaseUpgradesHierarchy* tree = getBaseUpgradesHierarchy(0);
    ASSERT_NE(tree, nullptr);
    cBaseUpgradeNode* root = tree->getRoot(0);
    cBaseUpgradeNode* a1 = root->getChild(0);
    ASSERT_NE(a1, nullptr);
    struct sCase
    {
        const char* path;
        int a1Level;
        const cBaseUpgradeNode* expected;
    } cases[] = {
        // Levels left on a1 with a choice already on the path: that node (it used to loop).
        {"0", 1, a1},
        // a1 fully bought, no choice at depth 1: on to its child a2, whose levels are left.
        {"0", 4, a1->getChild(0)},
        // Levels left and no choice: a1 with its one child bought is some-but-not-all bought.
        {"0/", 2, a1},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.path);
        a1->setLevel(c.a1Level);
        a1->getChild(0)->setLevel(1);
        cHeroBaseUpgradeProperties properties;
        properties.m_rootIndex = 0;
        properties.m_path = c.path;
        properties.m_pathLength = 1;
        std::unique_ptr<cBaseUpgrade> record(m_upgrades->createUpgrade(0, a1, 0, Engine::cVector2(0, 0)));
        record->copyProperties(properties);
        EXPECT_EQ(record->findNextUpgradableNode(a1), c.expected);
    }
    // Without a battle there is no walk.
    m_game->setBaseUpgradesManager(nullptr);
    cBaseUpgrade lone(nullptr, 0, a1);
    EXPECT_EQ(lone.findNextUpgradableNode(a1), nullptr);
    m_game->setBaseUpgradesManager(m_upgrades.get());
}
