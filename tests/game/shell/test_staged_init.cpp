// The staged initialisation: 17 steps, one per call, then step 0 answers at once; the migration
// of the stored "MercenariesComander" progress; the operations registry's life.
#include "shelltestkit.h"

#include "common/operationsregistry.h"
#include "common/perks.h"
#include "common/purchases.h"
#include "events/reminder.h"
#include "friends/socialsetup.h"
#include "friends/someservice.h"
#include "config/settings.h"
#include "services/servicemanager.h"
#include "shell/appcallbacks.h"
#include "common/gamesoundmanager.h"
#include "common/shellaccess.h"
#include "ui/tooltip.h"
#include "events/eventsstore.h"
#include "ui/dialogsmanager.h"
#include "tournament/tournamentnotificationqueue.h"
#include "social/facebookcomponent.h"
#include "tournament/tournamenteventmanager.h"
#include "tournament/updatefriendscoreoperation.h"

using namespace shelltest;

TEST_F(ShellTest, StagedInitialisationRunsSeventeenStepsThenAnswersAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(startEngine());
    for (int step = 0; step < 16; ++step)
    {
        EXPECT_FALSE(initGameStep()) << step;
        EXPECT_EQ(getInitStepCounter(), step + 1);
    }
    EXPECT_NE(getEventsStore(), nullptr);
    EXPECT_NE(g_dialogsManager, nullptr);
    EXPECT_NE(getGameState(), nullptr);
    EXPECT_NE(getSuppliesControl(), nullptr);
    EXPECT_NE(getPerks(), nullptr);
    EXPECT_NE(getReminder(), nullptr);
    EXPECT_NE(getPurchases(), nullptr);
    EXPECT_NE(getGameSoundManager(), nullptr);
    EXPECT_NE(getExplodingManager(), nullptr);
    EXPECT_EQ(getToolTip(), nullptr) << "the tool-tip is the last step's";
    EXPECT_TRUE(initGameStep());
    EXPECT_NE(getToolTip(), nullptr);
    EXPECT_EQ(getInitStepCounter(), 0);

    // Later calls find the game initialised at step 0 and create nothing.
    cToolTip* toolTip = getToolTip();
    cGameState* state = getGameState();
    EXPECT_TRUE(initGameStep());
    EXPECT_EQ(getInitStepCounter(), 0);
    EXPECT_EQ(getToolTip(), toolTip);
    EXPECT_EQ(getGameState(), state);
}

TEST_F(ShellTest, StoredMercenariesProgressMovesToTheHundredScale)
{
    const std::vector<std::pair<int, int>> cases = {{40, 66}, {80, 100}, {55, 55}, {66, 66}};
    for (const auto& [stored, expected] : cases)
    {
        ASSERT_NO_FATAL_FAILURE(startEngine());
        while (!initGameStep())
        {
        }
        getGameState()->setInt("MercenariesComander", stored);
        getGameState()->save();
        stopEngine();

        // The next run's step 2 migrates the stored value and saves it.
        ASSERT_NO_FATAL_FAILURE(startEngine());
        while (!initGameStep())
        {
        }
        EXPECT_EQ(getGameState()->getInt("MercenariesComander", -1), expected) << stored;
        stopEngine();
    }
}

TEST_F(ShellTest, TheOperationsRegistryComesBeforeTheGameStateOutlivesAReloadAndGoesAtShutDown)
{
    ASSERT_NO_FATAL_FAILURE(startEngine());
    initGameStep();
    initGameStep();
    EXPECT_EQ(getOperationsRegistry(), nullptr);
    initGameStep();
    cOperationsRegistry* registry = getOperationsRegistry();
    ASSERT_NE(registry, nullptr);
    ASSERT_NE(getGameState(), nullptr);
    EXPECT_EQ(registry->getNextId(), 1) << "the first operation gets id 1";
    while (!initGameStep())
    {
    }
    onReloadProfile();
    EXPECT_EQ(getOperationsRegistry(), registry);
    EXPECT_TRUE(onDeinit());
    EXPECT_EQ(getOperationsRegistry(), nullptr);
}

