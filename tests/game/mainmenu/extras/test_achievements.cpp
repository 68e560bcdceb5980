// The achievements dialog over the real events store, the notices and the profile's achievement
// values: rows built by the store's replay, what a row shows in each state, collecting a reward
// once (and still taken after the events file is read again), progress and removal reaching the
// open dialog, a threshold of 0, and the menu's button.
#include "extrastestkit.h"

#include "common/achievementids.h"
#include "common/appsettings.h"
#include "common/shellaccess.h"
#include "controls/notification.h"
#include "controls/radialprogressbar.h"
#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "gui/guitext.h"
#include "logic/achievements.h"
#include "mainmenu/achievements.h"
#include "ui/configurableguiunion.h"
#include "ui/guilist.h"
#include "ui/guislider.h"

#include "filesizelimit.h"

#include <memory>

namespace
{
    using namespace extrastest;

    // The 720 x 580 dialog centred on 960 x 640, its list at (30, 80) with 80-unit rows: the
    // first row's "get" button and the close button.
    constexpr int kFirstGetX = 120 + 30 + 508 + 60, kFirstGetY = 30 + 80 + 18 + 22;
    constexpr int kCloseX = 120 + 270 + 90, kCloseY = 30 + 504 + 28;
    // The menu's achievements button.
    constexpr int kAchievementsX = 20 + 90, kAchievementsY = 24 + 28;
    // The first achievement with a row: five stars.
    constexpr int kFirstKind = 1;
    // An achievement whose row shows its progress.
    constexpr int kProgressKind = 10;

    class AchievementsTest : public MenuExtrasTest
    {
    protected:
        void SetUp() override
        {
            MenuExtrasTest::SetUp();
            readAppSettings();
            startAchievements();
            m_notification = std::make_unique<cNotification>();
            setNotification(m_notification.get());
            startStore();
        }

        void TearDown() override
        {
            m_dialog.reset();
            m_menu.reset();
            setEventsStore(nullptr);
            m_store.reset();
            setNotification(nullptr);
            m_notification.reset();
            Engine::setAchievementsSystem(nullptr);
            resetAppSettings();
            MenuExtrasTest::TearDown();
        }

        // A new store reading the profile's events file and the defaults.
        void startStore()
        {
            setEventsStore(nullptr);
            m_store = std::make_unique<cEventsStore>();
            setEventsStore(m_store.get());
            m_store->load();
            m_store->update(0.0f);
        }

        cAchievements& openDialog()
        {
            m_dialog = std::make_unique<cAchievements>();
            m_dialog->show(true);
            return *m_dialog;
        }

        cAchievementEventInfo* event(int kind)
        {
            return dynamic_cast<cAchievementEventInfo*>(m_store->findEventByName(getNotificationName(kind)));
        }

        guiObject* widget(int kind, const char* name)
        {
            cConfigurableGuiUnion* row = m_dialog ? m_dialog->findRow(kind) : nullptr;
            return row ? row->getChild(name) : nullptr;
        }

        // A frame of the dialog's owner: the store's delivery, then the dialog.
        bool dialogFrame()
        {
            m_store->update(1.0f / 60.0f);
            return ownerFrame(*m_dialog);
        }

        void complete(int kind) { m_notification->setAchievementProgress(kind, 100.0f); }

        std::unique_ptr<cNotification> m_notification;
        std::unique_ptr<cEventsStore> m_store;
        std::unique_ptr<cAchievements> m_dialog;
    };

