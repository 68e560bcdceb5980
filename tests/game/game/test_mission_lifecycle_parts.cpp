// The mission screen's lifecycle on the default content: what holds a cleared wave open (a prize
// box on the battlefield, the New Year view).
#include "missionscreenkit.h"

#include "../common/recordingreports.h"
#include "actions/newyear2014view.h"
#include "common/adpopup.h"
#include "common/analytics.h"
#include "common/missionsave.h"
#include "common/profilekeys.h"
#include "common/tournamentworld.h"
#include "common/tutorial.h"
#include "common/tutorialmakers.h"
#include "game/mission/buybuttons.h"
#include "game/mission/missionover.h"
#include "game/missionmanager.h"
#include "gui/guimanager.h"
#include "tournament/tournamenteventmanager.h"
#include "ui/tooltip.h"

#include <fstream>
#include <sstream>
#include <string>

namespace
{
    using namespace missionscreentest;

    // The tournament world is the table's third world.
    constexpr int kTournamentWorldIndex = 2;
    // The in-game menu's mission button and the exit confirmation's yes (both dialogs centred on
    // the 960 x 640 screen: corners 240,120 and 240,176).
    constexpr int kMenuMissionX = 240 + 260 + 90, kMenuMissionY = 120 + 136 + 25;
    constexpr int kYesX = 240 + 40 + 90, kYesY = 176 + 212 + 25;

    class MissionLifecycleTest : public MissionScreenTest
    {
    protected:
        void TearDown() override
        {
            m_screen.reset();
            m_tournament.reset();
            setToolTip(nullptr);
            m_toolTip.reset();
            setAnalyticsPlace(kPlaceNone);
            MissionScreenTest::TearDown();
        }

        // A data file of the case rewritten with one text replaced (before the screen starts).
        void replaceInData(const std::string& relative, const std::string& from, const std::string& to)
        {
            const std::string path = dataFolder() + "/" + relative;
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            std::string content = text.str();
            const size_t at = content.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            content.replace(at, from.size(), to);
            std::ofstream(path) << content;
        }

        // The shell leaves the mission and enters it again on that world and mission (a tournament
        // battle or not): the load starts it afresh, its return code cleared.
        void reenter(int world, int mission, bool tournament = false)
        {
            if (tournament && !m_tournament)
                m_tournament = std::make_unique<cTournamentEventManager>();
            m_screen->unloadAll();
            m_state->setCurrentWorld(world);
            m_state->setCurrentMission(mission);
            m_state->setTournamentBattle(tournament);
            m_screen->enter();
            for (int i = 0; i < 10000 && !m_screen->loadPending(); ++i)
            {
            }
            ASSERT_TRUE(m_screen->isLoaded());
            ASSERT_EQ(m_state->getCurrentWorld(), world);
            ASSERT_EQ(m_state->getCurrentMission(), mission);
        }

        // Logic steps of the battle (no drawing) until its current wave has spawned its last unit.
        void stepToTheWavesLastSpawn()
        {
            cMissionManager* manager = m_screen->getWorld()->getMissionManager();
            ASSERT_NE(manager, nullptr);
            for (int i = 0; i < 1200 && manager->getWaveResult() == 0; ++i)
                m_screen->stepBattle(0.25f);
            ASSERT_NE(manager->getWaveResult(), 0);
            ASSERT_EQ(m_screen->getState(), cGame::kRunning);
        }

        std::unique_ptr<cTournamentEventManager> m_tournament;
        std::unique_ptr<cToolTip> m_toolTip;
    };
}

TEST_F(MissionLifecycleTest, AWaveStaysOpenWhileAPrizeBoxIsOnTheFieldOrTheNewYearViewShows)
{
    start();
    m_screen->setPaused(false);
    stepToTheWavesLastSpawn();
    // The wave's units are gone, nothing explodes: only the box holds the wave.
    m_screen->dropPrizeBox(Engine::cVector2(300.0f, 300.0f));
    guiObject* box = m_screen->getBattlefieldWidgets()->getObject(1);
    ASSERT_NE(box, nullptr);
    getEnemyManager()->clear();
    m_exploding->clearExplosions();
    m_screen->stepBattle(kFrame);
    EXPECT_EQ(m_screen->getState(), cGame::kRunning) << "the box waits to be taken";
    box->setVisible(false);
    m_screen->stepBattle(kFrame);
    EXPECT_EQ(m_screen->getState(), cGame::kWaveCleared);

    // The New Year view over the same finished wave (unpaused under it, as a shortcut could).
    m_screen->setState(cGame::kRunning);
    m_screen->showNewYearView();
    const auto& layers = g_dialogsManager->getLayers();
    ASSERT_FALSE(layers.empty() || layers.back().empty());
    auto* view = dynamic_cast<cNewYear2014View*>(layers.back().back());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isShowing());
    m_screen->setPaused(false);
    m_screen->stepBattle(kFrame);
    EXPECT_EQ(m_screen->getState(), cGame::kRunning) << "the view holds the wave";
    view->apply();
    for (int i = 0; i < 600 && view->isShowing(); ++i)
        managerFrame(kFrame);
    ASSERT_FALSE(view->isShowing());
    m_screen->stepBattle(kFrame);
    EXPECT_EQ(m_screen->getState(), cGame::kWaveCleared);
}
