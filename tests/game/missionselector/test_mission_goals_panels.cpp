// The goals panels from small layouts: the enemy kinds (present ones first in the configured
// order, absent ones greyed, the layout of four icons, per-world icons), the starting supplies
// (the layout of that many icons, the last one when fewer, the shown count), the awards, and
// panels without layouts.
#include "goalstestkit.h"

#include "common/appsettings.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "missionselector/missionawards.h"
#include "missionselector/missionenemiestypes.h"
#include "missionselector/missiongoals.h"
#include "missionselector/missionsupplies.h"

#include <map>
#include <vector>

namespace
{
    using namespace goalstest;

    // The order element of those types.
    std::string order(const char* name, std::vector<int> types)
    {
        std::string text = "<" + std::string(name) + ">";
        for (int type : types)
            text += "<entry type=\"" + std::to_string(type) + "\"/>";
        return text + "</" + name + ">";
    }

    // Layouts of n points each; point k of layout L lies at x = 1000 L + 100 (k + 1).
    std::string positions(int layouts, int points)
    {
        std::string text = "<positions>";
        for (int l = 0; l < layouts; ++l)
        {
            text += "<layout";
            for (int k = 0; k < points; ++k)
                text += " pos_" + std::to_string(k) + "=\"" + std::to_string(1000 * l + 100 * (k + 1)) + ",0\"";
            text += "/>";
        }
        return text + "</positions>";
    }

    // Icons of the prefix 0 .. count-1 at that height, each with its greyed group 1.
    std::string icons(const char* prefix, int count, int y)
    {
        std::string text;
        for (int t = 0; t < count; ++t)
        {
            const std::string name = prefix + std::to_string(t);
            const std::string out = "rect=\"0,0,40,40\" color=\"FFE04040\" position=\"0," + std::to_string(y) + "\"";
            text += "<" + name + "><button><out " + out + "/><group group_id=\"1\"><out " + out + "/></group></button></" + name + ">";
        }
        return text;
    }

    const std::string kText = "font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" localized=\"0\" size=\"40,20\"";

    class GoalsPanelsTest : public GoalsTest
    {
    protected:
        // The goals record of a mission that does not exist (defaults), with the counts given.
        std::unique_ptr<sMissionGoals> goals(std::vector<unsigned> enemies, std::vector<unsigned> supplies = {})
        {
            auto record = std::make_unique<sMissionGoals>(-1, 0);
            for (size_t i = 0; i < enemies.size(); ++i)
                record->m_enemiesCountByType[static_cast<int>(i)] = enemies[i];
            for (size_t i = 0; i < supplies.size(); ++i)
                record->m_suppliesStart[static_cast<int>(i)] = supplies[i];
            return record;
        }

        // Each shown kind's icon x, text x and greyed flag, by kind (icons and texts pair up by
        // index; the kinds are told apart by the order in which the panel made them).
        struct sShown
        {
            float iconX;
            float iconY;
            float textX;
            bool greyed;
            std::wstring text;
            bool visible;
        };
        static std::vector<sShown> shown(cMissionTypesPanel& panel)
        {
            std::vector<sShown> out;
            for (size_t i = 0; i < panel.getIcons().size(); ++i)
            {
                auto* icon = static_cast<guiButton*>(panel.getIcons()[i]);
                guiText* text = panel.getTexts()[i];
                out.push_back({icon->getPosition().x, icon->getPosition().y, text->getPosition().x, icon->getState() == 1, text->getText(),
                               icon->isVisible() && text->isVisible()});
            }
            return out;
        }
    };

    struct sEnemyCase
    {
        std::vector<unsigned> counts;
        std::vector<int> order;
        int layouts;
        // Per icon in the order made (present kinds by type, then absent ones): its x.
        std::vector<float> xs;
    };

