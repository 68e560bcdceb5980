// The shop's base-upgrades column on a real X display with the default content the build made:
// branch A with its mines complete and the energy wire at its first level (its root selected)
// matches the reviewed golden image. The column is drawn on its own tab control, without the rest
// of the shop screen and without effects (no exploding manager).
//
// To make the golden image again (after a deliberate change to the art or the layout), run
// scripts/write-golden.sh, then look at tests/game/shop/golden/baseupgrades_column.png before
// committing.
#include "shopcolumnscene.h"

#include "../../common/gamestatekit.h"

#include "common/hierarchies.h"
#include "common/perks.h"
#include "common/profilekeys.h"
#include "config/stringmanager.h"
#include "shop/baseupgradelevelbutton.h"
#include "shop/baseupgradescolumn.h"
#include "shop/baseupgradetree.h"

#include <string>

namespace
{
    using namespace shopscene;

    class BaseUpgradesColumnScreenshot : public ShopColumnScreenshot
    {
    };

    TEST_F(BaseUpgradesColumnScreenshot, BranchAWithTheWireBoughtMatchesTheGoldenImage)
    {
        startShopScene();
        Engine::cStringManager strings;
        auto state = std::make_unique<cGameState>();
        setGameState(state.get());
        state->load();
        state->setStars(20);
        state->setInt(formatProfileKey3(kKeyBaseUpgradeLevel, 0, 0, 1), 3);
        state->setInt(formatProfileKey3(kKeyBaseUpgradeLevel, 0, 0, 2), 1);
        loadBaseUpgradesHierarchies(true);
        cPerks perks;
        setPerks(&perks);
        {
            Engine::iXML* tabsNode = nullptr;
            Engine::iXML* column = nullptr;
            ASSERT_TRUE(findColumn(L"base_upgrades", tabsNode, column));
            cTabbedControlBase tabs(1, tabsNode);
            auto* page = new cPageBaseUpgrades(2, &tabs, "base_upgrades");
            page->load(column);
            tabs.addPage(page);
            tabs.selectPage("base_upgrades");
            ASSERT_NE(page->getUpgradePage(), nullptr);
            cPageBaseUpgradeSub& branch = *page->getUpgradePage()->getBranches().at(0);
            ASSERT_EQ(branch.getLevelCount(), 4);
            ASSERT_EQ(branch.getLevelButton(2)->getLevel(), 1);
            page->getUpgradePage()->refresh();
            expectColumnGolden(tabs, "game/shop/golden/baseupgrades_column.png");
        }
        setPerks(nullptr);
        gamestatetest::endGameState(state);
        clearHierarchies();
        resetAppSettings();
    }
}
