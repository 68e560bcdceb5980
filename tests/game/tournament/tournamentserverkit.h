// The tournament manager against the loopback services server: the tournament clients' fixture
// (logged in, manual clock) with a real game state and profile, the generated tournament
// settings, the string table, the notification queue and the manager; optionally the desktop
// social network with the game's delegate and the operations registry, logged in.
#pragma once

#include "progressfixture.h"
#include "recordingnotices.h"
#include "tournamenttest.h"

#include "common/operationsregistry.h"
#include "config/stringmanager.h"
#include "friends/survivalfbdelegate.h"
#include "social/facebookcomponent.h"
#include "tournament/tournamenteventmanager.h"
#include "tournament/tournamentnotificationqueue.h"

#include <memory>
#include <string>
#include <deque>
#include <vector>

namespace tournamentservertest
{
    // The content files, written before the services fixture starts its file manager over the
    // same game folder.
    struct sStateFiles
    {
        sStateFiles()
        {
            for (const char* file : {"common/app_settings.xml", "game/complexity.xml", "game/mission_score_ranges.xml",
                                     "game/game_configs.xml", "game/worlds.xml", "game/towers_hierarchy.xml", "common/bots.xml",
                                     "sys/strings.xml", "common/messages.xml"})
                copy(file, qmtest::sourcePath(std::string("../data/") + file));
            copy("game/tournament_event_manager.xml", qmtest::builtDataPath("game/tournament_event_manager.xml"));
        }
        static void copy(const std::string& file, const std::string& from)
        {
            qmtest::writeFile(qmtest::caseDir() + "/app/data/" + file, qmtest::readFile(from));
        }
    };

    class TournamentServerTest : private sStateFiles, public tournamenttest::cTournamentTest
    {
    protected:
        void SetUp() override
        {
            m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
            readAppSettings();
            m_ownState = std::make_unique<cGameState>();
            setGameState(m_ownState.get());
            m_ownState->load();
            m_state = m_ownState.get();
            m_strings = std::make_unique<Engine::cStringManager>();
            cTournamentTest::SetUp();
            m_queue = std::make_unique<cTournamentNotificationQueue>();
            m_manager = std::make_unique<cTournamentEventManager>();
        }
        void TearDown() override
        {
            m_manager.reset();
            m_queue.reset();
            m_social.reset();
            if (cOperationsRegistry* registry = getOperationsRegistry())
            {
                setOperationsRegistry(nullptr);
                delete registry;
            }
            cTournamentTest::TearDown();
            m_strings.reset();
            gamestatetest::endGameState(m_ownState);
            m_constants.reset();
            resetAppSettings();
        }

        // The desktop social network with the game's delegate, logged in, and the registry its
        // answers find their operations in.
        void startSocial()
        {
            setOperationsRegistry(new cOperationsRegistry());
            m_social.reset(createFacebookComponent(new cSurvivalFBDelegate()));
            ASSERT_NE(m_social, nullptr);
            cFacebookComponent::login(0, 0);
            ASSERT_EQ(cFacebookComponent::getLoginState(), 2);
        }

        // The requests of a tournament path ("/take_reward") the server saw, in order.
        std::vector<servicestest::sLogged> requestsTo(const std::string& path)
        {
            std::vector<servicestest::sLogged> out;
            for (const servicestest::sLogged& entry : serverLog())
                if (entry.path == tournamenttest::kTournamentPath + path)
                    out.push_back(entry);
            return out;
        }

        const std::deque<sQueuedTournamentNotice>& queued() const { return m_queue->getPending(); }

        std::unique_ptr<Engine::cConstants> m_constants;
        std::unique_ptr<cGameState> m_ownState;
        cGameState* m_state = nullptr;
        std::unique_ptr<Engine::cStringManager> m_strings;
        std::unique_ptr<cFacebookComponent> m_social;
        progresstest::cRecordingNotices m_notices;
        std::unique_ptr<cTournamentNotificationQueue> m_queue;
        std::unique_ptr<cTournamentEventManager> m_manager;
    };
}
