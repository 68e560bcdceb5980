// A press that becomes a scroll or leaves its list clicks nothing, in every list whose rows carry
// a paying button: the message centre's friend rows and the achievements' rows on the default
// content, each with the press on a button dragged until the list has scrolled (the rows, and the
// button, moving along under the pointer) and then released, or swiped sideways off the list in
// one frame and released there; the same button tapped once the list is back pays.
#include "messagecentertestkit.h"

#include "common/appsettings.h"
#include "controls/notification.h"
#include "events/actions/messageactions.h"
#include "events/friendseventinfo.h"
#include "mainmenu/achievements.h"
#include "ui/configurableguiunion.h"
#include "ui/guilist.h"
#include "ui/guislider.h"

#include <functional>
#include <memory>

namespace
{
    using namespace messagecentertest;

    class ScrolledPressTest : public MessageCenterTest
    {
    protected:
        void SetUp() override
        {
            MessageCenterTest::SetUp();
            start();
            readAppSettings();
            installMessageActions();
            startAchievements();
            setNotification(&m_notification);
            m_store->load();
            m_store->update(0.0f);
        }

        void TearDown() override
        {
            m_achievements.reset();
            setNotification(nullptr);
            Engine::setAchievementsSystem(nullptr);
            setMessageActionMaker(nullptr);
            resetAppSettings();
            MessageCenterTest::TearDown();
        }

        cNotification m_notification;
        std::unique_ptr<cAchievements> m_achievements;
    };

    struct sListCase
    {
        const char* name;
        // Shows the screen with its rows; its list.
        std::function<guiList*()> open;
        // One frame of the screen's owner.
        std::function<void()> frame;
        // The middle of the paying button pressed, and how far the press is dragged up.
        int x, y, drag;
        std::function<int()> balance;
    };

    TEST_F(ScrolledPressTest, APressDraggedIntoAScrollOrOffTheListTakesNothingWhileATapTakes)
    {
        const sListCase cases[] = {
            // Six newcomers' rows 100 apart in the list at (160, 96): the third row's "accept_btn"
            // (5 stars each).
            {"message centre, accept",
             [this] {
                 for (const char* sender : {"1_ada", "1_bea", "1_cid", "1_dov", "1_eli", "1_fay"})
                 {
                     sFriendsEventData data;
                     data.m_sender.m_fuid = sender;
                     data.m_sender.m_name = sender + 2;
                     m_store->postEvent(new cFriendsEventInfo("friends_new_friend_appeared", data), 0);
                 }
                 m_store->flushPending();
                 openCenter();
                 return m_center->getList();
             },
             [this] { managerFrame(); }, 160 + 470 + 60, 96 + 200 + 24 + 22, 150, [this] { return m_state->getStars(); }},
            // The 720 x 580 dialog centred on 960 x 640, its list at (30, 80) with 80-unit rows:
            // the fourth row's "get", its achievement completed.
            {"achievements, get",
             [this] {
                 m_achievements = std::make_unique<cAchievements>();
                 auto* row = dynamic_cast<cConfigurableGuiUnion*>(m_achievements->getList()->getItem(3));
                 auto* handler = row ? dynamic_cast<cAchievementCommandHandler*>(row->getCommandHandler()) : nullptr;
                 EXPECT_NE(handler, nullptr);
                 if (handler)
                     m_notification.setAchievementProgress(handler->m_achievementKind, 100.0f);
                 m_store->update(0.0f);
                 EXPECT_TRUE(row && row->getChild("get")->isEnabled());
                 m_achievements->show(true);
                 return m_achievements->getList();
             },
             [this] { ownerFrame(*m_achievements); }, 120 + 30 + 508 + 60, 30 + 80 + 240 + 18 + 22, 160,
             [this] { return m_state->getStars() + m_state->getCoins(); }},
        };
        for (const sListCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            guiList* list = c.open();
            ASSERT_NE(list, nullptr);
            c.frame();
            const int before = c.balance();

            // Ten frames of drag, a frame at rest (so no coast follows), the release.
            move(c.x, c.y);
            press(c.x, c.y);
            c.frame();
            for (int step = 1; step <= 10; ++step)
            {
                move(c.x, c.y - step * c.drag / 10);
                c.frame();
            }
            c.frame();
            release(c.x, c.y - c.drag);
            for (int i = 0; i < 10; ++i)
                c.frame();
            EXPECT_NEAR(list->getScroll() * static_cast<float>(list->getPitch()), static_cast<float>(c.drag), 1.0f) << "the rows followed";
            EXPECT_EQ(c.balance(), before) << "the scroll took the reward";

            // Back at the start, a quick swipe sideways off the list: the rows last saw the
            // pointer over the button, and the release out there takes nothing.
            list->getSlider()->setValue(0.0f);
            c.frame();
            press(c.x, c.y);
            c.frame();
            move(955, c.y);
            c.frame();
            ASSERT_FALSE(list->getClipRect().contains(Engine::cVector2(955.0f, static_cast<float>(c.y))));
            release(955, c.y);
            for (int i = 0; i < 10; ++i)
                c.frame();
            EXPECT_EQ(list->getScroll(), 0.0f);
            EXPECT_EQ(c.balance(), before) << "the swipe took the reward";

            // A tap on the same button takes it.
            move(c.x, c.y);
            c.frame();
            press(c.x, c.y);
            c.frame();
            release(c.x, c.y);
            c.frame();
            EXPECT_GT(c.balance(), before) << "the tap took nothing";
        }
    }
}
