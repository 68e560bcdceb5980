// The rows' actions by record kind through the makers the program installs: each record's own
// class, the share challenge's dialog opener, and a free-money row without one that still leaves
// with its record; the actions attached once the row is loaded, so that they light its button and
// fill its texts; the bank's free page, whose rows take their actions from the same makers; and
// the bonus action's row beside its pop-up, each showing its own layout's text.
#include "messagecentertestkit.h"

#include "actions/actionsmanager.h"
#include "actions/bonusactionbase.h"
#include "bank/freepage.h"
#include "clock.h"
#include "common/appsettings.h"
#include "common/tutorialmanager.h"
#include "controls/notification.h"
#include "events/actions/freemoneyaction.h"
#include "events/actions/messageactions.h"
#include "events/actions/sharewithfriendsactions.h"
#include "events/actions/simplemessageactions.h"
#include "events/freemoneyeventinfo.h"
#include "events/friendseventinfo.h"
#include "events/sharewithfriendsevent.h"
#include "gui/glow.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "ui/configurableguiunion.h"
#include "xml/xml.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <typeinfo>

namespace
{
    using namespace messagecentertest;

    class MessageActionsTest : public MessageCenterTest
    {
    protected:
        void SetUp() override
        {
            MessageCenterTest::SetUp();
            std::filesystem::create_directories(dataFolder() + "bank");
            std::ofstream(dataFolder() + "bank/free_page.xml", std::ios::trunc)
                << "<free_page><free_actions><dailybonus amount=\"2\" reward_type=\"coins\"/><watchpromo amount=\"3\" reward_type=\"coins\"/>"
                   "</free_actions></free_page>";
            installMessageActions();
        }

        void TearDown() override
        {
            installActionsManager(nullptr);
            setMessageActionMaker(nullptr);
            setFreeOfferActions(sFreeOfferActions());
            MessageCenterTest::TearDown();
        }

        // The row's action of a record posted new and delivered.
        cActionForEvent* actionOf(cEventInfo* event)
        {
            m_store->postEvent(event, 0);
            m_store->flushPending();
            cMessage* row = m_center->findMessageByEventId(event->m_id);
            return row ? row->getAction() : nullptr;
        }
    };

    TEST_F(MessageActionsTest, EachKindsRowTakesItsRecordsAction)
    {
        writeLayout("<message_center><center size=\"960,640\"><messages_list vertical=\"1\" extents=\"600,300\" item_offset=\"100\"/></center>"
                    "<messages><dailybonus size=\"600,100\"/><shareWithFriends size=\"600,100\"/>"
                    "<start_bonus_action action=\"bonus_action\" size=\"600,100\"/><welcome_message size=\"600,100\"/></messages></message_center>");
        start();
        EXPECT_NE(dynamic_cast<cActionForStartBonusActionEvent*>(actionOf(new cSimpleMessageEventInfo("start_bonus_action"))), nullptr);
        EXPECT_NE(dynamic_cast<cOpenShareDialogAction*>(actionOf(new cShareWithFriendsEvent())), nullptr);
        cActionForEvent* plain = actionOf(new cSimpleMessageEventInfo("welcome_message"));
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(typeid(*plain), typeid(cActionForEvent));

        // A bonus without an action of its own shows a row without one; the row still goes when
        // its record is taken elsewhere, and a reset brings back one row, not two.
        auto* bonus = new cFreeMoneyEventInfo("dailybonus");
        EXPECT_EQ(actionOf(bonus), nullptr);
        const int rows = m_center->getMessageCount();
        ASSERT_NE(m_center->findMessageByEventId(bonus->m_id), nullptr);
        bonus->markDone();
        m_store->flushPending();
        EXPECT_EQ(m_center->findMessageByEventId(bonus->m_id), nullptr);
        EXPECT_EQ(m_center->getMessageCount(), rows - 1);
        bonus->reset();
        m_store->flushPending();
        EXPECT_EQ(m_center->getMessageCount(), rows);
    }

