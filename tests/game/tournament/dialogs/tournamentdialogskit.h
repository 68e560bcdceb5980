// The tournament dialogs' tests: the default content on the offscreen device with the real game
// state and events store, the notices' queue, and frames run the way the shell runs the queue.
#pragma once

#include "mainmenutestkit.h"

#include "events/actions/messageactions.h"
#include "events/eventhandler.h"
#include "events/eventsstore.h"
#include "events/tournamenteventinfo.h"
#include "messagecenter/messagecenter.h"
#include "shell/appmodes.h"
#include "tournament/tournamentnotificationqueue.h"

#include <memory>
#include <string>
#include <vector>

namespace tournamentdialogstest
{
    using namespace mainmenutest;

    // The dialogs centre a 600 x 440 box on the 960 x 640 game screen.
    constexpr int kLeft = 180;
    constexpr int kTop = 100;

    // A participant of that name, place and score.
    inline sTournamentUser participant(const char* name, int place, int score, int award = 0)
    {
        sTournamentUser user;
        user.uid = place * 10;
        user.user.name = name;
        user.place = place;
        user.score = score;
        user.award = award;
        return user;
    }

    // Every change the store delivers, as "name:state".
    class cRecordingHandler : public iEventHandler
    {
    public:
        void onEvent(cEventInfo* event, int state) override { changes.push_back(event->getUniqueName() + ":" + std::to_string(state)); }
        std::vector<std::string> take()
        {
            std::vector<std::string> out;
            out.swap(changes);
            return out;
        }
        std::vector<std::string> changes;
    };

    class TournamentDialogsTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            // The overtake dialog starts the battle through the shell's switch, as in the program.
            installShellModeSwitch();
            copyGameData("particles");
            copyGameData("message_center");
            copyGameData("tournament");
        }
        void TearDown() override
        {
            m_queue.reset();
            setMessageCenter(nullptr);
            m_center.reset();
            if (m_events)
                m_events->removeHandler(&m_changes);
            setEventsStore(nullptr);
            m_events.reset();
            MainMenuTest::TearDown();
        }

        // The content (with the notices' layout replaced when a test gave one), the game state, the
        // store and the queue.
        void start()
        {
            startContent();
            if (!m_layout.empty())
                writeData("game/tournament_notification.xml", m_layout);
            startState();
            setClock(&m_clock);
            m_events = std::make_unique<cEventsStore>();
            setEventsStore(m_events.get());
            m_events->addHandler(&m_changes);
            m_queue = std::make_unique<cTournamentNotificationQueue>();
        }

        // The message centre over the store, with the event actions' makers, shown and appeared.
        cMessageCenter& openCenter()
        {
            installMessageActions();
            m_center = std::make_unique<cMessageCenter>();
            setMessageCenter(m_center.get());
            m_center->show();
            for (int i = 0; i < 30; ++i)
                managerFrame();
            return *m_center;
        }

        // One shell frame of the queue: its step, then its drawing; what the step returned. The
        // store delivers what was posted.
        bool queueFrame()
        {
            beginFrame();
            const bool onScreen = m_queue->update(1.0f / 60.0f);
            m_queue->draw();
            m_renderer->flush();
            m_events->update(0.0f);
            return onScreen;
        }
        // Escape, then a queue frame.
        bool backFrame()
        {
            typeEscape();
            return queueFrame();
        }
        // A click at a point of the centred dialog over two queue frames; whether the last frame
        // had something on screen.
        bool clickQueue(int x, int y) { return clickQueueAt(kLeft + x, kTop + y); }
        bool clickQueueAt(int x, int y)
        {
            bool onScreen = false;
            clickWith(x, y, [&] {
                onScreen = m_queue->update(1.0f / 60.0f);
                m_queue->draw();
                m_renderer->flush();
            });
            return onScreen;
        }
        // A click at a point of the centred dialog over two of its own frames; whether it finished.
        bool clickDialog(cDialog& dialog, int x, int y) { return clickOwner(dialog, kLeft + x, kTop + y); }

        // Replaces the default notices' layout when not empty.
        std::string m_layout;
        cRecordingHandler m_changes;
        std::unique_ptr<cEventsStore> m_events;
        std::unique_ptr<cMessageCenter> m_center;
        std::unique_ptr<cTournamentNotificationQueue> m_queue;
    };
}
