// The message centre over the real events store: rows by kind and state, the reward events
// waiting (kept by id), the read marking of rows in view, showing and hiding.
#include "messagecentertestkit.h"

#include "common/adpopup.h"
#include "common/profilekeys.h"
#include "events/recievestarseventinfo.h"
#include "gui/guilist.h"

namespace
{
    using namespace messagecentertest;

    TEST_F(MessageCenterTest, RowsFollowTheStoreByKindAndState)
    {
        start();
        openCenter();
        EXPECT_TRUE(noMessagesShown()) << "an empty centre says so";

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
