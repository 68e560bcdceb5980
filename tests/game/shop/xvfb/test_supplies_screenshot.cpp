// The shop's supplies column on a real X display with the default content the build made: two
// kinds opened with some stock, the rest still closed, and coins for one purchase, matches the
// reviewed golden image. The column is drawn on its own tab control, without the rest of the shop
// screen and without effects (no exploding manager).
//
// To make the golden image again (after a deliberate change to the art or the layout), run
// scripts/write-golden.sh, then look at tests/game/shop/golden/supplies_column.png before committing.
#include "shopcolumnscene.h"

#include "../../common/gamestatekit.h"

#include "common/shellaccess.h"
#include "config/stringmanager.h"
#include "controls/suppliescontrol.h"
#include "shop/suppliescolumn.h"

#include <string>

namespace
{
    using namespace shopscene;

    class SuppliesColumnScreenshot : public ShopColumnScreenshot
    {
    };

    TEST_F(SuppliesColumnScreenshot, TwoOpenedKindsAndTheClosedRestMatchTheGoldenImage)
    {
        startShopScene();
        Engine::cStringManager strings;
        auto state = std::make_unique<cGameState>();
        setGameState(state.get());
        state->load();
        cSuppliesControl supplies;
        setSuppliesControl(&supplies);
        addSupplies(0, 3);
        addSupplies(1, 0);
        state->setCoins(supplies.getPrice(0).getAmount());
        {
            Engine::iXML* tabsNode = nullptr;
            Engine::iXML* suppliesNode = nullptr;
            ASSERT_TRUE(findColumn(L"supplies", tabsNode, suppliesNode));
            cTabbedControlBase tabs(1, tabsNode);
            auto* column = new cSuppliesColumnPage(2, &tabs, "supplies");
            column->load(suppliesNode);
            tabs.addPage(column);
            tabs.selectPage("supplies");
            tabs.update(0.0f);
            expectColumnGolden(tabs, "game/shop/golden/supplies_column.png");
        }
        setSuppliesControl(nullptr);
        gamestatetest::endGameState(state);
        resetAppSettings();
    }
}