    TEST_F(GoalsPanelsTest, EnemyKindsPresentFirstInOrderOnTheLayoutOfFourIcons)
    {
        startGoals();
        const std::vector<sEnemyCase> cases = {
            // Types 0 and 2 present at the first two points, 1 and 3 greyed at the next two, on
            // layout 3 of four.
            {{5, 0, 12, 0}, {0, 1, 2, 3}, 4, {3100, 3200, 3300, 3400}},
            // Order 3, 1, 0, 2: present 0 then 2, absent 3 then 1.
            {{5, 0, 12, 0}, {3, 1, 0, 2}, 4, {3100, 3200, 3400, 3300}},
            // Two layouts: layout 1 (3 mod 2).
            {{5, 0, 12, 0}, {0, 1, 2, 3}, 2, {1100, 1200, 1300, 1400}},
            // Nothing sent: all greyed, in order.
            {{0, 0, 0, 0}, {3, 1, 0, 2}, 4, {3300, 3200, 3400, 3100}},
            // No layout: the template positions.
            {{5, 0, 12, 0}, {0, 1, 2, 3}, 0, {0, 0, 0, 0}},
        };
        for (const sEnemyCase& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "layouts " << c.layouts << " order " << c.order[0] << " count " << c.counts[0]);
            cMissionEnemiesTypes panel;
            panel.load(node("<enemies_types>" + order("enemies_types_orders", c.order) + positions(c.layouts, 4) + "<enemies_icons><icons world=\"default\">" +
                            icons("enemy_type", 4, 20) + "</icons></enemies_icons><text " + kText + " position=\"0,50\"/></enemies_types>"));
            panel.fill(*goals(c.counts));
            const std::vector<sShown> made = shown(panel);
            ASSERT_EQ(made.size(), 4u);
            size_t present = 0;
            for (unsigned count : c.counts)
                present += count != 0 ? 1 : 0;
            for (size_t i = 0; i < made.size(); ++i)
            {
                EXPECT_EQ(made[i].iconX, c.xs[i]) << i;
                EXPECT_EQ(made[i].textX, c.xs[i]) << i;
                EXPECT_EQ(made[i].greyed, i >= present) << i;
            }
            if (present == 2)
            {
                EXPECT_EQ(made[0].text, L"5");
                EXPECT_EQ(made[1].text, L"12");
                EXPECT_EQ(made[2].text, L"");
            }
        }
    }

    TEST_F(GoalsPanelsTest, TheCurrentWorldsEnemyIconsElseTheDefaultOnes)
    {
        startSelectionContent();
        writeWorlds(4, 1);
        startState();
        const std::string iconsNode = "<enemies_icons><icons world=\"3\">" + icons("enemy_type", 4, 10) + "</icons><icons world=\"default\">" +
                                      icons("enemy_type", 4, 20) + "</icons></enemies_icons>";
        for (const auto& [worldIndex, y] : std::map<int, float>{{3, 10.0f}, {1, 20.0f}})
        {
            m_state->setCurrentWorld(worldIndex);
            cMissionEnemiesTypes panel;
            panel.load(node("<enemies_types>" + order("enemies_types_orders", {0, 1, 2, 3}) + positions(4, 4) + iconsNode + "<text " + kText +
                            "/></enemies_types>"));
            panel.fill(*goals({1, 1, 1, 1}));
            ASSERT_EQ(panel.getIcons().size(), 4u);
            EXPECT_EQ(shown(panel)[0].iconY, y) << worldIndex;
        }
        // Without icons for the world nor default ones the panel shows nothing.
        cMissionEnemiesTypes bare;
        bare.load(node("<enemies_types>" + order("enemies_types_orders", {0}) + positions(1, 1) + "<enemies_icons/><text " + kText + "/></enemies_types>"));
        EXPECT_EQ(bare.getIconsNode(), nullptr);
        bare.fill(*goals({1, 1, 1, 1}));
        EXPECT_TRUE(bare.getIcons().empty());
    }

    struct sSupplyCase
    {
        std::vector<unsigned> counts;
        int layouts;
        unsigned shownCount;
        std::vector<float> xs;
        std::vector<bool> visible;
    };

    TEST_F(GoalsPanelsTest, SuppliesOnTheLayoutOfTheirNumberAndAtMostTheShownCount)
    {
        startGoals();
        const std::vector<sSupplyCase> cases = {
            // Two supplies on layout 1, or on the only layout.
            {{0, 2, 0, 0, 1, 0}, 3, 3, {1100, 1200}, {true, true}},
            {{0, 2, 0, 0, 1, 0}, 1, 3, {100, 200}, {true, true}},
            // Three supplies with two to show: the third is hidden.
            {{1, 1, 1, 0, 0, 0}, 4, 2, {2100, 2200, 2300}, {true, true, false}},
            // No layout: the template positions.
            {{0, 2, 0, 0, 1, 0}, 0, 3, {0, 0}, {true, true}},
            // Nothing handed out: no icon.
            {{0, 0, 0, 0, 0, 0}, 2, 3, {}, {}},
        };
        for (const sSupplyCase& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "layouts " << c.layouts << " shown " << c.shownCount);
            const std::string count = std::to_string(c.shownCount);
            readAppSettingsFrom(node("<s><common_settings APP_SETTINGS_SUPPLIES_COUNT_ON_MISSION_GOAL_VIEW=\"" + count + "\"/></s>"));
            cMissionSupplies panel;
            panel.load(node("<supplies>" + order("supply_types_orders", {0, 1, 2, 3, 4, 5}) + positions(c.layouts, 6) + "<icons>" + icons("supply_type", 6, 30) +
                            "</icons><text_proto " + kText + " position=\"0,60\"/></supplies>"));
            panel.fill(*goals({}, c.counts));
            const std::vector<sShown> made = shown(panel);
            ASSERT_EQ(made.size(), c.xs.size());
            for (size_t i = 0; i < made.size(); ++i)
            {
                EXPECT_EQ(made[i].iconX, c.xs[i]) << i;
                EXPECT_EQ(made[i].visible, c.visible[i]) << i;
            }
            if (c.counts[1] == 2)
            {
                EXPECT_EQ(made[0].text, L"2");
            }
        }
        resetAppSettings();
    }

    TEST_F(GoalsPanelsTest, AwardsShowTheFourValuesAndSkipAMissingText)
    {
        startGoals();
        cMissionAwards awards;
        awards.load(node("<awards><text tag=\"gold\" " + kText + "/><text tag=\"silver\" " + kText + "/><text tag=\"bronze\" " + kText + "/></awards>"));
        cArray<unsigned, 4> values;
        values.load(L"30 20 10 5", 0u, 100u);
        awards.setValues(values);
        EXPECT_EQ(static_cast<guiText*>(awards.getChild("gold"))->getText(), L"30");
        EXPECT_EQ(static_cast<guiText*>(awards.getChild("silver"))->getText(), L"20");
        EXPECT_EQ(static_cast<guiText*>(awards.getChild("bronze"))->getText(), L"10");
    }
}
