// The shell's small services with the real engine behind them: text lookup, the menu music
// switch, first start, ads, payment group and bought currency, the backup summary.
#include "shelltestkit.h"

#include "common/adpopup.h"
#include "common/shell/firststart.h"
#include "common/musicswitch.h"
#include "common/profilebackup.h"
#include "common/profilekeys.h"
#include "common/shellservices.h"
#include "common/textmessages.h"
#include "config/settings.h"
#include "controls/suppliescontrol.h"

using namespace shelltest;

// Drives the shell's small services on a started engine and checks what they return and what they
// leave in the profile or the settings. Some cases stop at startEngine, where no game state exists
// yet; the others go on to the main menu, because they read and write the game state. Profile
// values are set directly under their keys, and the service is then asked for its view of them.
TEST_F(ShellTest, TextMessagesComeFromTheFileOrAreEmpty)
{
    // "YES" is a key of the string table and comes back translated, while "Hello" comes back as
    // written. A missing entry and a missing file both give an empty text.
    dataFile("common/messages.xml", "<messages><greeting string=\"YES\"/><plain string=\"Hello\"/></messages>");
    ASSERT_NO_FATAL_FAILURE(startEngine());
    EXPECT_EQ(findTextMessage("common/messages.xml", "greeting"), L"Yes") << "through the string table";
    EXPECT_EQ(findTextMessage("common/messages.xml", "plain"), L"Hello");
    EXPECT_EQ(findTextMessage("common/messages.xml", "absent"), L"");
    EXPECT_EQ(findTextMessage("common/nothing.xml", "greeting"), L"");
}

TEST_F(ShellTest, TheMenuMusicSwitchKeepsTheSameName)
{
    ASSERT_NO_FATAL_FAILURE(startEngine());
    setMenuMusic("");
    EXPECT_EQ(getMenuMusic(), "");
    setMenuMusic("sounds/gui/click.ogg");
    EXPECT_EQ(getMenuMusic(), "sounds/gui/click.ogg");
    setMenuMusic("sounds/gui/click.ogg");
    EXPECT_EQ(getMenuMusic(), "sounds/gui/click.ogg");
    // Stopping also forgets the name, so the getter is empty again.
    stopMenuMusic();
    EXPECT_EQ(getMenuMusic(), "");
}

TEST_F(ShellTest, FirstStartOpensTheFirstMissionOnce)
{
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    cGameState* state = getGameState();
    ASSERT_EQ(state->getInt(getProfileKeyName(kKeyNotFirstTimeGameStarted), 0), 0);
    // The result is false on both calls, so the work done shows only in the profile: the started
    // mark goes from 0 to 1 and the first mission's replay flag is set.
    EXPECT_FALSE(initFirstStart());
    EXPECT_EQ(state->getInt(getProfileKeyName(kKeyNotFirstTimeGameStarted), 0), 1);
    EXPECT_EQ(state->getInt("world_0_mission_0_replay", 0), 1);
    // Kinds 0 to 5 are available after a first start and all higher kinds are not.
    for (int kind = 0; kind < kSupplyKindCount; ++kind)
        EXPECT_EQ(cSuppliesControl::isSupplyAvailable(kind), kind <= 5) << kind;

    // A profile started before changes nothing.
    state->setInt("world_0_mission_0_replay", 0);
    // The mark is 1 by now, so the flag cleared just above must stay 0.
    EXPECT_FALSE(initFirstStart());
    EXPECT_EQ(state->getInt("world_0_mission_0_replay", 0), 0);
}

TEST_F(ShellTest, AdsPaymentGroupAndBoughtCurrency)
{
    ASSERT_NO_FATAL_FAILURE(startEngine());
    EXPECT_TRUE(isAdsEnabled()) << "no game state";
    EXPECT_FALSE(hasBoughtCurrency());
    EXPECT_EQ(getPaymentGroup(), "B");
    std::string stored;
    // Asking for the group has also written it to the settings.
    EXPECT_TRUE(Engine::iSettings::getInstance()->getString("payments", "group", stored));
    EXPECT_EQ(stored, "B");

    stopEngine();
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    cGameState* state = getGameState();
    state->setInt(getProfileKeyName(kKeyAdsDisabled), 1);
    // The popup state is brought up to date after the key is set, before it is read.
    updateAdPopupState();
    EXPECT_EQ(getAdPopupState(), 0);
    EXPECT_FALSE(isAdsEnabled());
    state->setInt("buy_coins_count", 1);
    EXPECT_TRUE(hasBoughtCurrency());
    EXPECT_EQ(backupSummary(), "Missions: 0, Score: 0");
}

TEST_F(ShellTest, RestartingTheGameStartsTheProfileOverAndSummarisesIt)
{
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    getGameState()->setInt("finish_missions_count", 4);
    // The count is saved first, so the 0 after the restart shows that the stored profile was
    // started over too.
    getGameState()->save();
    EXPECT_EQ(backupSummary(), "Missions: 4, Score: 0");
    restartGame();
    ASSERT_NE(getGameState(), nullptr);
    EXPECT_EQ(getGameState()->getInt("finish_missions_count", 0), 0);
    EXPECT_EQ(backupSummary(), "Missions: 0, Score: 0");
}