    // The build's layout, with placeholders in the two rows whose actions fill them: each row's
    // action is attached once its children are loaded.
    TEST_F(MessageActionsTest, ARowsActionLightsItsButtonAndFillsItsTextOnceTheRowIsLoaded)
    {
        std::stringstream layout;
        layout << std::ifstream(dataFolder() + "message_center/message_center.xml").rdbuf();
        std::string text = layout.str();
        for (const auto& [id, placeholder] : {std::pair<std::string, std::string>{"MC_RESCUE_DEER_TEXT", "%dc of %dt boxes"},
                                              std::pair<std::string, std::string>{"MC_EFFECTIVE_DEFENCE_TEXT", "money x%d"}})
        {
            const std::string localized = "localized=\"1\" string=\"" + id + "\"";
            const size_t at = text.find(localized);
            ASSERT_NE(at, std::string::npos) << id;
            text.replace(at, localized.size(), "localized=\"0\" string=\"" + placeholder + "\"");
        }
        writeLayout(text);
        start();
        const std::string settings = "<a><common_settings APP_SETTINGS_HOLIDAY_4_PRIZE_BOX_COUNT=\"5\"/></a>";
        readAppSettingsFrom(node(settings));
        // Boxes 0, 2 and 4 of the five.
        m_state->setPrizeBoxWord1(0x15);
        const char* kActions = "<actions><action tag=\"effective_defence\"><action bonus_money_multiplier=\"2\"/></action></actions>";
        std::unique_ptr<Engine::cXML> actions(new Engine::cXML(reinterpret_cast<const uint8_t*>(kActions), std::strlen(kActions)));
        installActionsManager(buildActions(actions.get()));

        auto description = [this](cEventInfo* event) {
            cMessage* row = m_center->findMessageByEventId(event->m_id);
            return row ? row->getDescription() : std::wstring(L"(no row)");
        };
        EXPECT_EQ(description(postMessage("rescue_deer_event")), L"3 of 5 boxes");
        EXPECT_EQ(description(postMessage("start_effective_defense_action")), L"money x2");

        // The new skill's button glows while its hint is open.
        auto openGlows = [this](const std::string& sender) {
            sFriendsEventData data;
            data.m_sender.m_fuid = sender;
            auto* event = new cFriendsEventInfo("watch_new_skill_event", data);
            deliver(event, 0);
            cMessage* row = m_center->findMessageByEventId(event->m_id);
            auto* button = row ? dynamic_cast<guiButton*>(row->getChild("open_btn")) : nullptr;
            EXPECT_NE(button, nullptr) << sender;
            return button && button->getGlow() && button->getGlow()->isEnabled();
        };
        EXPECT_TRUE(openGlows("1_ann"));
        m_state->getTutorialManager()->setDone(17, true);
        EXPECT_FALSE(openGlows("1_bob"));
        resetAppSettings();
    }

    TEST_F(MessageActionsTest, TheBanksFreePageTakesItsRowsActionsFromTheInstalledMakers)
    {
        // The store refuses a "watchpromo" record, so the page is handed it as the store would.
        start();
        const std::string text = "<free_page><supply_slider icons_scheme=\"3,1\"/></free_page>";
        Engine::cXML document(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        cFreeMoneyEventInfo promo("watchpromo");
        promo.m_id = 41;
        auto actionOn = [&](cFreePage& page) {
            page.onEvent(&promo, 0);
            auto* row = dynamic_cast<cConfigurableGuiUnion*>(page.getChild("41"));
            EXPECT_NE(row, nullptr);
            return row ? dynamic_cast<cActionForEvent*>(row->getCommandHandler()) : nullptr;
        };

        cFreePage page(7, &document);
        auto* action = dynamic_cast<cWatchPromoAction*>(actionOn(page));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->m_eventId, 41);
        // A changed record goes to its row's action to show the amount again.
        page.onEvent(&promo, 1);

        // Without the makers (a program that installs none) the row is listed without an action.
        setFreeOfferActions(sFreeOfferActions());
        cFreePage bare(8, &document);
        EXPECT_EQ(actionOn(bare), nullptr);
        bare.onEvent(&promo, 1);
        EXPECT_EQ(actionOn(bare), nullptr);
    }

    // The content's bonus action (+30 % for 24 hours) raises its pop-up and posts its row; each
    // fills its own layout's text, whichever of them shows first.
    TEST_F(MessageActionsTest, TheBonusActionsPopUpAndRowEachShowTheirOwnText)
    {
        copyGameData("actions");
        start();
        m_clock.setWallSeconds(1700000000);
        Engine::setClock(&m_clock);
        const std::wstring popUpText = L"24:00:00 left: +30% on every purchase";
        const std::wstring rowText = L"A bonus offer has begun in the bank.";
        for (bool popUpFirst : {true, false})
        {
            SCOPED_TRACE(popUpFirst ? "pop-up first" : "row first");
            cNotification notices;
            setNotification(&notices);
            cBonusActionBase* bonus = loadActions()->getAction(kActionBonus);
            ASSERT_NE(bonus, nullptr);
            bonus->start();
            // The banner is made at its first update and filled from then on.
            auto popUp = [&notices] {
                notices.update(0.02f);
                notices.update(0.02f);
                auto* text = dynamic_cast<guiText*>(notices.getGui().getObject(3));
                return text ? text->getText() : std::wstring();
            };
            auto row = [this] {
                m_store->flushPending();
                cEventInfo* event = m_store->findEventByName("start_bonus_action");
                cMessage* message = event ? m_center->findMessageByEventId(event->m_id) : nullptr;
                if (!message)
                    return std::wstring(L"(no row)");
                message->update(0.02f);
                return message->getDescription();
            };
            if (popUpFirst)
            {
                EXPECT_EQ(popUp(), popUpText);
            }
            EXPECT_EQ(row(), rowText);
            EXPECT_EQ(popUp(), popUpText);
            EXPECT_EQ(row(), rowText);
            bonus->stop();
            m_store->flushPending();
            setNotification(nullptr);
        }
    }
}
