// The shop's towers column on a real X display with the default content the build made: family 0
// partly bought (its root complete, one branch at its first sub-level, the other just opened, that
// branch selected) matches the reviewed golden image. The column is drawn on its own tab control,
// without the rest of the shop screen and without effects (no exploding manager).
//
// To make the golden image again (after a deliberate change to the art or the layout), run
// scripts/write-golden.sh, then look at tests/game/shop/golden/towers_column.png before committing.
#include "goldenscene.h"

#include "../../common/gamestatekit.h"

#include "common/appsettings.h"
#include "common/perks.h"
#include "common/profilekeys.h"
#include "config/stringmanager.h"
#include "resource/resourcemanager.h"
#include "shop/towerscolumn.h"
#include "shop/towerupgradetree.h"
#include "ui/tabbedcontrol.h"
#include "xml/xml.h"

namespace
{
    constexpr int kWidth = 960, kHeight = 640;
    // The palette's night.
    constexpr uint32_t kBackground = 0x23344F;

    class TowersColumnScreenshot : public goldentest::GoldenSceneTest
    {
    };

    TEST_F(TowersColumnScreenshot, APartlyBoughtFamilyMatchesTheGoldenImage)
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
        state->setStars(5);
        state->setInt(formatProfileKey3(kKeyTowerMaxSubLevel, 0, 0, 0), 2);
        loadTowersHierarchies(true);
        cPerks perks;
        setPerks(&perks);
        {
            Engine::iXML* layout = m_resources->getXML("shop/shop_extended_view.xml");
            Engine::iXML* back = nullptr;
            Engine::iXML* tabsNode = nullptr;
            ASSERT_TRUE(layout && layout->getChild("shop_back", back) && back && back->getChild("tab_control", tabsNode) && tabsNode);
            Engine::XMLList columns;
            tabsNode->getChildren("shop_column", columns);
            ASSERT_FALSE(columns.empty());
            cTabbedControlBase tabs(1, tabsNode);
            auto* column = new cPageTowers(2, &tabs, "towers");
            column->load(columns.front());
            tabs.addPage(column);
            tabs.selectPage("towers");
            ASSERT_NE(column->getTowerPage(), nullptr);
            cPageTowerSub& family = *column->getTowerPage()->getFamilies().at(0);
            ASSERT_EQ(family.getLevelCount(), 3);
            // The root's last sub-level opens both branches and selects the first, which then gets
            // its first sub-level.
            ASSERT_TRUE(family.buySelected());
            ASSERT_EQ(family.getSelectedIndex(), 1);
            ASSERT_TRUE(family.buySelected());
            column->getTowerPage()->refresh();

            Engine::sWindowRect client;
            ASSERT_TRUE(m_window->getClientRect(client));
            windowtest::sPicture screenshot;
            goldentest::showScene([&] { drawFrame(kBackground, [&] { tabs.draw(); }); }, client, kBackground, screenshot);
            if (!HasFatalFailure())
                goldentest::expectGolden(screenshot, client, kWidth, kHeight, "game/shop/golden/towers_column.png");
        }
        setPerks(nullptr);
        gamestatetest::endGameState(state);
        resetAppSettings();
    }
}
