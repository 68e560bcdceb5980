// The shop's towers column on a real X display with the default content the build made: family 0
// partly bought (its root complete, one branch at its first sub-level, the other just opened, that
// branch selected) matches the reviewed golden image. The column is drawn on its own tab control,
// without the rest of the shop screen and without effects (no exploding manager).
//
// To make the golden image again (after a deliberate change to the art or the layout), run
// scripts/write-golden.sh, then look at tests/game/shop/golden/towers_column.png before committing.
#include "shopcolumnscene.h"

#include "../../common/gamestatekit.h"

#include "common/perks.h"
#include "common/profilekeys.h"
#include "config/stringmanager.h"
#include "shop/towerscolumn.h"
#include "shop/towerupgradetree.h"

namespace
{
    using namespace shopscene;

    class TowersColumnScreenshot : public ShopColumnScreenshot
    {
    };

    TEST_F(TowersColumnScreenshot, APartlyBoughtFamilyMatchesTheGoldenImage)
    {
        startShopScene();
        Engine::cStringManager strings;
        auto state = std::make_unique<cGameState>();
        setGameState(state.get());
        state->load();
        state->setStars(5);
        state->setInt(formatProfileKey3(kKeyTowerMaxSubLevel, 0, 0, 0), 2);
        loadTowersHierarchies(true);
        cPerks perks;
        setPerks(&perks);
        {
            Engine::iXML* tabsNode = nullptr;
            Engine::iXML* towersNode = nullptr;
            ASSERT_TRUE(findColumn(L"towers", tabsNode, towersNode));
            cTabbedControlBase tabs(1, tabsNode);
            auto* column = new cPageTowers(2, &tabs, "towers");
            column->load(towersNode);
            tabs.addPage(column);
            tabs.selectPage("towers");
            ASSERT_NE(column->getTowerPage(), nullptr);
            cPageTowerSub& family = *column->getTowerPage()->getFamilies().at(0);
            ASSERT_EQ(family.getLevelCount(), 4) << "the root, its two branches and the engineer past the second";
            // The root's last sub-level opens both branches and selects the first, which then gets
            // its first sub-level.
            ASSERT_TRUE(family.buySelected());
            ASSERT_EQ(family.getSelectedIndex(), 1);
            ASSERT_TRUE(family.buySelected());
            column->getTowerPage()->refresh();
            expectColumnGolden(tabs, "game/shop/golden/towers_column.png");
        }
        setPerks(nullptr);
        gamestatetest::endGameState(state);
        resetAppSettings();
    }
}
