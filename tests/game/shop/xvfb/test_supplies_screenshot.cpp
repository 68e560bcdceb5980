// The shop's supplies column on a real X display with the default content the build made: two
// kinds opened with some stock, the rest still closed, and coins for one purchase, matches the
// reviewed golden image. The column is drawn on its own tab control, without the rest of the shop
// screen and without effects (no exploding manager).
//
// To make the golden image again (after a deliberate change to the art or the layout), run
// scripts/write-golden.sh, then look at tests/game/shop/golden/supplies_column.png before committing.
#include "goldenscene.h"

#include "../../common/gamestatekit.h"

#include "common/appsettings.h"
#include "common/shellaccess.h"
#include "config/stringmanager.h"
#include "controls/suppliescontrol.h"
#include "resource/resourcemanager.h"
#include "shop/suppliescolumn.h"
#include "ui/tabbedcontrol.h"
#include "xml/xml.h"

#include <string>

namespace
{
    constexpr int kWidth = 960, kHeight = 640;
    // The palette's night.
    constexpr uint32_t kBackground = 0x23344F;

    class SuppliesColumnScreenshot : public goldentest::GoldenSceneTest
    {
    };

    TEST_F(SuppliesColumnScreenshot, TwoOpenedKindsAndTheClosedRestMatchTheGoldenImage)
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
        cSuppliesControl supplies;
        setSuppliesControl(&supplies);
        addSupplies(0, 3);
        addSupplies(1, 0);
        state->setCoins(supplies.getPrice(0).getAmount());
        {
            Engine::iXML* layout = m_resources->getXML("shop/shop_extended_view.xml");
            Engine::iXML* back = nullptr;
            Engine::iXML* tabsNode = nullptr;
            ASSERT_TRUE(layout && layout->getChild("shop_back", back) && back && back->getChild("tab_control", tabsNode) && tabsNode);
            Engine::XMLList columns;
            tabsNode->getChildren("shop_column", columns);
            Engine::iXML* suppliesNode = nullptr;
            for (Engine::iXML* column : columns)
                if (column->getAttribute("type") == L"supplies")
                    suppliesNode = column;
            ASSERT_NE(suppliesNode, nullptr);
            cTabbedControlBase tabs(1, tabsNode);
            auto* column = new cSuppliesColumnPage(2, &tabs, "supplies");
            column->load(suppliesNode);
            tabs.addPage(column);
            tabs.selectPage("supplies");
            tabs.update(0.0f);

            Engine::sWindowRect client;
            ASSERT_TRUE(m_window->getClientRect(client));
            windowtest::sPicture screenshot;
            goldentest::showScene([&] { drawFrame(kBackground, [&] { tabs.draw(); }); }, client, kBackground, screenshot);
            if (!HasFatalFailure())
                goldentest::expectGolden(screenshot, client, kWidth, kHeight, "game/shop/golden/supplies_column.png");
        }
        setSuppliesControl(nullptr);
        gamestatetest::endGameState(state);
        resetAppSettings();
    }
}
