// The message centre over the real events store: rows by kind and state, the newest rows only,
// the reward events waiting (kept by id), the read marking of rows in view, showing and hiding.
#include "messagecentertestkit.h"

#include "common/adpopup.h"
#include "common/profilekeys.h"
#include "events/friendseventinfo.h"
#include "events/recievestarseventinfo.h"
#include "events/tournamenteventinfo.h"
#include "gfx/gfxwebsprite.h"
#include "gui/guiimage.h"
#include "ui/guilist.h"
#include "ui/guislider.h"
#include "recordingdesktop.h"

namespace
{
    using namespace messagecentertest;

    TEST_F(MessageCenterTest, RowsFollowTheStoreByKindAndState)
    {
        start();
        openCenter();
        EXPECT_TRUE(noMessagesShown()) << "an empty centre says so";
        ASSERT_NE(m_center->getList()->getSlider(), nullptr);
        EXPECT_FALSE(m_center->getList()->getSlider()->isVisible()) << "and shows no scroll knob beside it";

        cEventInfo* welcome = postMessage("welcome_message");
        ASSERT_EQ(m_center->getMessageCount(), 1);
        EXPECT_EQ(m_center->getList()->getItemCount(), 1u);
        EXPECT_FALSE(noMessagesShown()) << "the first row hides the notice";
        EXPECT_NE(m_center->findMessageByEventId(welcome->m_id), nullptr);

        // A kind without a row, a layout the file lacks and a record already done show nothing.
        auto* stars = new cRecieveStarsEventInfo(5);
        m_store->postEvent(stars, 0);
        postMessage("no_such_layout");
        auto* done = new cSimpleMessageEventInfo("start_bonus_action");
        done->markDone();
        m_store->postEvent(done, 0);
        m_store->flushPending();
        EXPECT_EQ(m_center->getMessageCount(), 1);
        EXPECT_TRUE(m_center->hasPendingRewardEvents()) << "a star gift counts without a row";

        deliver(welcome, 1);
        EXPECT_EQ(m_center->getMessageCount(), 1) << "a change neither adds nor removes";

        cEventInfo* bonus = postMessage("start_effective_defense_action");
        ASSERT_EQ(m_center->getMessageCount(), 2);
        deliver(bonus, 3);
        deliver(welcome, 2);
        EXPECT_EQ(m_center->getMessageCount(), 0);
        EXPECT_EQ(m_center->getList()->getItemCount(), 0u);
        EXPECT_TRUE(noMessagesShown()) << "the last removal shows the notice again";
        postMessage("rescue_deer_event");
        EXPECT_FALSE(noMessagesShown());
    }

    // Two star gifts wait; one is announced again, taken and removed: the marker follows the
    // records, never a count that one record moved twice. Replays and a reset count once.
    TEST_F(MessageCenterTest, PendingRewardsAreKeptByRecord)
    {
        start();
        auto* first = new cRecieveStarsEventInfo(5);
        auto* second = new cRecieveStarsEventInfo(7);
        m_store->postEvent(first, 0);
        m_store->postEvent(second, 0);
        m_store->flushPending();
        ASSERT_TRUE(m_center->hasPendingRewardEvents());

        m_center->onEvent(first, 0);
        first->markDone();
        m_store->flushPending();
        deliver(first, 3);
        EXPECT_TRUE(m_center->hasPendingRewardEvents()) << "the second gift still waits";
        second->markDone();
        m_store->flushPending();
        EXPECT_FALSE(m_center->hasPendingRewardEvents());
        m_center->onEvent(second, 1);
        EXPECT_FALSE(m_center->hasPendingRewardEvents());

        second->reset();
        m_store->flushPending();
        EXPECT_TRUE(m_center->hasPendingRewardEvents()) << "a gift reset after being taken waits again";
        // Registered again twice, the centre hears every stored record twice more.
        m_store->removeHandler(m_center.get());
        m_store->addHandler(m_center.get());
        m_store->addHandler(m_center.get());
        second->markDone();
        m_store->flushPending();
        EXPECT_FALSE(m_center->hasPendingRewardEvents()) << "replays counted it once";
    }

    // A list at y 100 whose box is 300 high, rows 100 apart: the first row's layout position puts
    // its top at the case's distance above the list's top.
    struct sReadCase
    {
        int rowY;
        bool firstSeen;
    };

    class ReadMarkingTest : public MessageCenterTest, public ::testing::WithParamInterface<sReadCase>
    {
    };

