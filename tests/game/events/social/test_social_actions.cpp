// The handlers of friends, tournament and sharing-challenge messages on the default content with
// the real game state and events store: which handler a record picks, what each button does,
// and the share dialog's rows, stars and time on the manual clock.
#include "mainmenutestkit.h"

#include "common/appsettings.h"
#include "common/tutorialmanager.h"
#include "common/xmldocuments.h"
#include "events/eventsstore.h"
#include "events/actions/freemoneyaction.h"
#include "events/freemoneyeventinfo.h"
#include "events/recievestarseventinfo.h"
#include "events/actions/friendseventactions.h"
#include "events/actions/sharewithfriendsactions.h"
#include "events/sharewithfriendsevent.h"
#include "events/actions/tournamenteventactions.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "gui/glow.h"
#include "ui/configurableguiunion.h"

#include "file/filemanager.h"
#include "file/ifile.h"
#include "filesizelimit.h"

#include <functional>
#include <memory>
#include <regex>

#include <typeinfo>

namespace
{
    using namespace mainmenutest;

    const char* const kRowLayout =
        "<row size=\"400,80\">"
        "<text tag=\"description\" deep=\"2\" font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" localized=\"0\" "
        "string=\"Time left: %s\" multiline=\"0\" align=\"1\" align_vertical=\"0\" size=\"200,40\" color=\"FFFFFFFF\" position=\"0,0\"/>"
        "<image tag=\"check_box\" deep=\"3\" texture=\"check_box_on\" position=\"340,16\"/>"
        "<button tag=\"open_btn\" deep=\"4\"><button><out texture=\"button_blue_s_out\" position=\"200,10\"/>"
        "<pressed texture=\"button_blue_s_pressed\" position=\"200,10\"/></button></button>"
        "</row>";

