// Reward lines and tables: which items show and where they stand for a table of cases, the
// counts' signs, a type the element lacks, and the rewards dialog's two lines.
#include "widgetskit.h"

#include "gfx/gfxsprite.h"
#include "gui/guiimage.h"
#include "gui/guitext.h"
#include "tournament/rewarditem.h"
#include "tournament/rewardsdialog.h"
#include "tournament/rewardsline.h"
#include "tournament/rewardstable.h"
#include "tournament/tournamentreward.h"

#include <memory>
#include <vector>

namespace
{
    using namespace tournamentwidgetstest;

    // A reward element of a type with its count text.
    std::string reward(int type)
    {
        // The tag "count" is the name countOf looks the text up by, so the two must stay the same.
        return "<reward type=\"" + std::to_string(type) +
               "\"><text tag=\"count\" font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" localized=\"0\" position=\"0,0\"/></reward>";
    }

    // A missing child and a child that is not a text both give the marker string. A comparison
    // then fails with a readable value and no null pointer is followed.
    std::wstring countOf(cRewardItem* item)
    {
        auto* text = dynamic_cast<guiText*>(item->getChild("count"));
        return text ? text->getText() : L"<no count>";
    }

    // For a hidden item x and y are not compared, so the cases put zeros there.
    struct sPlaced
    {
        int type;
        bool visible;
        float x;
        float y;
    };

    // The counts are pairs of type and count, set in the order written. That order may differ from
    // the type order in which the items are expected to stand.
    struct sCase
    {
        const char* name;
        bool table;
        const char* grid; // the table's attributes
        std::vector<std::pair<int, int>> counts;
        std::vector<sPlaced> expected;
    };

    class RewardsTest : public WidgetsTest
    {
    protected:
        void SetUp() override
        {
            WidgetsTest::SetUp();
            startWidgets();
        }

