// The shop's collections column on a real X display with the default content the build made:
// three heroes in the collection (one with a commander), a hero in the deck's free slot, the two
// slots for sale and the invite slot, matches the reviewed golden image. The column is drawn on
// its own tab control, without the rest of the shop screen.
//
// To make the golden image again (after a deliberate change to the art or the layout), run
// scripts/write-golden.sh, then look at tests/game/shop/golden/collections_column.png before
// committing.
#include "goldenscene.h"

#include "../../common/gamestatekit.h"

#include "common/appsettings.h"
#include "common/herotowerproperties.h"
#include "common/shellaccess.h"
#include "config/stringmanager.h"
#include "resource/resourcemanager.h"
#include "shop/herotowerscollectionpage.h"
#include "ui/tabbedcontrol.h"
#include "xml/xml.h"

#include <string>

namespace
{
    constexpr int kWidth = 960, kHeight = 640;
    // The palette's night.
    constexpr uint32_t kBackground = 0x23344F;

    class CollectionsColumnScreenshot : public goldentest::GoldenSceneTest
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
        startGoldenScene(kWidth, kHeight, [this] {
            goldentest::copyDefaultContent([this](const std::string& path, const std::string& bytes) { writeData(path, bytes); });
            writeData("sys/strings.xml", qmtest::readFile(qmtest::builtDataPath("sys/strings.xml")));
        });
        readAppSettings();
        Engine::cStringManager strings;
        auto state = std::make_unique<cGameState>();
        setGameState(state.get());
        state->load();
        state->insertCollectionHeroTower(0, hero(0, nullptr));
        state->insertCollectionHeroTower(1, hero(1, "friend_a"));
        state->insertCollectionHeroTower(2, hero(2, nullptr));
        state->setInt("hero_towers_in_collection_additional", 3);
        state->setSlotHeroTower(1, hero(3, nullptr));
        {
            Engine::iXML* layout = m_resources->getXML("shop/shop_extended_view.xml");
            Engine::iXML* back = nullptr;
            Engine::iXML* tabsNode = nullptr;
            ASSERT_TRUE(layout && layout->getChild("shop_back", back) && back && back->getChild("tab_control", tabsNode) && tabsNode);
            Engine::XMLList columns;
            tabsNode->getChildren("shop_column", columns);
            Engine::iXML* collectionsNode = nullptr;
            for (Engine::iXML* column : columns)
                if (column->getAttribute("type") == L"collections")
                    collectionsNode = column;
            ASSERT_NE(collectionsNode, nullptr);
            cTabbedControlBase tabs(1, tabsNode);
            auto* column = new cHeroTowersCollectionPage(2, &tabs, "collections");
            column->load(collectionsNode);
            tabs.addPage(column);
            tabs.selectPage("collections");
            tabs.update(0.0f);

            Engine::sWindowRect client;
            ASSERT_TRUE(m_window->getClientRect(client));
            windowtest::sPicture screenshot;
            goldentest::showScene([&] { drawFrame(kBackground, [&] { tabs.draw(); }); }, client, kBackground, screenshot);
            if (!HasFatalFailure())
                goldentest::expectGolden(screenshot, client, kWidth, kHeight, "game/shop/golden/collections_column.png");
        }
        gamestatetest::endGameState(state);
        resetAppSettings();
    }
}
