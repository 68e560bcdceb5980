// The shop tests' set-up: the goals view's fixture (default content, scene, game state over a
// profile in the case's folder) with the shop's layout, the perks, the supplies control and the
// shop screen in its mode; the shop opened from the selection screen on a tab, its frames, and
// clicks pushed as SDL events; the reports and notices recorded.
#pragma once

#include "goalstestkit.h"

#include "../common/recordingnotices.h"
#include "../common/recordingreports.h"
#include "common/hierarchies.h"
#include "common/perks.h"
#include "common/profilekeys.h"
#include "common/shellstate.h"
#include "shell/appmodes.h"
#include "controls/suppliescontrol.h"
#include "shop/shopextendedview.h"
#include "ui/tabbedcontrol.h"

#include <memory>
#include <string>
#include <vector>

namespace shoptest
{
    using namespace goalstest;

    constexpr float kFrame = 1.0f / 60.0f;

    class ShopTest : public GoalsTest
    {
    protected:
        void SetUp() override
        {
            GoalsTest::SetUp();
            // The shop leaves and enters modes through the shell's switch, as in the program.
            installShellModeSwitch();
            copyGameData("shop");
            // The hierarchies are a process-wide map: each case reads them over its own profile.
            clearHierarchies();
            startGoals();
            m_perks = std::make_unique<cPerks>();
            setPerks(m_perks.get());
            m_supplies = std::make_unique<cSuppliesControl>();
            setSuppliesControl(m_supplies.get());
            m_shop = new cShopExtendedView();
            setModeScreen(kModeShop, m_shop);
        }

        void TearDown() override
        {
            if (appMode == kModeShop)
                unloadMode(kModeShop);
            setModeScreen(kModeShop, nullptr);
            delete m_shop;
            appMode = kModeNone;
            setSuppliesControl(nullptr);
            m_supplies.reset();
            setPerks(nullptr);
            m_perks.reset();
            clearHierarchies();
            GoalsTest::TearDown();
        }

        // Opens the shop from the selection screen on the tab given, and lets its fades end.
        void openShop(const char* tab = "towers")
        {
            appMode = kModeSelection;
            m_state->setString(getProfileKeyName(kKeyShopLastOpenedPage), tab);
            m_shop->setReturnMode(kModeSelection);
            m_shop->setBetweenMissions(false);
            setAppMode(kModeShop, false);
            for (int i = 0; i < 100 && !m_shop->loadPending(); ++i)
            {
            }
            for (int i = 0; i < 30; ++i)
                shopStep();
        }

        // One frame: the input, the shop's update and its drawing. What the update returned.
        int shopFrame(float dt = kFrame)
        {
            beginFrame();
            const int result = m_shop->update(dt);
            m_shop->draw();
            m_renderer->flush();
            return result;
        }

        // One step without drawing (drawing through the device costs many times the shop's
        // logic): for the waits on fades and effects. What the update returned.
        int shopStep(float dt = kFrame)
        {
            readInput();
            return m_shop->update(dt);
        }

        void click(int x, int y)
        {
            clickWith(x, y, [&] { shopFrame(); });
            shopFrame();
        }

        // The shop's column page of a class, or null.
        template <class T> T* columnOf()
        {
            for (cTabbedControlPageBase* page : m_shop->getTabControl()->getPages())
                if (auto* found = dynamic_cast<T*>(page))
                    return found;
            return nullptr;
        }

        std::vector<progresstest::sReportedEvent> upgradeReports()
        {
            std::vector<progresstest::sReportedEvent> found;
            for (const auto& event : m_reports.events())
                if (event.name == "buy_upgrade" || event.name == "upgrade_count")
                    found.push_back(event);
            return found;
        }

        progresstest::cScopedReports m_reports;
        progresstest::cRecordingNotices m_notices;
        std::unique_ptr<cPerks> m_perks;
        std::unique_ptr<cSuppliesControl> m_supplies;
        cShopExtendedView* m_shop = nullptr;
    };
}