        // A line or table at (500, 300) whose corner is the screen's, with items of types 0 to 10.
        std::unique_ptr<cRewardsLine> make(bool table, const std::string& attributes)
        {
            std::string text = "<line position=\"500,300\" hotspot=\"500,300\" " + attributes + ">";
            // Type 1 is left out on purpose: the test of the signs uses it as the type the element
            // has no item for.
            for (int type : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10})
                text += reward(type);
            Engine::iXML* xml = node(text + "</line>");
            // The table is returned as a line, so the cases run the same calls on both and the
            // layout alone differs.
            if (table)
                return std::make_unique<cRewardsTable>(7, xml);
            return std::make_unique<cRewardsLine>(7, xml);
        }
    };

    // Visible items stand delta apart round x 500: two at 450 and 550, three at 400, 500 and 600.
    // Rows are centred round y 300 in the same way, so two rows with deltaY 50 stand at 275 and
    // 325.
    TEST_F(RewardsTest, VisibleItemsAreCentredInTypeOrderAndTheGridHidesTheOverflow)
    {
        // The first case sets type 3 before type 0, yet 0 stands first. Seven items in a grid of 2
        // x 3 leave the seventh hidden. Three items in two columns put the last at x 450, under
        // the first column and not centred in its row. Missing or zero rows and columns count as
        // one.
        const sCase cases[] = {
            {"stars and a rank rise", false, "delta=\"100\"", {{3, 2}, {0, 5}, {2, 0}}, {{0, true, 450, 300}, {3, true, 550, 300}, {2, false, 0, 0}}},
            {"one item", false, "delta=\"100\"", {{2, 7}}, {{2, true, 500, 300}}},
            {"2 x 3 with seven", true, "delta=\"100\" deltaY=\"50\" rows=\"2\" columns=\"3\"",
             {{4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}},
             {{4, true, 400, 275}, {5, true, 500, 275}, {6, true, 600, 275}, {7, true, 400, 325}, {8, true, 500, 325}, {9, true, 600, 325},
              {10, false, 0, 0}}},
            {"three in two columns", true, "delta=\"100\" deltaY=\"50\" rows=\"2\" columns=\"2\"", {{4, 1}, {5, 1}, {6, 1}},
             {{4, true, 450, 275}, {5, true, 550, 275}, {6, true, 450, 325}}},
            {"no rows, no columns: one cell", true, "delta=\"100\" deltaY=\"50\" rows=\"0\" columns=\"0\"", {{4, 1}, {5, 1}},
             {{4, true, 500, 300}, {5, false, 0, 0}}},
            {"no rows: one row", true, "delta=\"100\" deltaY=\"50\" columns=\"3\"", {{4, 1}, {5, 1}, {6, 1}, {7, 1}},
             {{4, true, 400, 300}, {5, true, 500, 300}, {6, true, 600, 300}, {7, false, 0, 0}}},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            std::unique_ptr<cRewardsLine> line = make(c.table, c.grid);
            // Clearing first leaves visible just the types the case gives a count to.
            line->clearRewards();
            for (const auto& [type, count] : c.counts)
                line->setReward(type, count, false);
            // Places depend on how many items are visible, so arranging comes after the last count
            // is set.
            line->arrange();
            for (const sPlaced& placed : c.expected)
            {
                cRewardItem* item = line->getItem(placed.type);
                ASSERT_NE(item, nullptr) << placed.type;
                EXPECT_EQ(item->isVisible(), placed.visible) << placed.type;
                if (placed.visible)
                {
                    EXPECT_POINT(item->getPosition(), Engine::cVector2(placed.x, placed.y)) << placed.type;
                }
            }
        }
    }

    TEST_F(RewardsTest, CountsShowTheirSignOnlyWhenSignedAndZeroHides)
    {
        std::unique_ptr<cRewardsLine> line = make(false, "delta=\"80\"");
        // The flag asks for a plus sign: 2 with it reads +2, while 5 without it reads 5.
        line->setReward(cRewardsLine::kRankRise, 2, true);
        line->setReward(cRewardsLine::kStars, 5, false);
        line->setReward(cRewardsLine::kCoins, -3, true);
        EXPECT_EQ(countOf(line->getItem(3)), L"+2");
        EXPECT_EQ(countOf(line->getItem(0)), L"5");
        EXPECT_EQ(countOf(line->getItem(2)), L"-3") << "a loss keeps its minus and gets no plus";
        EXPECT_TRUE(line->getItem(3)->isVisible());

        // Zero hides an item that was visible a moment ago, but its text is still written, as 0
        // without a plus.
        line->setReward(cRewardsLine::kRankRise, 0, true);
        EXPECT_FALSE(line->getItem(3)->isVisible()) << "no rise, no item";
        EXPECT_EQ(countOf(line->getItem(3)), L"0");

        // A type the element has no item for changes nothing.
        line->setReward(1, 9, false);
        EXPECT_EQ(line->getItem(1), nullptr);
        EXPECT_EQ(countOf(line->getItem(0)), L"5");

        // Clearing resets the texts as well as hiding the items, so no old count is left to
        // reappear.
        line->clearRewards();
        for (int type : {0, 2, 3, 4, 10})
        {
            EXPECT_FALSE(line->getItem(type)->isVisible()) << type;
            EXPECT_EQ(countOf(line->getItem(type)), L"0") << type;
        }

        // Items taken out of the line leave its table with them.
        std::unique_ptr<guiObject> taken(line->removeChild(line->getItem(2)->getId()));
        // The item now belongs to the pointer above. If the line still kept it in its table, that
        // entry would outlive the object.
        EXPECT_EQ(line->getItem(2), nullptr);
        // Setting a count for the item just taken out must do nothing, as for a type that had no
        // item from the start.
        line->setReward(cRewardsLine::kCoins, 4, false);
        line->removeAllChildren();
        EXPECT_EQ(line->getItem(0), nullptr);
        // With no children left, clearing and arranging must still work on the empty table.
        line->clearRewards();
        line->arrange();
    }

    // The dialog spreads one reward over two lines: stars, coins and rise as types 0, 2 and 3 on
    // the first, and the six supplies as types 4 to 9 on the second.
    TEST_F(RewardsTest, TheDialogShowsStarsCoinsAndRiseOnOneLineAndTheSuppliesInOneRow)
    {
        cRewardsDialog dialog(element("rewards_dialog"));
        cRewardsLine* first = dialog.getLine(cRewardsDialog::kFirstLine);
        cRewardsLine* second = dialog.getLine(cRewardsDialog::kSecondLine);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(dynamic_cast<cRewardsTable*>(second), nullptr) << "the supplies' line is a line, not a table";
        EXPECT_FALSE(first->getItem(0)->isVisible()) << "built cleared";

        sTournamentReward reward;
        reward.stars = 10;
        reward.coins = 200;
        reward.rangUp = 1;
        // Supply i goes to type i + 4, so the values 1, 3, 5 and 6 land on types 4, 6, 8 and 9.
        // The two zeros leave types 5 and 7 hidden.
        const int supplies[6] = {1, 0, 3, 0, 5, 6};
        std::copy(std::begin(supplies), std::end(supplies), reward.supply);
        dialog.setRewards(reward);

        EXPECT_EQ(countOf(first->getItem(0)), L"10");
        EXPECT_EQ(countOf(first->getItem(2)), L"200");
        // Of the three, the rise is the one shown with a plus.
        EXPECT_EQ(countOf(first->getItem(3)), L"+1");
        // Three items with a delta of 80 round x 480 stand at 400, 480 and 560.
        EXPECT_POINT(first->getItem(0)->getPosition(), Engine::cVector2(400, 200));
        EXPECT_POINT(first->getItem(3)->getPosition(), Engine::cVector2(560, 200));

        // Four supplies in one row of delta 70 round x 480.
        const std::pair<int, float> shown[] = {{4, 375}, {6, 445}, {8, 515}, {9, 585}};
        // Four items span three gaps, so the first stands 1.5 x 70 = 105 left of 480, at 375, and
        // each next one 70 further. Hidden types take no place: 6 follows 4 directly.
        for (const auto& [type, x] : shown)
        {
            EXPECT_TRUE(second->getItem(type)->isVisible()) << type;
            EXPECT_POINT(second->getItem(type)->getPosition(), Engine::cVector2(x, 320));
        }
        EXPECT_FALSE(second->getItem(5)->isVisible());
        EXPECT_FALSE(second->getItem(7)->isVisible());
        EXPECT_EQ(countOf(second->getItem(9)), L"6");

        // A second reward starts from a cleared line.
        dialog.setRewards(sTournamentReward{});
        // The empty reward must hide the coins and the first supply shown before, or the old
        // reward would mix with the new one.
        EXPECT_FALSE(first->getItem(2)->isVisible());
        EXPECT_FALSE(second->getItem(4)->isVisible());
    }

    TEST_F(RewardsTest, TheIconTakesANamedPictureAndTheTitleResets)
    {
        Engine::iXML* xml = node("<reward type=\"0\"><image tag=\"icon\" texture=\"reward_stars\"/>"
                                 "<text tag=\"title\" font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" localized=\"0\"/></reward>");
        cRewardItem item(3, xml);
        item.setCount(4, false); // no count text: nothing happens
        auto* icon = dynamic_cast<guiImage*>(item.getChild("icon"));
        ASSERT_NE(icon, nullptr);
        Engine::cRect before;
        icon->getSprite()->getRect(before);

        // A name the resources do not know must not disturb the sprite, so the rectangle is
        // compared with the one read before the call.
        item.setIcon("no_such_picture.png");
        Engine::cRect kept;
        icon->getSprite()->getRect(kept);
        EXPECT_EQ(kept, before) << "an unknown picture leaves the icon";

        item.setIcon("reward_coins");
        Engine::cRect coins;
        // The expected rectangle is asked from the resources by name, so the test holds wherever
        // the picture lies on its page. The check against the first rectangle shows that the icon
        // really changed.
        m_resources->getTextureRect("reward_coins", coins);
        Engine::cRect shown;
        icon->getSprite()->getRect(shown);
        EXPECT_NE(shown, before);
        EXPECT_EQ(shown, coins) << "the named picture's place on its page";

        // After the reset the title reads the same word as its tag.
        item.resetTitle();
        EXPECT_EQ(dynamic_cast<guiText*>(item.getChild("title"))->getText(), L"title");
    }
}