    TEST_P(ReadMarkingTest, RowsWhollyInViewAreMarkedOld)
    {
        const sReadCase& c = GetParam();
        std::string rows;
        for (const char* name : {"m0", "m1", "m2", "m3"})
            rows += "<" + std::string(name) + " size=\"600,100\" hotspot=\"0,0\" position=\"0," + std::to_string(c.rowY) + "\"/>";
        writeLayout("<message_center><center size=\"960,640\" position=\"0,0\" hotspot=\"0,0\"><messages_list vertical=\"1\" position=\"0,100\" "
                    "extents=\"600,300\" item_offset=\"100\"/><text tag=\"no_messages\" font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" "
                    "string=\"none\"/></center><messages>" + rows + "</messages></message_center>");
        start();
        cEventInfo* rowsEvents[4];
        for (int i = 0; i < 4; ++i)
            rowsEvents[i] = postMessage("m" + std::to_string(i));
        ASSERT_EQ(m_center->getUnreadCount(), 4);
        m_center->show();
        m_center->update(0.0f);
        EXPECT_EQ(rowsEvents[0]->m_isOld, c.firstSeen);
        EXPECT_EQ(m_store->getPendingState(rowsEvents[0]), c.firstSeen ? 1 : -1) << "a seen row's record is posted changed, to be saved";
        EXPECT_TRUE(rowsEvents[1]->m_isOld);
        // Its top is 9 or 10 above 300 + 100: its bottom lies below the list's.
        EXPECT_FALSE(rowsEvents[3]->m_isOld);
        EXPECT_TRUE(rowsEvents[2]->m_isOld);
        EXPECT_EQ(m_center->getUnreadCount(), c.firstSeen ? 1 : 2);
    }

    // The item's top is its position less one unit of the list's pitch rounding: -9 puts it 10 above.
    INSTANTIATE_TEST_SUITE_P(Distances, ReadMarkingTest, ::testing::Values(sReadCase{-9, true}, sReadCase{-10, false}));

    // Rows made, counted through the action each row gets when it is made.
    int s_rowsMade = 0;
    cActionForEvent* countRowMade(cEventInfo& event)
    {
        ++s_rowsMade;
        return createPlainMessageAction(event);
    }

    class BoundedRowsTest : public MessageCenterTest
    {
    protected:
        void SetUp() override
        {
            MessageCenterTest::SetUp();
            writeLayout("<message_center><center size=\"960,640\"><messages_list vertical=\"1\" extents=\"600,300\" item_offset=\"100\"/>"
                        "<text tag=\"no_messages\" font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" string=\"none\"/></center>"
                        "<messages><m size=\"600,100\"/></messages></message_center>");
            start();
            s_rowsMade = 0;
            setMessageActionMaker(&countRowMade);
        }

        void TearDown() override
        {
            setMessageActionMaker(nullptr);
            MessageCenterTest::TearDown();
        }

        // count messages stored, then told to the centre at once in id order, as the store
        // replays them to a new handler; their ids.
        std::vector<int32_t> announce(int count)
        {
            m_store->removeHandler(m_center.get());
            std::vector<int32_t> ids;
            for (int i = 0; i < count; ++i)
            {
                auto* event = new cSimpleMessageEventInfo("m");
                m_store->postEvent(event, 0);
                ids.push_back(event->m_id);
            }
            m_store->flushPending();
            m_store->addHandler(m_center.get());
            return ids;
        }

        // The event ids of the rows, in the list's order; the list agrees with the rows.
        std::vector<int32_t> rowIds()
        {
            std::vector<int32_t> ids;
            guiList* list = m_center->getList();
            for (cMessage* message : m_center->getMessages())
            {
                EXPECT_EQ(list->getItem(static_cast<int>(ids.size())), message);
                ids.push_back(message->getEventId());
            }
            EXPECT_EQ(list->getItemCount(), ids.size());
            return ids;
        }
    };

