// The notices: the banner's slide cycle on the layout's timings, the queue, the stretched
// background, dropped requests, and achievements completing through their message-centre events.
#include "guitestkit.h"

#include "common/achievementids.h"
#include "common/adpopup.h"
#include "common/appsettings.h"
#include "common/shellaccess.h"
#include "controls/notification.h"
#include "controls/notificationback.h"
#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "logic/achievements.h"

#include <cstdlib>
#include <map>

namespace
{
    using namespace guitest;

    // Achievement values kept in memory (the profile's own store needs a loaded profile).
    class cMemoryAchievements : public Engine::cAchievementsDelegate
    {
    public:
        void setValue(const std::string& name, int32_t value) override { values[name] = value; }
        void onUnlocked(const std::string&) override {}
        void onReported(const std::string&) override {}
        // A name never stored reads as -1, which differs from a stored progress of 0. The count
        // comes first because indexing the map would add a row, and some tests check that a name
        // has none.
        int32_t getValue(const std::string& name) override { return values.count(name) ? values[name] : -1; }
        void save() override {}
        void load() override {}
        std::map<std::string, int32_t> values;
    };

    // A picture without a message, so most tests here need no font files.
    const std::string kPopUp = R"(<pop_up><image rect="0,0,32,32" position="10,10" color="FFFFFFFF"/></pop_up>)";

    // Only the motion varies between tests; the wait is fixed at 2 s. The last item has no name on
    // purpose: a lookup by an empty name could match it, and one test checks that this does not
    // happen.
    std::string layout(const char* speed = "0,300", const char* start = "0,-100", const char* target = "0,20")
    {
        return std::string("<notifications idle_time=\"2\" speed=\"") + speed + "\" start=\"" + start + "\" target=\"" + target + "\">" +
               R"(<background><left rect="0,0,30,56" color="FF0000FF"/><middle rect="0,0,64,56" color="FF00FF00"/><right rect="0,0,30,56" color="FFFF0000"/></background>)" +
               "<items><item name=\"NOTIFICATION_RECIEVE_X_STARS\">" + kPopUp + "</item><item name=\"AmongFriends\">" + kPopUp +
               "</item><item name=\"Messenger\">" + kPopUp + "</item><item>" + kPopUp + "</item></items></notifications>";
    }

    // Sets up the globals that notices depend on (achievements, settings, achievements system,
    // events store) before each test and takes them down after it. The scene is not started here:
    // a test first chooses its layout file and then calls start().
    class NotificationTest : public GuiTest
    {
    protected:
        void SetUp() override
        {
            GuiTest::SetUp();
            registerAchievements();
            // Gives the progress at which an achievement counts as complete, so 100 in the tests
            // below means done.
            auto settings = parseNode(R"(<app_settings><common_settings APP_SETTINGS_ACHIEVEMENT_COMPLETE="100"/></app_settings>)");
            readAppSettingsFrom(settings.get());
            // The global owns the system; the system does not own its stores.
            auto* achievements = new Engine::cAchievementsSystem;
            // The system gets a pointer to the fixture's own member, so tests can both preset
            // stored progress and read what was written.
            achievements->addDelegate(Engine::getProfileAchievementsDelegateName(), &m_values);
            Engine::setAchievementsSystem(achievements);
            setEventsStore(&m_store);
        }

        void TearDown() override
        {
            // A test may have registered a notification from its own stack, which is gone by now;
            // the global must not keep pointing at it.
            setNotification(nullptr);
            setEventsStore(nullptr);
            Engine::setAchievementsSystem(nullptr);
            resetAppSettings();
            GuiTest::TearDown();
        }

        // The layout file (none for empty text), then the scene.
        void start(const std::string& file)
        {
            // The file has to be in place before the scene starts. Empty text writes nothing,
            // which gives the case of a game without a notifications layout.
            if (!file.empty())
                writeData("common/notifications.xml", file);
            startGui();
        }

        // Posts the event that makes an achievement known to the store; without one, a notice for
        // that kind is ignored. The event's name comes from the same table the notices use, so the
        // two match. The pointer is returned because tests later read m_progress from that same
        // object.
        cAchievementEventInfo* achievementEvent(int kind, int rewardType = 1)
        {
            auto* event = new cAchievementEventInfo(getNotificationName(kind));
            event->m_rewardType = rewardType;
            m_store.postEvent(event, 0);
            return event;
        }

        cMemoryAchievements m_values;
        cEventsStore m_store;
    };

