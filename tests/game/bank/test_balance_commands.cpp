// The developer balance commands against the real game state: the star and coin commands, the
// sample dialog, and the commands that need a bank or a game state doing nothing without them.
#include "mainmenutestkit.h"

#include "bank/balancecommands.h"
#include "common/shellstate.h"

#include <climits>

namespace
{
    using namespace mainmenutest;

    // SetUp stops short of a game state. A case that changes balances calls startState() itself,
    // and CommandsWithoutWhatTheyNeedDoNothing relies on there being none.
    class BalanceCommandsTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            startContent();
        }
    };

    TEST_F(BalanceCommandsTest, StarAndCoinCommandsChangeTheBalances)
    {
        startState();
        struct Case
        {
            const char* command;
            int stars;
            int starsAfter;
            int coinsDelta;
        };
        // The edges are clamped: INT_MAX - 5 plus 20000 would overflow an int and must end at
        // INT_MAX, and 40 stars less 100 must end at 0, not -60.
        const Case cases[] = {
            {"add_20000_stars", 7, 20007, 0},       {"add_20000_stars", INT_MAX - 5, INT_MAX, 0},
            {"add_100_stars", 7, 107, 0},           {"remove_100_stars", 140, 40, 0},
            {"remove_100_stars", 40, 0, 0},         {"remove_all_stars", 99, 0, 0},
            {"add_200_coins", 3, 3, 200},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.command);
            m_state->setStars(c.stars);
            // Coins are compared with the balance read just before the command, so earlier cases
            // do not matter.
            const int coins = m_state->getCoins();
            EXPECT_TRUE(runBalanceCommand(c.command));
            EXPECT_EQ(m_state->getStars(), c.starsAfter);
            EXPECT_EQ(m_state->getCoins(), coins + c.coinsDelta);
        }
        // The trailing space makes this an unknown name: commands match exactly, and false means
        // not recognised.
        EXPECT_FALSE(runBalanceCommand("add_100_stars "));
        EXPECT_EQ(getBalanceCommands().size(), 8u);
    }

    TEST_F(BalanceCommandsTest, CommandsWithoutWhatTheyNeedDoNothing)
    {
        const int mode = appMode;
        // True here says only that the name was recognised; the unchanged appMode shows that
        // start_1_level did not start anything.
        for (const char* command : {"add_100_stars", "remove_all_stars", "add_200_coins", "open_notenabled_ads", "start_1_level"})
            EXPECT_TRUE(runBalanceCommand(command)) << command;
        EXPECT_EQ(appMode, mode);
    }

    TEST_F(BalanceCommandsTest, TheSampleDialogOpensAndDeletesItselfWhenClosed)
    {
        EXPECT_TRUE(runBalanceCommand("test_dialog"));
        ASSERT_EQ(g_dialogsManager->getLayers().size(), 2u);
        for (int frame = 0; frame < 30; ++frame)
            managerFrame();
        // 240 and 176 are the corner of a 480 x 288 box centred on the 960 x 640 screen: (960 -
        // 480) / 2 and (640 - 288) / 2.
        clickWith(240 + 150 + 40, 176 + 212 + 20, [&] { g_dialogsManager->update(1.0f / 60.0f); g_dialogsManager->render(); m_renderer->flush(); });
        for (int frame = 0; frame < 30; ++frame)
            managerFrame();
        EXPECT_EQ(g_dialogsManager->getLayers().size(), 1u);
    }
}