    class SocialActionsTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            copyGameData("bank");
            writeData("test/row.xml", kRowLayout);
            writeData("message_center/message_center.xml",
                      "<message_center><messages><custom action=\"  friends_ask_for later\"/>"
                      "<tn action=\"nt_tournament_win\"/><plain/></messages></message_center>");
            writeData("bank/free_page.xml", "<bank><free_actions><mopub amount=\"2\" coldown=\"1\" reward_type=\"stars\"/>"
                                            "</free_actions></bank>");
            startContent();
            // Over the copied content, before anything reads it.
            writeData("game/default_events.xml", "<default_events><share_with_friends hours=\"2\" reward=\"10\">"
                                                 "<event name=\"mopub\" reward=\"50\"/><event name=\"ghost\" reward=\"7\"/>"
                                                 "</share_with_friends></default_events>");
            startState();
            readAppSettings();
            setClock(&m_clock);
            m_events = std::make_unique<cEventsStore>();
            setEventsStore(m_events.get());
        }
        void TearDown() override
        {
            m_row.reset();
            setEventsStore(nullptr);
            m_events.reset();
            resetAppSettings();
            MainMenuTest::TearDown();
        }

        // A row union from the test layout with the handler attached (the union owns it).
        template <class T>
        T* attachRow(T* action)
        {
            m_row = std::make_unique<cConfigurableGuiUnion>(1, nullptr, nullptr);
            m_row->load(openDataXml("test/row.xml"));
            m_row->setCommandHandler(action);
            return action;
        }
        // Posts the record and delivers it, so it has its id.
        template <class T>
        T* post(T* event)
        {
            m_events->postEvent(event, 0);
            m_events->update(0.0f);
            return event;
        }
        bool openGlows() const
        {
            auto* button = dynamic_cast<guiButton*>(m_row->getChild("open_btn"));
            return button && button->getGlow() && button->getGlow()->isEnabled();
        }

        std::unique_ptr<cEventsStore> m_events;
        std::unique_ptr<cConfigurableGuiUnion> m_row;
    };

    TEST_F(SocialActionsTest, RecordsPickTheirHandlersByActionName)
    {
        struct sCase { const char* name; const std::type_info& type; };
        for (const sCase& c : {sCase{"friends_ask_for", typeid(cFriendsAskForActionEvent)},
                               sCase{"friends_response_ask_for", typeid(cFriendsResponseOnAskForActionEvent)},
                               sCase{"friends_new_friend_appeared", typeid(cFriendsNewFriendAppearedActionEvent)},
                               sCase{"watch_new_skill_event", typeid(cWatchNewSkillActionEvent)},
                               sCase{"custom", typeid(cFriendsAskForActionEvent)}, sCase{"plain", typeid(cActionForEvent)},
                               sCase{"nt_tournament_ended", typeid(cActionForEvent)}})
        {
            auto* event = post(new cFriendsEventInfo(c.name, sFriendsEventData{}));
            std::unique_ptr<cActionForEvent> action(event->createAction());
            EXPECT_EQ(typeid(*action), c.type) << c.name;
            EXPECT_EQ(action->m_eventId, event->m_id);
        }
        for (const sCase& c : {sCase{"nt_tournament_ended", typeid(cTournamentEndedActionEvent)},
                               sCase{"nt_tournament_win", typeid(cTournamentWinActionEvent)},
                               sCase{"nt_tournament_lead", typeid(cTournamentLeadActionEvent)},
                               sCase{"nt_tournament_overtake", typeid(cTournamentOvertakeActionEvent)},
                               sCase{"nt_tournament_add_users", typeid(cTournamentAddUsersActionEvent)},
                               sCase{"nt_tournament_recieved_gift", typeid(cTournamentReciveGiftActionEvent)},
                               sCase{"nt_tournament_new", typeid(cTournamentNewActionEvent)},
                               sCase{"tn", typeid(cTournamentWinActionEvent)}, sCase{"friends_ask_for", typeid(cActionForEvent)}})
        {
            auto* event = post(new cTournamentEventInfo(c.name, sTournamentEventData{}));
            std::unique_ptr<cActionForEvent> action(event->createAction());
            EXPECT_EQ(typeid(*action), c.type) << c.name;
            EXPECT_EQ(action->m_eventId, event->m_id);
        }
    }

    TEST_F(SocialActionsTest, FriendsButtonsTakeTheirRecords)
    {
        // Asked for training points: nothing without a row or for another button; decline and
        // accept (no social service to answer through) both take the record.
        for (const char* button : {"decline_btn", "accept_btn"})
        {
            auto* event = post(new cFriendsEventInfo("friends_ask_for", sFriendsEventData{}));
            cFriendsAskForActionEvent loose(event->getData());
            loose.m_eventId = event->m_id;
            loose.onCommand(button);
            EXPECT_FALSE(event->isDone()) << "no row, no answer";
            auto* action = attachRow(static_cast<cFriendsAskForActionEvent*>(event->createAction()));
            action->onCommand("open_btn");
            EXPECT_FALSE(event->isDone());
            action->onCommand(button);
            EXPECT_TRUE(event->isDone()) << button;
        }

        const int points = m_state->getTrainingPoints();
        auto* answer = post(new cFriendsEventInfo("friends_response_ask_for", sFriendsEventData{}));
        auto* take = attachRow(answer->createAction());
        take->onCommand("decline_btn");
        EXPECT_FALSE(answer->isDone());
        take->onCommand("accept_btn");
        EXPECT_TRUE(answer->isDone());
        EXPECT_EQ(m_state->getTrainingPoints(), points + 1);
        EXPECT_EQ(m_state->getInt("training_points", 0), points + 1) << "saved";

        const int stars = m_state->getStars();
        auto* newcomer = post(new cFriendsEventInfo("friends_new_friend_appeared", sFriendsEventData{}));
        attachRow(newcomer->createAction())->onCommand("accept_btn");
        EXPECT_TRUE(newcomer->isDone());
        EXPECT_EQ(m_state->getStars(), stars + static_cast<int>(getAppSettings().newFriendBonus));
    }

    // The three reward rows: what makes the record, its button, what it pays into and how much.
    struct sRewardRow
    {
        const char* what;
        std::function<cEventInfo*()> record;
        const char* button;
        std::function<int()> balance;
        int amount;
    };

    class RewardRowsTest : public SocialActionsTest
    {
    protected:
        void SetUp() override
        {
            SocialActionsTest::SetUp();
            // A listed profile: its saves are written (or fail) on the disk.
            gamestatetest::endGameState(m_state);
            addProfile("Tester");
            startState();
            m_events->load();
            m_events->update(0.0f);
        }

        std::vector<sRewardRow> rows()
        {
            const int bonus = static_cast<int>(getAppSettings().newFriendBonus);
            EXPECT_GT(bonus, 0);
            const auto stars = [this] { return m_state->getStars(); };
            return {
                {"a friend's training point", [this] { return post(new cFriendsEventInfo("friends_response_ask_for", sFriendsEventData{})); },
                 "accept_btn", [this] { return m_state->getTrainingPoints(); }, 1},
                {"a new friend's bonus", [this] { return post(new cFriendsEventInfo("friends_new_friend_appeared", sFriendsEventData{})); },
                 "accept_btn", stars, bonus},
                {"a gift of stars", [this] { return post(new cRecieveStarsEventInfo(12)); }, "getstars", stars, 12},
            };
        }

        // The record's row handler, attached.
        cActionForEvent* actionFor(cEventInfo* record)
        {
            if (auto* friends = dynamic_cast<cFriendsEventInfo*>(record))
                return attachRow(friends->createAction());
            return attachRow(dynamic_cast<cRecieveStarsEventInfo*>(record)->createAction());
        }

        // A new record of the row paid, its taking never written to the events file (the write
        // failed); id: the record's.
        void payWithoutTheTakingWritten(const sRewardRow& c, int32_t& id)
        {
            id = c.record()->m_id;
            ASSERT_TRUE(m_events->save());
            const int before = c.balance();
            actionFor(m_events->findEventById(id))->onCommand(c.button);
            ASSERT_EQ(c.balance(), before + c.amount);
            const qmtest::cFileSizeLimit fullDisk(64);
            m_events->update(0.0f);
        }

        // The next start of the program: the profile and the events file read again as written.
        void restart()
        {
            m_row.reset();
            setEventsStore(nullptr);
            m_events.reset();
            gamestatetest::endGameState(m_state);
            startState();
            m_events = std::make_unique<cEventsStore>();
            setEventsStore(m_events.get());
            m_events->load();
            m_events->update(0.0f);
        }
    };

    // A reward row pays only what the profile then holds, and once: on a full disk nothing is paid
    // and the record stays to be taken; the next press pays it and takes the record; another
    // press pays nothing.
    TEST_F(RewardRowsTest, RewardRowsPayOnceAndOnlyWhatTheProfileWrites)
    {
        for (const sRewardRow& c : rows())
        {
            SCOPED_TRACE(c.what);
            cEventInfo* record = c.record();
            cActionForEvent* action = actionFor(record);
            const int before = c.balance();
            {
                const qmtest::cFileSizeLimit fullDisk(64);
                action->onCommand(c.button);
            }
            EXPECT_FALSE(record->isDone()) << "taken while its reward is not in the profile";
            EXPECT_EQ(c.balance(), before) << "paid what the profile does not hold";
            action->onCommand(c.button);
            EXPECT_TRUE(record->isDone());
            EXPECT_EQ(c.balance(), before + c.amount);
            action->onCommand(c.button);
            EXPECT_EQ(c.balance(), before + c.amount) << "paid twice";
        }
    }

    // A row paid whose taking never reached the events file (its write failed) is found open at
    // the next start and taken without paying again; a later record given the same id in the
    // store (ids are given again once free) is paid all the same.
    TEST_F(RewardRowsTest, APaidRowStaysPaidAfterARestartAndALaterRecordOnItsIdPays)
    {
        for (const sRewardRow& c : rows())
        {
            SCOPED_TRACE(c.what);
            const int before = c.balance();
            int32_t id = 0;
            ASSERT_NO_FATAL_FAILURE(payWithoutTheTakingWritten(c, id));

            restart();
            cEventInfo* found = m_events->findEventById(id);
            ASSERT_NE(found, nullptr);
            ASSERT_FALSE(found->isDone()) << "the taking reached the events file";
            EXPECT_EQ(c.balance(), before + c.amount);
            actionFor(found)->onCommand(c.button);
            EXPECT_TRUE(found->isDone());
            EXPECT_EQ(c.balance(), before + c.amount) << "paid again";

            m_events->postEvent(found, 3);
            m_events->update(0.0f);
            cEventInfo* later = c.record();
            ASSERT_EQ(later->m_id, id);
            actionFor(later)->onCommand(c.button);
            EXPECT_TRUE(later->isDone());
            EXPECT_EQ(c.balance(), before + 2 * c.amount) << "a later record on a paid id was not paid";
            m_events->postEvent(later, 3);
            m_events->update(0.0f);
        }
    }

    // A row paid whose taking never reached the events file, and whose stored identity was then
    // damaged, cannot be told from the row it was: it is taken at the next start without paying.
    TEST_F(RewardRowsTest, ARowWhoseStoredIdentityAloneIsDamagedNeverPaysAgain)
    {
        for (const sRewardRow& c : rows())
        {
            SCOPED_TRACE(c.what);
            const int before = c.balance();
            int32_t id = 0;
            ASSERT_NO_FATAL_FAILURE(payWithoutTheTakingWritten(c, id));
            // Every record's identity in the events file damaged, nothing else.
            Engine::iFileManager& files = *Engine::iFileManager::getInstance();
            const std::string name = cEventsStore::getEventsFileName();
            std::string text;
            {
                std::unique_ptr<Engine::iFile> file(files.openFile(name));
                ASSERT_NE(file, nullptr);
                text.resize(file->getSize());
                file->read(text.data(), static_cast<uint32_t>(text.size()));
            }
            const std::string damaged = std::regex_replace(text, std::regex("identity=\"[^\"]*\""), "identity=\"a b!\"");
            ASSERT_NE(damaged, text);
            {
                std::unique_ptr<Engine::iFile> file(files.createFile(name, true));
                ASSERT_NE(file, nullptr);
                ASSERT_EQ(file->write(damaged.data(), static_cast<uint32_t>(damaged.size())), damaged.size());
            }

            restart();
            cEventInfo* found = m_events->findEventById(id);
            ASSERT_NE(found, nullptr);
            ASSERT_FALSE(found->isDone());
            actionFor(found)->onCommand(c.button);
            EXPECT_TRUE(found->isDone());
            EXPECT_EQ(c.balance(), before + c.amount) << "paid again";
            m_events->postEvent(found, 3);
            m_events->update(0.0f);
        }
    }

    TEST_F(SocialActionsTest, NewSkillButtonGlowsUntilItsHintIsDone)
    {
        sFriendsEventData data;
        data.m_sender.m_fuid = "1_ann";
        auto* event = post(new cFriendsEventInfo("watch_new_skill_event", data));
        auto* action = attachRow(event->createAction());
        EXPECT_TRUE(openGlows()) << "hint 17 is not done";
        action->onCommand("accept_btn");
        EXPECT_TRUE(openGlows());
        action->onCommand("open_btn");
        EXPECT_FALSE(openGlows());
        EXPECT_FALSE(event->isDone()) << "without the message centre the view does not open";

        getTutorialManager()->setDone(17, true);
        attachRow(event->createAction());
        EXPECT_FALSE(openGlows());
    }

    TEST_F(SocialActionsTest, TournamentButtonsOnlyOpen)
    {
        auto* event = post(new cTournamentEventInfo("nt_tournament_recieved_gift", sTournamentEventData{}));
        std::unique_ptr<cActionForEvent> loose(event->createAction());
        loose->onCommand("open_btn");
        EXPECT_FALSE(event->isDone()) << "no row";
        auto* action = attachRow(event->createAction());
        for (const char* other : {"accept_btn", "decline_btn", "get", ""})
            action->onCommand(other);
        EXPECT_FALSE(event->isDone());
        action->refresh(0.0f);
        EXPECT_FALSE(m_row->getChild("check_box")->isVisible());
        action->onCommand("open_btn");
        EXPECT_TRUE(event->isDone());
        action->refresh(0.0f);
        EXPECT_TRUE(m_row->getChild("check_box")->isVisible());
    }

    TEST_F(SocialActionsTest, ShareDialogShowsTheChallenge)
    {
        auto* bonus = post(new cFreeMoneyEventInfo("mopub"));
        auto* challenge = post(new cShareWithFriendsEvent());

        // The message row: its description counts down; a command opens the dialog.
        auto* open = attachRow(new cOpenShareDialogAction());
        EXPECT_EQ(open->m_eventId, challenge->m_id);
        open->refresh(0.0f);
        auto* description = dynamic_cast<guiText*>(m_row->getChild("description"));
        EXPECT_EQ(description->getText(), L"Time left: 02:00:00");
        open->onCommand("");
        EXPECT_EQ(challenge->getShareDialog(), nullptr);
        open->onCommand("open_btn");
        cShareWithFriendsDialog* dialog = challenge->getShareDialog();
        ASSERT_NE(dialog, nullptr);
        open->onCommand("open_btn");
        EXPECT_EQ(challenge->getShareDialog(), dialog) << "made once";

        auto* list = dynamic_cast<cConfigurableGuiUnion*>(dialog->getChild("share_with_friends_union"));
        ASSERT_NE(list, nullptr);
        EXPECT_NE(dynamic_cast<cShareWithFriendsAction*>(list->getCommandHandler()), nullptr);
        auto* amount = dynamic_cast<guiText*>(list->getChild("amount"));
        auto* countdown = dynamic_cast<guiText*>(list->getChild("countdown"));
        ASSERT_TRUE(amount && countdown);
        EXPECT_EQ(amount->getText(), std::wstring(1, wchar_t(169)) + L" 10");
        list->getCommandHandler()->refresh(0.0f);
        EXPECT_EQ(countdown->getText(), L"02:00:00");

        // A layout with a row for the listed bonus: the row gets the bonus's own handler, when
        // its kind has one (a video bonus has none).
        Engine::cXML root;
        Engine::cXML* union_ = root.addChild("configurable_union");
        union_->getAttributes()["tag"] = L"share_with_friends_union";
        union_->addChild("configurable_union")->getAttributes()["tag"] = L"mopub";
        cShareWithFriendsDialog own(&root);
        auto* ownList = dynamic_cast<cConfigurableGuiUnion*>(own.getChild("share_with_friends_union"));
        ASSERT_NE(ownList, nullptr);
        auto* row = dynamic_cast<cConfigurableGuiUnion*>(ownList->getChild("mopub"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getCommandHandler(), nullptr);

        // Taking the bonus in time completes the challenge: "00:00:00", the stars hidden.
        const int stars = m_state->getStars();
        bonus->markDone();
        m_events->update(0.0f);
        m_events->update(0.0f);
        EXPECT_TRUE(challenge->isDone());
        EXPECT_EQ(m_state->getStars(), stars + 50 + 10);
        list->getCommandHandler()->refresh(0.0f);
        EXPECT_EQ(countdown->getText(), L"00:00:00");
        EXPECT_FALSE(amount->isVisible());
    }
}