    TEST_F(NotificationTest, BannerSlidesInWaitsAndSlidesOutCentredOnTheScreen)
    {
        start(layout());
        cNotification notification;
        notification.notify({53});
        // Per 0.2 s update: the request is taken, two steps of 60 px bring it from -100 to 20,
        // ten wait out the 2 s, two take it back.
        const int expected[] = {1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 0};
        // States run 0 idle, 1 sliding in, 2 waiting, 3 sliding out. Update 0 takes the request at
        // -100, update 1 reaches -40 and update 2 reaches 20, so state 2 begins there. Updates 3
        // to 12 use up the wait, and 13 and 14 slide back to the start.
        int frame = 0;
        for (int state : expected)
        {
            notification.update(0.2f);
            EXPECT_EQ(notification.getState(), state) << "update " << frame;
            if (notification.getState() != 0)
            {
                const auto& objects = notification.getGui().getObjects();
                ASSERT_FALSE(objects.empty());
                // The banner is 400 wide, so its left edge lies 200 left of the screen's middle in
                // every state, not only at rest.
                EXPECT_FLOAT_EQ(objects.front()->getOffset().x, static_cast<float>(gfxRenderer::getScreenWidth() / 2) - 200.0f) << "update " << frame;
            }
            ++frame;
        }
        EXPECT_TRUE(notification.isIdle());
    }

    TEST_F(NotificationTest, RequestsOfOneFrameShowOneAfterAnother)
    {
        start(layout());
        cNotification notification;
        int seen = 0;
        // The last two fields are the callback and the number handed to it, so the lambda must
        // receive 7.
        notification.notify({53, nullptr, false, [](guiObject*, int data) { EXPECT_EQ(data, 7); }, 7});
        notification.notify({53});
        EXPECT_EQ(notification.getQueueSize(), 2u);
        int updates = 0;
        // The limit keeps a cycle that never ends from hanging the test; the count below then
        // fails instead.
        while (!notification.isIdle() && updates < 100)
        {
            notification.update(0.2f);
            // The queue must be empty as well, because during the first banner the second request
            // is still waiting in it. The first banner takes updates 0 to 14, so the second is
            // taken at 15 and ends with update 29, which makes 30 in all.
            if (notification.getState() == 1 && notification.getQueueSize() == 0 && seen == 0)
                seen = updates;
            ++updates;
        }
        EXPECT_EQ(seen, 15) << "the second banner starts at the update after the first ended";
        EXPECT_EQ(updates, 30);
    }

    TEST_F(NotificationTest, AdPopUpStateIsBusyFromTheBannerTillTheNextIdleUpdate)
    {
        start(layout());
        cNotification notification;
        // The pop-up state is worked out from the registered notification, so it has to be set
        // before the first query.
        setNotification(&notification);
        updateAdPopupState();
        EXPECT_EQ(getAdPopupState(), 1);
        notification.notify({53});
        notification.update(0.2f);
        // No call to updateAdPopupState is needed here: the notification's own update refreshes
        // the state.
        EXPECT_EQ(getAdPopupState(), 2);
        while (!notification.isIdle())
            notification.update(0.2f);
        // The update that ends the banner still leaves the state busy. Only the next one, which
        // starts idle, lowers it to 1.
        EXPECT_EQ(getAdPopupState(), 2);
        notification.update(0.2f);
        EXPECT_EQ(getAdPopupState(), 1);
    }

    TEST_F(NotificationTest, CallbackFillsTheMessageEveryFrameOfTheBanner)
    {
        start(layout());
        cNotification notification;
        // Static, so that a lambda without captures can reach it; set to 0 separately because a
        // static keeps its value if the test runs again in the same process.
        static int s_calls;
        s_calls = 0;
        notification.notify({53, nullptr, false, [](guiObject*, int) { ++s_calls; }, 5});
        int showing = 0;
        for (int i = 0; i < 20; ++i)
        {
            notification.update(0.2f);
            // The banner is up after updates 0 to 13, which is 14 updates. The calls come in
            // updates 1 to 14, also 14, so the totals agree although the two spans are shifted by
            // one. The remaining idle updates add to neither.
            showing += notification.getState() != 0 ? 1 : 0;
        }
        // Every update that finds the banner up: the one that puts it up calls nothing, the one
        // that takes it down still does.
        EXPECT_EQ(s_calls, showing);
        EXPECT_EQ(s_calls, 14);
    }