TEST_F(ShellTest, TheSocialLayerExistsOnlyWithAServicesAddressAndGoesAtShutDown)
{
    ASSERT_NO_FATAL_FAILURE(startEngine());
    while (!initGameStep())
    {
    }
    EXPECT_EQ(cSomeService::getInstance(), nullptr);
    EXPECT_EQ(getSocialComponent(), nullptr);
    EXPECT_TRUE(onDeinit());
    stopEngine();

    ASSERT_NO_FATAL_FAILURE(startEngine());
    Engine::iSettings* settings = Engine::iSettings::getInstance();
    ASSERT_NE(settings, nullptr);
    // A closed port: the services document never comes, the library still starts.
    settings->setString(zbk::kSettingsSection, "services_url", "https://127.0.0.1:1/services.xml");
    for (int step = 0; step < 3; ++step)
        initGameStep();
    ASSERT_NE(getGameState(), nullptr);
    ASSERT_NE(cSomeService::getInstance(), nullptr);
    EXPECT_NE(getSocialComponent(), nullptr);
    while (!initGameStep())
    {
    }
    EXPECT_TRUE(onDeinit());
    EXPECT_EQ(cSomeService::getInstance(), nullptr);
    EXPECT_EQ(getSocialComponent(), nullptr);
    stopEngine();
}

// The tournament manager needs the online services: without a services address it never exists;
// with one it is made after the game state, takes a reloaded profile's state and goes at shut
// down before the services.
TEST_F(ShellTest, TheTournamentManagerLivesWithTheOnlineServices)
{
    ASSERT_NO_FATAL_FAILURE(startEngine());
    while (!initGameStep())
    {
    }
    EXPECT_EQ(cTournamentEventManager::getInstance(), nullptr);
    stopEngine();

    ASSERT_NO_FATAL_FAILURE(startEngine());
    Engine::iSettings::getInstance()->setString("zbk", "services_url", "http://127.0.0.1:9/services.xml");
    for (int step = 0; step < 3; ++step)
        initGameStep();
    EXPECT_EQ(cTournamentEventManager::getInstance(), nullptr);
    initGameStep();
    ASSERT_NE(cTournamentEventManager::getInstance(), nullptr);
    EXPECT_NE(cTournamentNotificationQueue::getInstance(), nullptr);
    while (!initGameStep())
    {
    }
    EXPECT_EQ(cTournamentEventManager::getInstance()->m_player.rank, 15);
    getGameState()->setInt("last_tournament_rank_number", 7);
    getGameState()->save();
    onReloadProfile();
    ASSERT_NE(cTournamentEventManager::getInstance(), nullptr);
    EXPECT_EQ(cTournamentEventManager::getInstance()->m_player.rank, 7);
    EXPECT_TRUE(onDeinit());
    EXPECT_EQ(cTournamentEventManager::getInstance(), nullptr);
    EXPECT_EQ(cTournamentNotificationQueue::getInstance(), nullptr);
}

// Logged in to the desktop social network, the manager authorises through the social service
// and takes the player's record from it: the social id "1", and no further authorisation.
TEST_F(ShellTest, TheTournamentManagerLearnsThePlayerFromTheSocialService)
{
    ASSERT_NO_FATAL_FAILURE(startEngine());
    Engine::iSettings* settings = Engine::iSettings::getInstance();
    settings->setString(zbk::kSettingsSection, "services_url", "https://127.0.0.1:1/services.xml");
    settings->setInt("network", "force_online", 1);
    while (!initGameStep())
    {
    }
    cTournamentEventManager* manager = cTournamentEventManager::getInstance();
    cSomeService* social = cSomeService::getInstance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(social, nullptr);
    cFacebookComponent::login(0, 0);
    for (int frame = 0; frame < 20 && manager->m_player.user.id.empty(); ++frame)
    {
        manager->update(0.1f);
        social->runOperations(0.1f);
    }
    EXPECT_EQ(manager->m_player.user.id, "1");
    // Known now, the player gets the tournament update flow, not another authorisation.
    EXPECT_NE(dynamic_cast<cUpdateFriendScoreOperation*>(manager->m_operation), nullptr);
}