    TEST_F(AchievementsTest, RowsComeFromTheReplayForAchievementsWithARowLayoutOnly)
    {
        // The defaults hold every achievement but those the store keeps out (0, 17 to 21): 36 of
        // the kinds 0 to 41, and the prize boxes' kind 43.
        auto refused = std::make_unique<cAchievementEventInfo>("TweetyBird");
        m_store->postEvent(refused.get(), 0);
        EXPECT_EQ(m_store->getPendingState(refused.get()), -1) << "the store keeps the record out";
        if (m_store->getPendingState(refused.get()) != -1)
            refused.release();
        m_store->postEvent(new cEventInfo(kEventSimpleMessage, "note"), 0);
        m_store->update(0.0f);
        openDialog();
        EXPECT_EQ(m_dialog->getRowCount(), 37u);
        EXPECT_EQ(m_dialog->getList()->getItemCount(), 37u);
        EXPECT_EQ(m_dialog->findRow(18), nullptr) << "not in the store";
        EXPECT_EQ(m_dialog->findRow(0), nullptr);
        ASSERT_NE(m_dialog->findRow(kFirstKind), nullptr);
        auto* amount = dynamic_cast<guiText*>(widget(kFirstKind, "amount"));
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->getText(), L"\u00A9 5") << "the star sign of the reward font";
        auto* coins = dynamic_cast<guiText*>(widget(2, "amount"));
        ASSERT_NE(coins, nullptr);
        EXPECT_EQ(coins->getText(), L"\u00AE 50");
        dialogFrame();
    }

    TEST_F(AchievementsTest, ARowShowsWhatItsAchievementsStateAllows)
    {
        // Rows of a layout with or without "amount", filled from a real record.
        const char* kWithAmount = R"(<menu_notifications><button_ex tag="get"/><image tag="complited_icon"/><image tag="not_complited"/><text tag="amount"/></menu_notifications>)";
        const char* kWithoutAmount = R"(<menu_notifications><button_ex tag="get"/><image tag="complited_icon"/><image tag="not_complited"/></menu_notifications>)";
        const struct
        {
            const char* name;
            int progress;
            bool done;
            const char* layout;
            bool completeIcon, getVisible, getEnabled;
        } cases[] = {
            {"complete, taken", 100, true, kWithAmount, true, false, false},
            {"complete, not taken", 100, false, kWithAmount, true, true, true},
            {"open, with amount", 40, false, kWithAmount, false, true, false},
            {"open, without amount", 40, false, kWithoutAmount, false, false, false},
        };
        for (const auto& c : cases)
        {
            cAchievementEventInfo record(kFirstKind);
            record.m_progress = c.progress;
            if (c.done)
            {
                setEventsStore(nullptr);
                record.cEventInfo::markDone();
                setEventsStore(m_store.get());
            }
            cConfigurableGuiUnion row(1, nullptr, new cGuiFactoryForAchievements());
            row.load(node(c.layout));
            new cAchievementCommandHandler(&row, record);
            EXPECT_EQ(row.getChild("complited_icon")->isVisible(), c.completeIcon) << c.name;
            EXPECT_EQ(row.getChild("not_complited")->isVisible(), !c.completeIcon) << c.name;
            EXPECT_EQ(row.getChild("get")->isVisible(), c.getVisible) << c.name;
            EXPECT_EQ(row.getChild("get")->isEnabled(), c.getEnabled) << c.name;
        }
    }

    TEST_F(AchievementsTest, GetPaysOnceAndStaysTakenAfterTheEventsFileIsReadAgain)
    {
        complete(kFirstKind);
        m_store->update(0.0f);
        openDialog();
        ASSERT_TRUE(widget(kFirstKind, "get")->isEnabled());
        const int stars = m_state->getStars();
        clickOwner(*m_dialog, kFirstGetX, kFirstGetY);
        EXPECT_EQ(m_state->getStars(), stars + 5);
        EXPECT_TRUE(event(kFirstKind)->isDone());
        dialogFrame();
        EXPECT_FALSE(widget(kFirstKind, "get")->isVisible()) << "the store's change refreshed the row";
        EXPECT_TRUE(widget(kFirstKind, "complited_icon")->isVisible());
        clickOwner(*m_dialog, kFirstGetX, kFirstGetY);
        dialogFrame();
        EXPECT_EQ(m_state->getStars(), stars + 5) << "paid once";

        // A restart: the profile, the game state and a new store read from the files.
        m_dialog.reset();
        reopenProfile();
        EXPECT_EQ(m_state->getStars(), stars + 5);
        startStore();
        ASSERT_NE(event(kFirstKind), nullptr);
        EXPECT_TRUE(event(kFirstKind)->isDone());
        openDialog();
        EXPECT_FALSE(widget(kFirstKind, "get")->isVisible());
    }

    TEST_F(AchievementsTest, ARewardWhoseTakingNeverReachedTheEventsFileIsNotPaidAgain)
    {
        complete(kFirstKind);
        m_store->update(0.0f);
        openDialog();
        const int stars = m_state->getStars();
        clickOwner(*m_dialog, kFirstGetX, kFirstGetY);
        ASSERT_EQ(m_state->getStars(), stars + 5);
        {
            // The profile holds the reward; the events file's write of the taken record fails.
            const qmtest::cFileSizeLimit fullDisk(64);
            dialogFrame();
        }

        // The next start finds the record open; its get takes it and pays nothing.
        m_dialog.reset();
        reopenProfile();
        EXPECT_EQ(m_state->getStars(), stars + 5);
        startStore();
        ASSERT_NE(event(kFirstKind), nullptr);
        ASSERT_FALSE(event(kFirstKind)->isDone());
        openDialog();
        clickOwner(*m_dialog, kFirstGetX, kFirstGetY);
        dialogFrame();
        EXPECT_TRUE(event(kFirstKind)->isDone());
        EXPECT_EQ(m_state->getStars(), stars + 5) << "paid again";
    }

    TEST_F(AchievementsTest, ProgressAndRemovalReachTheOpenDialog)
    {
        openDialog();
        ASSERT_NE(m_dialog->findRow(kProgressKind), nullptr);
        auto* percent = dynamic_cast<guiText*>(widget(kProgressKind, "percent_text"));
        auto* bar = dynamic_cast<cRadialProgressBar*>(widget(kProgressKind, "progress"));
        ASSERT_NE(percent, nullptr);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(percent->getText(), L"0");
        m_notification->setAchievementProgress(kProgressKind, 40.0f);
        dialogFrame();
        EXPECT_EQ(percent->getText(), L"40");
        EXPECT_FLOAT_EQ(bar->getProgress(), 0.4f);
        EXPECT_TRUE(widget(kProgressKind, "not_complited_with_progress")->isVisible());
        EXPECT_FALSE(widget(kProgressKind, "not_complited")->isVisible());

        const size_t rows = m_dialog->getRowCount();
        m_store->postEvent(event(kProgressKind), 3);
        dialogFrame();
        EXPECT_EQ(m_dialog->findRow(kProgressKind), nullptr);
        EXPECT_EQ(m_dialog->getRowCount(), rows - 1);
        EXPECT_EQ(m_dialog->getList()->getItemCount(), rows - 1);
    }

    TEST_F(AchievementsTest, AThresholdOfZeroMakesEveryAchievementComplete)
    {
        auto settings = node(R"(<app_settings><common_settings APP_SETTINGS_ACHIEVEMENT_COMPLETE="0"/></app_settings>)");
        resetAppSettings();
        readAppSettingsFrom(settings);
        openDialog();
        EXPECT_TRUE(widget(kProgressKind, "complited_icon")->isVisible());
        EXPECT_FALSE(widget(kProgressKind, "progress")->isVisible());
        EXPECT_FALSE(widget(kProgressKind, "percent_text")->isVisible());
        EXPECT_TRUE(widget(kFirstKind, "get")->isEnabled());
        dialogFrame();
    }

    TEST_F(AchievementsTest, TheListScrollsByADragAndItsKnobRunsDownInsideThePanel)
    {
        cAchievements& dialog = openDialog();
        guiList* list = dialog.getList();
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->getItemCount() * list->getPitch(), 400u) << "more rows than the list shows";
        guiSlider* slider = list->getSlider();
        ASSERT_NE(slider, nullptr);
        EXPECT_TRUE(slider->isVisible());
        EXPECT_TRUE(slider->isVertical()) << "the knob runs along the vertical list";
        // The knob's track (relative to the list at 30, 80) and the wheel's box stay in the
        // 760 x 580 panel.
        for (const Engine::cRect* box : {slider->getTrackRect(), slider->getWheelRect()})
        {
            ASSERT_NE(box, nullptr);
            EXPECT_GE(30.0f + box->left, 0.0f);
            EXPECT_LE(30.0f + box->right, 760.0f);
            EXPECT_LE(80.0f + box->bottom, 580.0f);
        }

        // A drag up over the rows, in the middle of the list, scrolls it on; a drag down back.
        const int x = 120 + 30 + 300, y = 30 + 80 + 300;
        move(x, y);
        press(x, y);
        ownerFrame(dialog);
        for (int step = 1; step <= 10; ++step)
        {
            move(x, y - step * 20);
            ownerFrame(dialog);
        }
        release(x, y - 200);
        for (int i = 0; i < 60; ++i)
            ownerFrame(dialog);
        const float scrolled = list->getScroll();
        EXPECT_GT(scrolled, 1.5f) << "200 units of drag are more than two 80-unit rows";
        move(x, y - 200);
        press(x, y - 200);
        ownerFrame(dialog);
        for (int step = 1; step <= 10; ++step)
        {
            move(x, y - 200 + step * 20);
            ownerFrame(dialog);
        }
        release(x, y);
        for (int i = 0; i < 60; ++i)
            ownerFrame(dialog);
        EXPECT_LT(list->getScroll(), scrolled);
    }

    TEST_F(AchievementsTest, TheMenuButtonOpensTheDialogAndItsCloseButtonShutsIt)
    {
        enterMenu();
        menuFrame();
        clickMenu(kAchievementsX, kAchievementsY);
        ASSERT_NE(m_menu->getAchievements(), nullptr);
        EXPECT_EQ(m_menu->getAchievements()->getRowCount(), 37u);
        menuFrame();
        clickMenu(kCloseX, kCloseY);
        EXPECT_EQ(m_menu->getAchievements(), nullptr);
    }
}
