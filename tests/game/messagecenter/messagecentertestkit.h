// The message centre tests' set-up: the main menu's fixture (default content, real profile store,
// game state and dialog manager on the real device under SDL's offscreen driver) with the
// build's message-centre layout, a real events store and the one message centre over it.
#pragma once

#include "mainmenutestkit.h"

#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "events/simplemessageeventinfo.h"
#include "messagecenter/message.h"
#include "messagecenter/messagecenter.h"

#include <fstream>
#include <memory>
#include <string>

namespace messagecentertest
{
    using namespace mainmenutest;

    class MessageCenterTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            copyGameData("message_center");
        }

        void TearDown() override
        {
            m_center.reset();
            setMessageCenter(nullptr);
            setEventsStore(nullptr);
            m_store.reset();
            MainMenuTest::TearDown();
        }

        // Content, game state, store and centre; a layout written by the case replaces the
        // build's first.
        void start()
        {
            startContent();
            startState();
            m_store = std::make_unique<cEventsStore>();
            setEventsStore(m_store.get());
            m_center = std::make_unique<cMessageCenter>();
            setMessageCenter(m_center.get());
        }

        void writeLayout(const std::string& text)
        {
            std::ofstream(dataFolder() + "message_center/message_center.xml", std::ios::trunc) << text;
        }

        // A simple message posted new and delivered.
        cEventInfo* postMessage(const std::string& name)
        {
            auto* event = new cSimpleMessageEventInfo(name);
            m_store->postEvent(event, 0);
            m_store->flushPending();
            return event;
        }

        void deliver(cEventInfo* event, int state)
        {
            m_store->postEvent(event, state);
            m_store->flushPending();
        }

        // The centre shown and its appear run finished.
        void openCenter()
        {
            m_center->show();
            for (int i = 0; i < 30; ++i)
                managerFrame();
        }

        bool noMessagesShown() { return m_center->getChild("no_messages") && m_center->getChild("no_messages")->isVisible(); }

        std::unique_ptr<cEventsStore> m_store;
        std::unique_ptr<cMessageCenter> m_center;
    };
}
