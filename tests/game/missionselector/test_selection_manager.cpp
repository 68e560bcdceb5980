// The selection screen on the default content: loading into its start sub-mode, the back codes
// and the back key per sub-mode, the goals view blocking and hiding the screen's buttons, tool-tips kept
// when the sub-mode does not change, a missing screen file, and a second visit after unload.
#include "selectiontestkit.h"

#include "common/gamestate.h"
#include "gui/guimanager.h"
#include "missionselector/missionselector.h"
#include "missionselector/selectionmanager.h"
#include "missionselector/worldselector.h"
#include "ui/tooltip.h"

namespace
{
    using namespace selectiontest;

    class SelectionManagerTest : public SelectionTest
    {
    protected:
        void SetUp() override
        {
            SelectionTest::SetUp();
            startSelectionContent(withScreenFile());
            startState();
        }

        virtual bool withScreenFile() const { return true; }

        void TearDown() override
        {
            delete getToolTip();
            setToolTip(nullptr);
            SelectionTest::TearDown();
        }

        // The screen entered and loaded with the start sub-mode, as the shell does.
        std::unique_ptr<cSelectionManager> enter(int startMode)
        {
            auto screen = std::make_unique<cSelectionManager>();
            screen->setStartMode(startMode);
            screen->enter();
            for (int step = 0; step < 1000 && !screen->loadPending(); ++step)
            {
            }
            return screen;
        }

        // One frame of the shell in mode 2: the update, then the drawing. The code returned.
        int frame(cSelectionManager& screen)
        {
            beginFrame();
            const int code = screen.update(1.0f / 60.0f);
            screen.draw();
            m_renderer->flush();
            return code;
        }
    };

    TEST_F(SelectionManagerTest, TheBackKeyLeavesTheMissionsForTheWorldsAndTheWorldsForTheMenu)
    {
        auto screen = enter(cSelectionManager::kModeWorlds);
        EXPECT_EQ(screen->getMode(), cSelectionManager::kModeWorlds);
        EXPECT_EQ(frame(*screen), cSelectionManager::kStay);

        screen->setMode(cSelectionManager::kModeMissions);
        EXPECT_TRUE(screen->getMissionSelector()->isShown());
        backPressed = true;
        EXPECT_EQ(frame(*screen), cSelectionManager::kStay);
        EXPECT_FALSE(backPressed);
        EXPECT_EQ(screen->getMode(), cSelectionManager::kModeWorlds);

        backPressed = true;
        EXPECT_EQ(frame(*screen), cSelectionManager::kToMainMenu);
    }

    TEST_F(SelectionManagerTest, StartModeTwoOpensTheCurrentWorldsMissions)
    {
        m_state->setCurrentWorld(1);
        auto screen = enter(cSelectionManager::kModeMissions);
        EXPECT_EQ(screen->getMode(), cSelectionManager::kModeMissions);
        EXPECT_TRUE(screen->getMissionSelector()->isShown());
        EXPECT_EQ(screen->getMissionSelector()->getWorld(), 1);
        frame(*screen);
    }

    TEST_F(SelectionManagerTest, TheGoalsViewTakesTheBackKeyAndTheScreenKeepsItsSubMode)
    {
        auto screen = enter(cSelectionManager::kModeMissions);
        screen->getMissionSelector()->showGoalsView();
        ASSERT_TRUE(screen->getMissionSelector()->hasOpenDialog());
        // The screen's Back and Shop hide under the view (they do not answer there) ...
        frame(*screen);
        const int screenButtons[] = {cSelectionManager::kCommandBack, cSelectionManager::kCommandShop};
        for (int command : screenButtons)
            EXPECT_FALSE(screen->getButtons()->getObject(command)->isVisible()) << command;
        backPressed = true;
        EXPECT_EQ(frame(*screen), cSelectionManager::kStay);
        EXPECT_FALSE(screen->getMissionSelector()->hasOpenDialog());
        EXPECT_EQ(screen->getMode(), cSelectionManager::kModeMissions);
        // ... and show again once it is closed.
        frame(*screen);
        for (int command : screenButtons)
            EXPECT_TRUE(screen->getButtons()->getObject(command)->isVisible()) << command;
    }

    TEST_F(SelectionManagerTest, AConfirmedMissionStartsItAndTheSameSubModeKeepsTheTips)
    {
        setToolTip(new cToolTip());
        auto screen = enter(cSelectionManager::kModeWorlds);
        getToolTip()->requestTip(1, Engine::cVector2(10.0f, 10.0f), false, true);
        const size_t queued = getToolTip()->getQueueSize();
        screen->setMode(cSelectionManager::kModeWorlds);
        EXPECT_EQ(getToolTip()->getQueueSize(), queued);
        screen->setMode(cSelectionManager::kModeMissions);
        EXPECT_EQ(getToolTip()->getQueueSize(), 0u);

        // The goals view's accept (its middle on the 960 x 640 layout) starts the mission.
        screen->getMissionSelector()->showGoalsView();
        int code = cSelectionManager::kStay;
        clickWith(540 + 90, 516 + 28, [&] {
            const int result = frame(*screen);
            code = result == cSelectionManager::kStay ? code : result;
        });
        EXPECT_EQ(code, cSelectionManager::kStartMission);
    }

    class SelectionManagerWithoutScreenFileTest : public SelectionManagerTest
    {
    protected:
        bool withScreenFile() const override { return false; }
    };

    TEST_F(SelectionManagerWithoutScreenFileTest, TheScreenLoadsAndRunsEmpty)
    {
        auto screen = enter(cSelectionManager::kModeWorlds);
        EXPECT_EQ(screen->getMode(), cSelectionManager::kModeNone);
        EXPECT_EQ(screen->getWorldSelector(), nullptr);
        backPressed = true;
        EXPECT_EQ(frame(*screen), cSelectionManager::kStay);
        screen->setMode(cSelectionManager::kModeMissions);
        screen->showWorldSelector();
        screen->onResourcesUpdated();
        screen->unloadAll();
    }

    TEST_F(SelectionManagerTest, UnloadLeavesTheSubModeAndASecondVisitBuildsItAgain)
    {
        auto screen = enter(cSelectionManager::kModeWorlds);
        screen->unloadAll();
        EXPECT_EQ(screen->getMode(), cSelectionManager::kModeNone);
        EXPECT_EQ(screen->getButtons(), nullptr);
        // A second visit builds the screen again.
        screen->enter();
        while (!screen->loadPending())
        {
        }
        EXPECT_EQ(screen->getMode(), cSelectionManager::kModeWorlds);
        frame(*screen);
    }
}
