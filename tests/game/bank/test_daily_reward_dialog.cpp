// The daily reward dialog on the default content with the real manager and game state: the rows'
// marks for today, the bonus icons before and after collecting, collecting by a click, the close
// timing, purchase results, a template without an item size, and the manager opening it.
#include "mainmenutestkit.h"

#include "bank/dailyrewarddialog.h"
#include "mainmenu/dailyreward.h"
#include "ui/guilistadv.h"

#include <fstream>
#include <sstream>

namespace
{
    using namespace mainmenutest;

    // Each test stores a date and pack in the game state, has a real manager decide today from
    // them, then builds the dialog on that manager and reads the rows' icons back. The dialog gets
    // a raw pointer, so the manager must outlive it.
    class DailyRewardDialogTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            startContent();
            startState();
        }

        void TearDown() override
        {
            // The opener is static and would otherwise carry over into the next test.
            cDailyRewardManager::setDialogOpener(nullptr);
            // The manager goes while what the base fixture set up still stands.
            m_manager.reset();
            MainMenuTest::TearDown();
        }

        // A manager whose today is that pack (0 to 6), decided from a server date.
        void startManager(int today)
        {
            // An empty date counts as the first reward and gives pack 0, whatever pack is stored.
            // Otherwise the stored date is the day before the server's, so the pack after the
            // stored one is due: for today 3, pack 2 is stored and 3 follows.
            m_state->setString("daily_last_date", today == 0 ? "" : "20260309 080000");
            m_state->setInt("daily_last_day_pack_number", today - 1);
            m_manager = std::make_unique<cDailyRewardManager>();
            m_manager->onServerTime("2026-03-10 08:00:00");
            ASSERT_EQ(m_manager->getDayPackNumber(), today);
        }

        // The default layout with one text replaced.
        void patchLayout(const std::string& from, const std::string& to)
        {
            // Call this before constructing the dialog. A failed assertion here leaves this helper
            // but not the calling test.
            const std::string path = dataFolder() + "mainmenu/daily_reward_dialog.xml";
            std::stringstream text;
            // The whole file is read into memory first, because the write below truncates the same
            // path.
            text << std::ifstream(path).rdbuf();
            std::string layout = text.str();
            const size_t at = layout.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            layout.replace(at, from.size(), to);
            std::ofstream(path, std::ios::trunc) << layout;
        }

        // A missing row, a missing icon and a hidden icon all give false, so a false result alone
        // does not tell them apart.
        static bool iconShown(cDailyRewardDialog& dialog, int row, const char* icon)
        {
            guiUnion* union_ = dialog.getRow(row);
            guiObject* child = union_ ? union_->getChild(icon) : nullptr;
            return child && child->isVisible();
        }

        static std::vector<int> rowsWith(cDailyRewardDialog& dialog, const char* icon)
        {
            std::vector<int> rows;
            for (int i = 0; i < 7; ++i)
                if (iconShown(dialog, i, icon))
                    rows.push_back(i);
            return rows;
        }

        // Clicks at (430, 556), running dialog frames through the callback. The dialog must
        // already be shown, and the callers let 30 frames pass first.
        void collect()
        {
            clickWith(240 + 150 + 40, 20 + 516 + 20, [&] { g_dialogsManager->update(1.0f / 60.0f); g_dialogsManager->render(); m_renderer->flush(); });
        }

        std::unique_ptr<cDailyRewardManager> m_manager;
    };

    TEST_F(DailyRewardDialogTest, TodaysRowAndTheCollectedDaysAreMarked)
    {
        // Day 0 has no earlier rows, so no row may be marked completed; day 3 expects rows 0, 1
        // and 2.
        for (int today : {0, 3})
        {
            SCOPED_TRACE(today);
            startManager(today);
            cDailyRewardDialog dialog(m_manager.get());
            ASSERT_NE(dialog.getList(), nullptr);
            EXPECT_EQ(dialog.getList()->getItemCount(), 7u);
            EXPECT_EQ(rowsWith(dialog, "ico_today"), std::vector<int>{today});
            std::vector<int> collected;
            for (int i = 0; i < today; ++i)
                collected.push_back(i);
            EXPECT_EQ(rowsWith(dialog, "ico_completed"), collected);
        }
    }

    TEST_F(DailyRewardDialogTest, CollectingPaysMarksTheRowAndClosesWithTheBonusIconsMoved)
    {
        m_state->setInt("daily_permanent_bonus_buy", 1);
        startManager(3);
        m_state->setStars(0);
        auto* dialog = new cDailyRewardDialog(m_manager.get());
        // Nothing in the test deletes the dialog; closing it does.
        dialog->m_deleteOnClose = true;
        dialog->show();
        EXPECT_EQ(rowsWith(*dialog, "ico_bonus"), (std::vector<int>{3, 4, 5, 6}));
        for (int frame = 0; frame < 30; ++frame)
            managerFrame();
        collect();
        ASSERT_TRUE(dialog->isCollecting());
        // Day 4 of the default packs gives 10 stars, doubled by the bonus.
        EXPECT_EQ(m_state->getStars(), 20);
        EXPECT_FALSE(m_manager->isRewardPending());
        // Today's bonus icon goes at once on collecting, while the completed mark waits for the
        // effect time.
        EXPECT_EQ(rowsWith(*dialog, "ico_bonus"), (std::vector<int>{4, 5, 6}));
        EXPECT_FALSE(iconShown(*dialog, 3, "ico_completed"));
        // "effect_time" 0.5 s marks the row; "close_delay" 1 s closes the dialog.
        for (int frame = 0; frame < 36; ++frame)
            managerFrame();
        // At 60 frames a second, 36 frames are 0.6 s: past the effect, short of the close.
        EXPECT_TRUE(iconShown(*dialog, 3, "ico_completed"));
        for (int frame = 0; frame < 40; ++frame)
            managerFrame();
        // Now 76 frames, about 1.27 s, have passed. The dialog may be deleted, so the layer count
        // is checked and not the pointer.
        EXPECT_EQ(g_dialogsManager->getLayers().size(), 1u);
    }

    TEST_F(DailyRewardDialogTest, AnEffectLongerThanTheCloseDelayNeverMarksTheRow)
    {
        patchLayout("effect_time=\"0.5\"", "effect_time=\"3\"");
        startManager(2);
        // Held on the stack so that its rows can still be read after it has finished.
        cDailyRewardDialog dialog(m_manager.get());
        dialog.show();
        for (int frame = 0; frame < 30; ++frame)
            managerFrame();
        collect();
        ASSERT_TRUE(dialog.isCollecting());
        int finished = 0;
        // Updated directly to catch the value that reports the close. The 90 frames are 1.5 s,
        // beyond the 1 s close delay but short of the 3 s effect.
        for (int frame = 0; frame < 90 && !finished; ++frame)
            finished = dialog.update(1.0f / 60.0f);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(iconShown(dialog, 2, "ico_completed"));
    }

    TEST_F(DailyRewardDialogTest, PurchaseResultsSetTheBonusOnlyForItsKey)
    {
        startManager(1);
        cDailyRewardDialog dialog(m_manager.get());
        EXPECT_TRUE(rowsWith(dialog, "ico_bonus").empty());
        EXPECT_EQ(dialog.getPurchaseKeys(), std::vector<std::string>{"daily_bonus"});
        struct Case
        {
            const char* key;
            int status;
            int bonus;
            std::vector<int> bonusRows;
        };
        // The successful purchase comes last because the bonus stays in the state once set. Its
        // icons start at row 1, today, and skip the day already past.
        const Case cases[] = {{"other", 0, 0, {}}, {"daily_bonus", 3, 0, {}}, {"daily_bonus", 0, 1, {1, 2, 3, 4, 5, 6}}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.status));
            // The result is true even for another key or a failed status; it is false for the
            // dialog without a manager below.
            EXPECT_TRUE(dialog.onTransactionFinished(c.key, c.status, 0));
            EXPECT_EQ(m_state->getInt("daily_permanent_bonus_buy", 0), c.bonus);
            EXPECT_EQ(rowsWith(dialog, "ico_bonus"), c.bonusRows);
        }
        EXPECT_FLOAT_EQ(m_manager->getMultiplier(), 2.0f);
        cDailyRewardDialog orphan(nullptr);
        EXPECT_FALSE(orphan.onTransactionFinished("daily_bonus", 0, 0));
    }

    TEST_F(DailyRewardDialogTest, ATemplateWithoutItemSizeStillOpensOnToday)
    {
        // The leading space is part of the match, so the attribute is removed whole.
        patchLayout(" item_offset=\"64\"", "");
        startManager(5);
        cDailyRewardDialog dialog(m_manager.get());
        ASSERT_NE(dialog.getList(), nullptr);
        EXPECT_EQ(rowsWith(dialog, "ico_today"), std::vector<int>{5});
    }

    TEST_F(DailyRewardDialogTest, TheManagerOpensItWhenARewardIsDue)
    {
        // Needed before the update, since the manager opens its reward dialog through the
        // registered opener.
        cDailyRewardDialog::install();
        startManager(0);
        m_manager->update(0.1f, 2);
        EXPECT_TRUE(m_manager->m_dialogOpen);
        ASSERT_EQ(g_dialogsManager->getLayers().size(), 2u);
        // The layer count alone would also fit another dialog, such as the no-internet notice, so
        // the type is checked too.
        EXPECT_NE(dynamic_cast<cDailyRewardDialog*>(g_dialogsManager->getLayers().back().back()), nullptr);
    }
}
