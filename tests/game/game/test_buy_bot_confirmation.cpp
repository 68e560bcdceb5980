// The buy-bot notice in a battle: a hero tower without a free commander opens it, it blocks the
// battle's panels while shown, "close_btn" closes it, a second request replaces it, and a layout
// without a caption still opens and closes.
#include "missionscreenkit.h"

#include "common/commandersstore.h"
#include "shop/collection/buybotconfirmation.h"
#include "ui/dialogsmanager.h"

namespace
{
    using namespace missionscreentest;

    class BuyBotConfirmationTest : public MissionScreenTest
    {
    protected:
        // Logic steps of the shell's dialog manager (which runs the notice) over the screen,
        // nothing drawn.
        void dialogFrames(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                step();
                g_dialogsManager->update(kFrame);
            }
        }
        // The notice is 400 x 240 in the middle of the 960 x 640 screen; its button at (110, 164).
        void clickClose()
        {
            clickWith(480, 389, [&] {
                m_screen->update(kFrame);
                g_dialogsManager->update(kFrame);
                g_dialogsManager->render();
            });
            dialogFrames(30);
        }
    };
}

TEST_F(BuyBotConfirmationTest, AHeroTowerWithoutAFreeCommanderOpensTheNoticeWhichBlocksUntilClosed)
{
    start();
    ASSERT_EQ(m_state->getCommandersStore().getCommanderCount(), 0u);
    loadTowersHierarchies(true);
    const Engine::cVector2 at(330.0f, 340.0f);
    cTowerBase* tower = getTowersManager()->createTower(0, getTowersHierarchy(0)->getRootNode(0), 0, &at, false);
    getTowersManager()->addTower(tower);
    getTowersManager()->assignCommander(tower);
    cBuyBotConfirmation* notice = m_screen->getBuyBotConfirmation();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->getCaptionText().empty());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(m_screen->isUiBlocking());

    // A second request replaces the first.
    m_screen->showBuyBotConfirmation();
    ASSERT_NE(m_screen->getBuyBotConfirmation(), nullptr);
    dialogFrames(30);
    EXPECT_TRUE(m_screen->isUiBlocking());
    clickClose();
    EXPECT_FALSE(m_screen->getBuyBotConfirmation()->isVisible());
    EXPECT_FALSE(m_screen->isUiBlocking());
}

TEST_F(BuyBotConfirmationTest, WithoutACaptionTheNoticeStillOpensAndCloses)
{
    start();
    writeData("game/confirmation_buy_bot.xml",
              "<confirmation_buy_bot size=\"400,240\" autocenter=\"1\">" + boxButton("button", 110, 164, 180, 50, "FF0000FF", " tag=\"close_btn\"") +
                  "</confirmation_buy_bot>");
    m_screen->showBuyBotConfirmation();
    EXPECT_TRUE(m_screen->getBuyBotConfirmation()->getCaptionText().empty());
    EXPECT_TRUE(m_screen->isUiBlocking());
    dialogFrames(30);
    clickClose();
    EXPECT_FALSE(m_screen->isUiBlocking());
}