    // Thousands of messages list the newest kMaxRows rows, and only those are made; a row that
    // goes gives its place to the newest message waiting, one still waiting goes unseen, and a
    // new message pushes the oldest row out.
    TEST_F(BoundedRowsTest, TheNewestRowsAreListedAndOnlyTheyAreMade)
    {
        constexpr int kMax = static_cast<int>(cMessageCenter::kMaxRows);
        const std::vector<int32_t> ids = announce(3 * kMax);
        EXPECT_EQ(s_rowsMade, kMax);
        EXPECT_EQ(rowIds(), std::vector<int32_t>(ids.end() - kMax, ids.end()));

        const int32_t newestWaiting = ids[2 * kMax - 1];
        deliver(m_store->findEventById(ids[2 * kMax + 5]), 3);
        deliver(m_store->findEventById(ids[0]), 2);
        std::vector<int32_t> expected(ids.end() - kMax, ids.end());
        expected.erase(expected.begin() + 5);
        expected.insert(expected.begin(), newestWaiting);
        EXPECT_EQ(rowIds(), expected) << "the newest message waiting takes the freed place, first in the list";
        EXPECT_EQ(s_rowsMade, kMax + 1);

        cEventInfo* latest = postMessage("m");
        expected.erase(expected.begin());
        expected.push_back(latest->m_id);
        EXPECT_EQ(rowIds(), expected) << "the oldest row makes way for a new message";
        EXPECT_EQ(s_rowsMade, kMax + 2);
        EXPECT_EQ(m_center->getUnreadCount(), kMax);

        // All of them removed at once: the notice shows once nothing waits any more.
        openCenter();
        ASSERT_FALSE(noMessagesShown());
        for (int32_t id : ids)
            if (cEventInfo* event = m_store->findEventById(id))
                m_store->postEvent(event, 3);
        m_store->postEvent(latest, 3);
        m_store->flushPending();
        EXPECT_EQ(m_center->getMessageCount(), 0);
        EXPECT_EQ(s_rowsMade, kMax + 2) << "no row is made for a message leaving with the others";
        EXPECT_TRUE(noMessagesShown());
    }

    // Most of the messages waiting leave from the middle of the order (the centre then sweeps
    // their places away): the ones left still come in order as rows go.
    TEST_F(BoundedRowsTest, MessagesLeavingFromTheMiddleKeepTheOrderOfTheRest)
    {
        constexpr int kMax = static_cast<int>(cMessageCenter::kMaxRows);
        const std::vector<int32_t> ids = announce(5 * kMax);
        for (int i = 1; i < 4 * kMax - 1; ++i)
            m_store->postEvent(m_store->findEventById(ids[i]), 3);
        m_store->flushPending();
        std::vector<int32_t> expected(ids.end() - kMax, ids.end());
        EXPECT_EQ(rowIds(), expected);

        deliver(m_store->findEventById(expected[10]), 3);
        deliver(m_store->findEventById(expected[20]), 3);
        expected.erase(expected.begin() + 20);
        expected.erase(expected.begin() + 10);
        expected.insert(expected.begin(), {ids[0], ids[4 * kMax - 1]});
        EXPECT_EQ(rowIds(), expected);
        EXPECT_EQ(s_rowsMade, kMax + 2);
    }

    TEST_F(BoundedRowsTest, AQuitAskedForStopsMakingRowsUntilTheyAreAskedForAgain)
    {
        qmtest::cRecordingDesktop desktop;
        desktop.quitPending = true;
        announce(10);
        EXPECT_EQ(s_rowsMade, 0);
        EXPECT_EQ(m_center->getMessageCount(), 0);
        desktop.quitPending = false;
        EXPECT_EQ(m_center->getMessageCount(), 10);
        EXPECT_EQ(s_rowsMade, 10);
    }

    int s_collectionRefreshes = 0;
    void countCollectionRefresh()
    {
        ++s_collectionRefreshes;
    }

    TEST_F(MessageCenterTest, ShowingReloadsAndKeepsAdsAwayUntilHidden)
    {
        start();
        postMessage("welcome_message");
        sCollectionPageAccess access;
        access.refreshLists = &countCollectionRefresh;
        setCollectionPageAccess(access);
        s_collectionRefreshes = 0;
        m_state->setInt(getProfileKeyName(kKeyAdsDisabled), 0);
        updateAdPopupState();
        ASSERT_EQ(getAdPopupState(), 1);

        openCenter();
        EXPECT_TRUE(m_center->isOnTop());
        EXPECT_NE(m_center->getChild("close"), nullptr) << "the layout is loaded at show";
        EXPECT_EQ(m_center->getSavedAdPopupState(), 1);
        EXPECT_EQ(getAdPopupState(), 0);

        m_center->hide();
        EXPECT_EQ(getAdPopupState(), 1) << "the state found at show comes back";
        EXPECT_EQ(s_collectionRefreshes, 1);
        EXPECT_EQ(m_center->getChild("close"), nullptr) << "the dialog's children go with it";
        EXPECT_EQ(m_center->getMessageCount(), 1) << "the rows stay";
        setCollectionPageAccess(sCollectionPageAccess());

        // With ads already held off when shown, hiding leaves them off.
        clearAdPopupState();
        openCenter();
        m_center->hide();
        EXPECT_EQ(getAdPopupState(), 0);
        updateAdPopupState();
    }
}