    TEST_F(NotificationTest, RewardNoticeKeepsItsAmountInTheMessageOnEveryFrame)
    {
        // Text needs a real font, so this test takes one from the game data and fails at once when
        // the variable is not set.
        const char* data = std::getenv("QM_GAME_DATA");
        ASSERT_NE(data, nullptr);
        for (const char* name : {"fonts/regular_16.png", "fonts/regular_16.fnt"})
            writeData(name, qmtest::readFile(std::string(data) + "/" + name));
        const std::string message = R"(<message texture="fonts/regular_16.png" font="fonts/regular_16.fnt" string="You got %d stars"/>)";
        start(R"(<notifications idle_time="2" speed="0,300" start="0,-100" target="0,20"><items>)"
              R"(<item name="NOTIFICATION_RECIEVE_X_STARS"><pop_up>)" + message + R"(</pop_up></item>)"
              R"(<item name="NOTIFICATION_RECIEVE_X_COINS"><pop_up><message texture="fonts/regular_16.png" font="fonts/regular_16.fnt"/></pop_up></item>)"
              R"(</items></notifications>)");
        cNotification notification;
        // The first kind has a message with a %d to fill in, the second a message without any
        // text.
        notification.notifyAmount(53, 25);
        notification.notifyAmount(54, 8);
        for (int frame = 0; frame < 8; ++frame)
        {
            notification.update(0.2f);
            auto* text = dynamic_cast<guiText*>(notification.getGui().getObject(3));
            ASSERT_NE(text, nullptr);
            // The first update only puts the banner up; the amount is written from the next one
            // on, so frame 0 is not checked.
            if (frame > 0)
            {
                EXPECT_EQ(text->getText(), L"You got 25 stars") << "frame " << frame;
            }
        }
        // Runs on until the second request has left the queue and its banner has finished sliding
        // in. Testing the state alone would stop at once if the first banner were still waiting.
        for (int frame = 0; frame < 100 && (notification.getQueueSize() > 0 || notification.getState() != 2); ++frame)
            notification.update(0.2f);
        // Looked up again, since the object found earlier belonged to the first banner.
        auto* text = dynamic_cast<guiText*>(notification.getGui().getObject(3));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getText(), L"8") << "a message without %d shows the amount alone";
    }

    TEST_F(NotificationTest, BackgroundTilesFillTheWidthBetweenTheCaps)
    {
        start(layout());
        cNotification notification;
        notification.notify({53});
        notification.update(0.2f);
        auto* back = dynamic_cast<cNotificationBack*>(notification.getGui().getObject(0));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getMiddleCount(), 6); // ceil((400 - 30 - 30) / 64)

        // A middle piece of width 0 cannot fill the 340 px between the caps and would make the
        // tile count a division by zero. The count must be 0, and drawing must still work.
        auto broken = parseNode(R"(<n><background><left rect="0,0,30,56"/><middle rect="0,0,0,56"/><right rect="0,0,30,56"/></background></n>)");
        cNotificationBack zeroWide(0, broken.get(), "background");
        zeroWide.setWidth(400);
        zeroWide.draw();
        EXPECT_EQ(zeroWide.getMiddleCount(), 0);
    }

    TEST_F(NotificationTest, LayoutsWhoseMotionCannotArriveStillEndTheCycle)
    {
        struct sCase
        {
            const char* speed;
            const char* start;
            const char* target;
        };
        // The first case never leaves its start, the second moves away from the target, and the
        // third starts at 50, already past the target of 20 while moving down.
        for (const sCase& c : {sCase{"0,0", "0,-100", "0,20"}, sCase{"0,-300", "0,-100", "0,20"}, sCase{"0,300", "0,50", "0,20"}})
        {
            // Each case has a layout file of its own, so the fixture is rebuilt before that file
            // is written and the scene started.
            TearDown();
            SetUp();
            start(layout(c.speed, c.start, c.target));
            cNotification notification;
            notification.notify({53});
            // A regular cycle takes 15 updates; 40 of them, or 8 s, leave room for a slower way
            // out while still catching a banner that stays for good.
            for (int i = 0; i < 40 && !notification.isIdle(); ++i)
                notification.update(0.2f);
            EXPECT_TRUE(notification.isIdle()) << c.speed << " " << c.start << " " << c.target;
        }
    }

    TEST_F(NotificationTest, RequestsWithoutAnItemOrLayoutAreDropped)
    {
        start(layout());
        cNotification notification;
        // Kind 999 has no name: it must not take the item without a "name".
        notification.notify({999});
        notification.update(0.2f);
        EXPECT_EQ(notification.getState(), 0);
        EXPECT_TRUE(notification.isIdle());
    }

    TEST_F(NotificationTest, WithoutTheLayoutNothingShowsButAchievementsStillComplete)
    {
        start("");
        cNotification notification;
        cAchievementEventInfo* event = achievementEvent(7);
        // Completion does not depend on the banner: the progress reaches both the stored value and
        // the event even though nothing can be shown.
        notification.notify({7});
        notification.update(0.2f);
        EXPECT_EQ(notification.getState(), 0);
        EXPECT_EQ(notification.getAchievementProgress(7), 100);
        EXPECT_EQ(event->m_progress, 100);
        // Drawing with no banner and no layout has to be harmless too.
        notification.draw();
    }

    TEST_F(NotificationTest, CompletingOneOfFourRaisesTheCombinedAchievementByAQuarterEach)
    {
        // The events store keeps the sharing achievements (17 to 21) out: they raise no notice of
        // their own, their parts complete in the achievements system, and every achievement
        // notice counts the combined one again.
        start(layout());
        cNotification notification;
        // Kind 7 has an event, so its notice is accepted and sets off the new count. The three
        // values below stand for parts that are already complete.
        achievementEvent(7);
        m_values.values["AmongFriends"] = 100;
        m_values.values["TweetyBird"] = 100;
        m_values.values["FrontLineBulletin"] = 100;

        notification.notify({7});
        // Three of four parts at a quarter each give 75. The one queued request is the notice for
        // kind 7; the combined achievement adds none.
        EXPECT_EQ(notification.getAchievementProgress(21), 75);
        EXPECT_EQ(notification.getQueueSize(), 1u);

        // Progress never goes down, and an achievement the store keeps out shows nothing.
        notification.setAchievementProgress(21, 50.0f);
        EXPECT_EQ(notification.getAchievementProgress(21), 75);
        // No event was posted for kind 17, so the request is turned away before it reaches the
        // queue.
        notification.notify({17});
        EXPECT_EQ(notification.getQueueSize(), 1u);

        // The fourth part would complete the combined one, which is kept out as well: it stays
        // where it was and raises nothing.
        m_values.values["SparrowMail"] = 100;
        // A further accepted notice is needed to have the parts counted again, now with all four
        // at 100.
        achievementEvent(8);
        notification.notify({8});
        EXPECT_EQ(notification.getAchievementProgress(21), 75);
        EXPECT_EQ(notification.getQueueSize(), 2u);
    }

    TEST_F(NotificationTest, ThePrizeBoxAchievementKeepsItsOwnRowAndAnUnknownKindNamesNothing)
    {
        start(layout());
        cNotification notification;
        EXPECT_EQ(getNotificationName(43), "RescueTheDeer");
        EXPECT_EQ(getNotificationName(42), "") << "the kind of a name the table does not know";
        EXPECT_EQ(getNotificationName(-1), "");
        cAchievementEventInfo* event = achievementEvent(43);
        ASSERT_EQ(m_store.getPendingState(event), 0);
        // A bystander: its progress must still be 0 after the writes to a kind outside the table.
        cAchievementEventInfo* victory = achievementEvent(7);

        // Collecting boxes raises the achievement's own progress.
        notification.setAchievementProgress(43, 50.0f);
        EXPECT_EQ(notification.getAchievementProgress(43), 50);
        EXPECT_EQ(event->m_progress, 50);
        EXPECT_EQ(m_values.values.count("HonorableDefender"), 0u);
        EXPECT_EQ(notification.getQueueSize(), 0u);
        notification.setAchievementProgress(43, 100.0f);
        EXPECT_EQ(event->m_progress, 100);
        EXPECT_EQ(notification.getQueueSize(), 1u);

        // A kind outside the table writes no achievement's row.
        notification.setAchievementProgress(44, 60.0f);
        notification.storeAchievementProgress(44, 60.0f);
        EXPECT_EQ(victory->m_progress, 0);
        // Reading the kind back could not show this: a write under the empty name would leave a
        // row with the key "".
        EXPECT_EQ(m_values.values.count(""), 0u);
    }

    TEST_F(NotificationTest, AchievementWithoutItsEventIsIgnoredEntirely)
    {
        start(layout());
        cNotification notification;
        notification.notify({17});
        // -1 means nothing was stored at all, not even 0. The notification is idle without any
        // update, so the request never entered the queue.
        EXPECT_EQ(notification.getAchievementProgress(17), -1);
        EXPECT_TRUE(notification.isIdle());
    }
}
