// The shop's collections column on a real X display with the default content the build made:
// three heroes in the collection (one with a commander), a hero in the deck's free slot, the two
// slots for sale, a free commander (its avatar on a frame) and the invite slot, matches the
// reviewed golden image. The column is drawn on
// its own tab control, without the rest of the shop screen.
//
// To make the golden image again (after a deliberate change to the art or the layout), run
// scripts/write-golden.sh, then look at tests/game/shop/golden/collections_column.png before
// committing.
#include "shopcolumnscene.h"

#include "../../common/gamestatekit.h"

#include "common/commandersstore.h"
#include "common/herotowerproperties.h"
#include "common/shellaccess.h"
#include "config/stringmanager.h"
#include "shop/herotowerscollectionpage.h"

#include <string>

namespace
{
    using namespace shopscene;

    class CollectionsColumnScreenshot : public ShopColumnScreenshot
    {
    };

    cHeroTowerProperties hero(int kind, const char* owner)
    {
        cHeroTowerProperties tower;
        tower.m_kind = kind;
        if (owner)
        {
            tower.m_commander.m_kind = 1;
            tower.m_commander.m_owner.m_fuid = owner;
        }
        return tower;
    }

    TEST_F(CollectionsColumnScreenshot, HeroesInTheCollectionAndTheDeckMatchTheGoldenImage)
    {
        startShopScene();
        Engine::cStringManager strings;
        auto state = std::make_unique<cGameState>();
        setGameState(state.get());
        state->load();
        state->insertCollectionHeroTower(0, hero(0, nullptr));
        state->insertCollectionHeroTower(1, hero(1, "friend_a"));
        state->insertCollectionHeroTower(2, hero(2, nullptr));
        state->setInt("hero_towers_in_collection_additional", 3);
        state->setSlotHeroTower(1, hero(3, nullptr));
        cCommander free = hero(0, "friend_b").m_commander;
        free.m_level = 2;
        const unsigned first = 0;
        state->getCommandersStore().insertCommander(&first, free);
        state->setInt("commanders_additional", 1);
        {
            Engine::iXML* tabsNode = nullptr;
            Engine::iXML* collectionsNode = nullptr;
            ASSERT_TRUE(findColumn(L"collections", tabsNode, collectionsNode));
            cTabbedControlBase tabs(1, tabsNode);
            auto* column = new cHeroTowersCollectionPage(2, &tabs, "collections");
            column->load(collectionsNode);
            tabs.addPage(column);
            tabs.selectPage("collections");
            tabs.update(0.0f);
            expectColumnGolden(tabs, "game/shop/golden/collections_column.png");
        }
        gamestatetest::endGameState(state);
        resetAppSettings();
    }
}