namespace
{
    using namespace messagecentertest;

    const char* const kWebRow = " size=\"600,100\" hotspot=\"0,0\"><image tag=\"message_icon\" texture=\"icon_star\"/>"
                                "<def_avatar texture=\"icon_coin\"/><text tag=\"description\" font=\"fonts/regular_16.fnt\" "
                                "texture=\"fonts/regular_16.png\" localized=\"0\" string=\"";

    class WebRowsTest : public MessageCenterTest
    {
    protected:
        void SetUp() override
        {
            MessageCenterTest::SetUp();
            writeLayout(std::string("<message_center><center size=\"960,640\"><messages_list vertical=\"1\" position=\"0,100\" extents=\"600,300\" "
                                    "item_offset=\"100\"/></center><messages>") +
                        "<gift action=\"friends_response_ask_for\"" + kWebRow + "%d sent gifts today\"/></gift>" +
                        "<plea action=\"friends_ask_for\"" + kWebRow + "Help\"/></plea>" +
                        "<passed action=\"nt_tournament_overtake\"" + kWebRow + "You are place %d now\"/></passed></messages></message_center>");
            start();
        }

        // A sender of an empty name is nobody: the record names no one.
        cEventInfo* postFriends(const std::string& name, const std::string& sender, bool withFriends = true)
        {
            sFriendsEventData data;
            data.m_sender.m_fuid = sender;
            data.m_sender.m_name = sender;
            data.m_sender.m_pictureUrl = "https://127.0.0.1:9/" + sender + ".png";
            if (withFriends)
                data.m_friends.push_back(data.m_sender);
            auto* event = new cFriendsEventInfo(name, data);
            m_store->postEvent(event, 0);
            m_store->flushPending();
            return event;
        }

        std::vector<std::wstring> descriptions()
        {
            std::vector<std::wstring> texts;
            for (cMessage* message : m_center->getMessages())
                texts.push_back(message->getDescription());
            return texts;
        }
    };

    TEST_F(WebRowsTest, ANewMessageFromASenderReplacesTheOlderOneOnly)
    {
        postFriends("gift", "Alice");
        postFriends("gift", "Bob");
        postFriends("plea", "Carol");
        postFriends("plea", "Dave");
        postFriends("gift", "", false);
        ASSERT_EQ(descriptions(), (std::vector<std::wstring>{L"Alice sent gifts today", L"Bob sent gifts today", L"Help", L"Help"}))
            << "a friends event that names nobody shows no row";

        postFriends("gift", "Alice");
        m_store->flushPending();
        EXPECT_EQ(descriptions(), (std::vector<std::wstring>{L"Bob sent gifts today", L"Help", L"Help", L"Alice sent gifts today"}));
        EXPECT_EQ(m_store->getEventCount(), 5u) << "Alice's older message left the store";

        // A description without a blank names no sender: nobody's request is dropped.
        postFriends("plea", "Frank");
        m_store->flushPending();
        EXPECT_EQ(m_center->getMessageCount(), 5);
        EXPECT_EQ(m_store->getEventCount(), 6u);
    }

    TEST_F(WebRowsTest, ATournamentRowFillsItsDescriptionAndLoadsThePlayersPicture)
    {
        sTournamentEventData data;
        data.place = 3;
        sTournamentUser rival;
        rival.user.avatar = "https://127.0.0.1:9/rival.png";
        data.users.push_back(rival);
        m_store->postEvent(new cTournamentEventInfo("passed", data), 0);
        m_store->flushPending();
        ASSERT_EQ(m_center->getMessageCount(), 1);
        auto* row = dynamic_cast<cTournamentEventInfoMessage*>(m_center->getMessages().front());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getDescription(), L"You are place 3 now");
        auto* icon = dynamic_cast<guiImage*>(row->getChild("message_icon"));
        auto* picture = icon ? dynamic_cast<gfxWebSprite*>(icon->getSprite()) : nullptr;
        ASSERT_NE(picture, nullptr) << "the rival's picture loads over the default one";
        EXPECT_TRUE(picture->isLoading());
    }
}
