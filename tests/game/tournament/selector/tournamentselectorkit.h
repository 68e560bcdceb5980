// The tournament selector tests' set-up: the selection screen's fixture with the generated
// tournament settings, a manual clock, a switchable network, a tournament event manager and the
// screen entered as the shell does; standings are fed through the manager's participants.
#pragma once

#include "selectiontestkit.h"

#include "clock.h"
#include "engine/engine.h"
#include "missionselector/selectionmanager.h"
#include "services/partytournamentclient.h"
#include "tournament/tournamenteventmanager.h"
#include "tournament/tournamentselector.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tournamentselectortest
{
    using namespace selectiontest;

    class cNetworkEngine : public Engine::iEngine
    {
    public:
        Engine::iWindow* getWindowHandle() const override { return nullptr; }
        void* getInstanceHandle() const override { return nullptr; }
        bool isInternetConnected() override { return m_online; }
        bool m_online = true;
    };

    class TournamentSelectorTest : public SelectionTest
    {
    protected:
        void SetUp() override
        {
            SelectionTest::SetUp();
            m_clock.setWallSeconds(1700000000);
            Engine::setClock(&m_clock);
            // The tournament widgets' pictures, before the content is indexed.
            copyGameData("tournament");
            prepareFiles();
            startSelectionContent();
            prepareContent();
            startState();
            m_engine = std::make_unique<cNetworkEngine>();
        }

        void TearDown() override
        {
            m_screen.reset();
            m_manager.reset();
            m_engine.reset();
            Engine::setClock(nullptr);
            SelectionTest::TearDown();
        }

        // Files of a case that the content leaves alone, written before the data folder is indexed.
        virtual void prepareFiles() {}
        // Between the content and the game state: tables and layouts a case writes over the content.
        virtual void prepareContent() {}

        // The manager over the generated settings; the player (id 7) plays as a guest unless
        // asked otherwise.
        cTournamentEventManager& makeManager(bool guest = true)
        {
            m_manager = std::make_unique<cTournamentEventManager>();
            m_manager->m_player.id = 7;
            if (guest)
                m_manager->setGuestMode(true);
            return *m_manager;
        }

        // The participants (user id, score); the player's entry gives the player's score.
        void setStandings(const std::vector<std::pair<int, int>>& entries)
        {
            std::deque<zbk::cPartyTournamentClient::sParticipant> list;
            for (auto [id, score] : entries)
            {
                zbk::cPartyTournamentClient::sParticipant participant;
                participant.userId = id;
                participant.score = score;
                participant.rank = 15;
                list.push_back(participant);
            }
            m_manager->setTournamentUsers(list);
            m_manager->refreshSelector();
        }

        // The screen entered and loaded in that sub-mode, as the shell does.
        cSelectionManager& enter(int startMode)
        {
            m_screen = std::make_unique<cSelectionManager>();
            m_screen->setStartMode(startMode);
            m_screen->enter();
            for (int step = 0; step < 1000 && !m_screen->loadPending(); ++step)
            {
            }
            return *m_screen;
        }

        cTournamentSelector& selector() { return *m_screen->getTournamentSelector(); }

        // One frame of the shell in mode 2: the dialog manager, then the screen's update unless an
        // open dialog holds it back, then the drawing.
        int frame(float dt = 1.0f / 60.0f)
        {
            beginFrame();
            const bool blocked = g_dialogsManager->update(dt);
            const int code = blocked ? cSelectionManager::kStay : m_screen->update(dt);
            m_screen->draw();
            g_dialogsManager->render();
            m_renderer->flush();
            return code;
        }

        // A click at a game point over the frames of a tap; the first code that was not "stay".
        int click(int x, int y)
        {
            int code = cSelectionManager::kStay;
            tap(x, y, [&] {
                const int result = frame();
                code = code == cSelectionManager::kStay ? result : code;
            });
            return code;
        }

        Engine::cManualClock m_clock;
        std::unique_ptr<cNetworkEngine> m_engine;
        std::unique_ptr<cTournamentEventManager> m_manager;
        std::unique_ptr<cSelectionManager> m_screen;
    };
}
