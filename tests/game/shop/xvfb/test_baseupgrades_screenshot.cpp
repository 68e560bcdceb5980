// The shop's base-upgrades column on a real X display with the default content the build made:
// branch A with its mines complete and the energy wire at its first level (its root selected)
// matches the reviewed golden image. The column is drawn on its own tab control, without the rest
// of the shop screen and without effects (no exploding manager).
//
// To make the golden image again (after a deliberate change to the art or the layout), run
// scripts/write-golden.sh, then look at tests/game/shop/golden/baseupgrades_column.png before
// committing.
#include "goldenscene.h"

#include "../../common/gamestatekit.h"

#include "common/appsettings.h"
#include "common/hierarchies.h"
#include "common/perks.h"
#include "common/profilekeys.h"
#include "config/stringmanager.h"
#include "resource/resourcemanager.h"
#include "shop/baseupgradelevelbutton.h"
#include "shop/baseupgradescolumn.h"
#include "shop/baseupgradetree.h"
#include "ui/tabbedcontrol.h"
#include "xml/xml.h"

#include <string>

namespace
{
    constexpr int kWidth = 960, kHeight = 640;
    // The palette's night.
    constexpr uint32_t kBackground = 0x23344F;

    class BaseUpgradesColumnScreenshot : public goldentest::GoldenSceneTest
    {
    };

    TEST_F(BaseUpgradesColumnScreenshot, BranchAWithTheWireBoughtMatchesTheGoldenImage)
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
        state->setStars(20);
        state->setInt(formatProfileKey3(kKeyBaseUpgradeLevel, 0, 0, 1), 3);
        state->setInt(formatProfileKey3(kKeyBaseUpgradeLevel, 0, 0, 2), 1);
        loadBaseUpgradesHierarchies(true);
        cPerks perks;
        setPerks(&perks);
        {
            Engine::iXML* layout = m_resources->getXML("shop/shop_extended_view.xml");
            Engine::iXML* back = nullptr;
            Engine::iXML* tabsNode = nullptr;
            ASSERT_TRUE(layout && layout->getChild("shop_back", back) && back && back->getChild("tab_control", tabsNode) && tabsNode);
            Engine::XMLList columns;
            tabsNode->getChildren("shop_column", columns);
            Engine::iXML* column = nullptr;
            for (Engine::iXML* candidate : columns)
                if (candidate->getAttribute("type") == L"base_upgrades")
                    column = candidate;
            ASSERT_NE(column, nullptr);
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

            Engine::sWindowRect client;
            ASSERT_TRUE(m_window->getClientRect(client));
            windowtest::sPicture screenshot;
            goldentest::showScene([&] { drawFrame(kBackground, [&] { tabs.draw(); }); }, client, kBackground, screenshot);
            if (!HasFatalFailure())
                goldentest::expectGolden(screenshot, client, kWidth, kHeight, "game/shop/golden/baseupgrades_column.png");
        }
        setPerks(nullptr);
        gamestatetest::endGameState(state);
        clearHierarchies();
        resetAppSettings();
    }
}
