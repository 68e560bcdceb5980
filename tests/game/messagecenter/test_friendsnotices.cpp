// The friends notices from their real producers to the player's row, on the build's layout: a
// friend's ask for training points and its answer as the social network delivers them, and a
// friend new in the game from the social service's refresh. Each shows one row until it is
// answered; an answered record is done, and a restart neither shows it again nor loses that.
#include "messagecentertestkit.h"

#include "common/operationsregistry.h"
#include "events/actions/messageactions.h"
#include "events/actionforevent.h"
#include "events/friendseventinfo.h"
#include "friends/requestcommands.h"
#include "friends/someservice.h"
#include "friends/survivalfbdelegate.h"
#include "social/facebookcomponent.h"
#include "textencoding.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using namespace messagecentertest;

    class FriendsNoticesTest : public MessageCenterTest
    {
    protected:
        void SetUp() override
        {
            MessageCenterTest::SetUp();
            installMessageActions();
            start();
            setOperationsRegistry(&m_registry);
            m_delegate = new cSurvivalFBDelegate();
            m_component.reset(createFacebookComponent(m_delegate));
            m_service = std::make_unique<cSomeService>(m_component.get());
        }

        void TearDown() override
        {
            m_service.reset();
            m_component.reset();
            setOperationsRegistry(nullptr);
            setMessageActionMaker(nullptr);
            MessageCenterTest::TearDown();
        }

        // A request text as the social network hands it to the game.
        void receive(const std::string& text) { ASSERT_TRUE(m_delegate->onRequestReceived(0, "", text, 0)) << text; }

        // A new friend in the game: the desktop network's players (every fourth made-up friend)
        // were seen before, all but "1_10".
        void refreshGameFriends()
        {
            cFacebookComponent::login(0, 0);
            m_state->setInt("need_recieve_bonus", 1);
            for (const char* seen : {"nfrb_1_2", "nfrb_1_6", "nfrb_1_14", "nfrb_1_18"})
                m_state->setInt(seen, 1);
            m_service->requestGameFriends();
            for (int i = 0; i < 10 && m_service->getQueueLength() > 0; ++i)
                m_service->runOperations(0.1f);
        }

        int friendsRows()
        {
            int rows = 0;
            for (cMessage* message : m_center->getMessages())
                rows += dynamic_cast<cFriendsEventInfoMessage*>(message) ? 1 : 0;
            return rows;
        }

        cOperationsRegistry m_registry;
        cSurvivalFBDelegate* m_delegate = nullptr;
        std::unique_ptr<cFacebookComponent> m_component;
        std::unique_ptr<cSomeService> m_service;
    };

    TEST_F(FriendsNoticesTest, EachNoticeShowsOneRowUntilAnsweredAndStaysDoneAfterARestart)
    {
        const sUserData five(2, "5", "Five", "", "https://127.0.0.1:9/5.png", "", "");
        struct sCase
        {
            const char* name;
            std::function<void()> produce;
            const char* button;
            bool namesSender;
        };
        const sCase cases[] = {
            {"friends_ask_for", [&] { receive(cFriendsAskForTrainingPointsCommand(five).serialize()); }, "decline_btn", false},
            {"friends_response_ask_for", [&] { receive(cFriendsResponseOnAskForTrainingPointsCommand(five).serialize()); },
             "accept_btn", true},
            {"friends_new_friend_appeared", [&] { refreshGameFriends(); }, "accept_btn", true},
        };
        std::vector<int32_t> answered;
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            c.produce();
            m_store->update(0.0f);
            cEventInfo* record = m_store->findEventByName(c.name);
            ASSERT_NE(record, nullptr) << "the producer posted nothing";
            cMessage* row = m_center->findMessageByEventId(record->m_id);
            ASSERT_NE(row, nullptr) << "the notice never reaches the player";
            EXPECT_EQ(friendsRows(), 1) << "one row for the one record";
            const auto* friends = dynamic_cast<cFriendsEventInfo*>(record);
            ASSERT_NE(friends, nullptr);
            if (c.namesSender)
            {
                EXPECT_NE(row->getDescription().find(Engine::utf8ToWide(friends->getData().m_sender.m_name)), std::wstring::npos)
                    << Engine::wideToUtf8(row->getDescription());
            }

            ASSERT_NE(row->getAction(), nullptr);
            row->getAction()->onCommand(c.button);
            EXPECT_TRUE(record->isDone());
            m_store->update(0.0f);
            EXPECT_EQ(m_center->findMessageByEventId(record->m_id), nullptr);
            EXPECT_EQ(friendsRows(), 0);
            answered.push_back(record->m_id);
        }

        // A restart reads the records back done: no row comes back.
        m_center.reset();
        setMessageCenter(nullptr);
        setEventsStore(nullptr);
        m_store = std::make_unique<cEventsStore>();
        setEventsStore(m_store.get());
        m_store->load();
        m_store->update(0.0f);
        m_center = std::make_unique<cMessageCenter>();
        setMessageCenter(m_center.get());
        for (int32_t id : answered)
        {
            cEventInfo* record = m_store->findEventById(id);
            ASSERT_NE(record, nullptr) << id;
            EXPECT_TRUE(record->isDone()) << record->getUniqueName();
        }
        EXPECT_EQ(friendsRows(), 0);
    }
}
