// The shop's columns on a real X display: a scene at the game's size over the default content the
// build made, the layout's column of one type, and a column's tab control drawn and compared with
// its reviewed golden image. Each column is drawn on its own tab control, without the rest of the
// shop screen.
#pragma once

#include "goldenscene.h"

#include "common/appsettings.h"
#include "resource/resourcemanager.h"
#include "ui/tabbedcontrol.h"
#include "xml/xml.h"

#include <string>

namespace shopscene
{
    constexpr int kWidth = 960, kHeight = 640;
    // The palette's night.
    constexpr uint32_t kBackground = 0x23344F;

    class ShopColumnScreenshot : public goldentest::GoldenSceneTest
    {
    protected:
        // The scene over a copy of the default content with its strings, and the app settings read.
        void startShopScene()
        {
            startGoldenScene(kWidth, kHeight, [this] {
                goldentest::copyDefaultContent([this](const std::string& path, const std::string& bytes) { writeData(path, bytes); });
                writeData("sys/strings.xml", qmtest::readFile(qmtest::builtDataPath("sys/strings.xml")));
            });
            readAppSettings();
        }

        // The shop layout's tab control and its column of that type; false when either is missing.
        bool findColumn(const wchar_t* type, Engine::iXML*& tabsNode, Engine::iXML*& column)
        {
            Engine::iXML* layout = m_resources->getXML("shop/shop_extended_view.xml");
            Engine::iXML* back = nullptr;
            tabsNode = nullptr;
            column = nullptr;
            if (!layout || !layout->getChild("shop_back", back) || !back || !back->getChild("tab_control", tabsNode) || !tabsNode)
                return false;
            Engine::XMLList columns;
            tabsNode->getChildren("shop_column", columns);
            for (Engine::iXML* candidate : columns)
                if (candidate->getAttribute("type") == type)
                    column = candidate;
            return column != nullptr;
        }

        // The tab control drawn in the window matches the golden image of that name.
        void expectColumnGolden(cTabbedControlBase& tabs, const std::string& golden)
        {
            Engine::sWindowRect client;
            ASSERT_TRUE(m_window->getClientRect(client));
            windowtest::sPicture screenshot;
            goldentest::showScene([&] { drawFrame(kBackground, [&] { tabs.draw(); }); }, client, kBackground, screenshot);
            if (!HasFatalFailure())
                goldentest::expectGolden(screenshot, client, kWidth, kHeight, golden);
        }
    };
}
