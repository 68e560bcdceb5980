// The shell's small services with the real engine behind them: text lookup, the menu music
// switch, first start, ads, payment group and bought currency, the backup summary.
#include "shelltestkit.h"
#include "savedprofilekit.h"

#include "actions/actionsmanager.h"
#include "actions/bonusactionbase.h"

#include "common/adpopup.h"
#include "common/musicswitch.h"
#include "common/profilebackup.h"
#include "common/profilekeys.h"
#include "common/shellservices.h"
#include "common/textmessages.h"
#include "config/settings.h"
#include "controls/suppliescontrol.h"
#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "services/savedprofile.h"
#include "shell/firststart.h"

#include <rapidjson/document.h>

#include <memory>

using namespace shelltest;

// Runs the shell's free functions against a started engine and checks what they return and what
// they leave in the game state or the settings. Cases that need only the engine stop at
// startEngine, while those that read or write progress go on to the main menu, where getGameState
// has a state to give. The restart cases build on saved progress: they set values, save, restart
// with or without a backup, and compare the values read afterwards.
TEST_F(ShellTest, TextMessagesComeFromTheFileOrAreEmpty)
{
    dataFile("common/messages.xml", "<messages><greeting string=\"YES\"/><plain string=\"Hello\"/></messages>");
    ASSERT_NO_FATAL_FAILURE(startEngine());
    EXPECT_EQ(findTextMessage("common/messages.xml", "greeting"), L"Yes") << "through the string table";
    // The text is expected back exactly as written in the file, unlike "YES" above, which becomes
    // "Yes".
    EXPECT_EQ(findTextMessage("common/messages.xml", "plain"), L"Hello");
    EXPECT_EQ(findTextMessage("common/messages.xml", "absent"), L"");
    // A missing file gives the same empty text as a missing name, so a caller cannot tell the two
    // apart.
    EXPECT_EQ(findTextMessage("common/nothing.xml", "greeting"), L"");
}

TEST_F(ShellTest, TheMenuMusicSwitchKeepsTheSameName)
{
    ASSERT_NO_FATAL_FAILURE(startEngine());
    setMenuMusic("");
    EXPECT_EQ(getMenuMusic(), "");
    setMenuMusic("sounds/gui/click.ogg");
    EXPECT_EQ(getMenuMusic(), "sounds/gui/click.ogg");
    // Setting the name that is already set must leave it in place; only the stop below empties it.
    setMenuMusic("sounds/gui/click.ogg");
    EXPECT_EQ(getMenuMusic(), "sounds/gui/click.ogg");
    stopMenuMusic();
    EXPECT_EQ(getMenuMusic(), "");
}

TEST_F(ShellTest, FirstStartOpensTheFirstMissionOnce)
{
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    cGameState* state = getGameState();
    ASSERT_EQ(state->getInt(getProfileKeyName(kKeyNotFirstTimeGameStarted), 0), 0);
    // The result is false here and again on the repeated call below, so it does not tell whether
    // the setup was done. The profile key going from 0 to 1 does.
    EXPECT_FALSE(initFirstStart());
    EXPECT_EQ(state->getInt(getProfileKeyName(kKeyNotFirstTimeGameStarted), 0), 1);
    EXPECT_EQ(state->getInt("world_0_mission_0_replay", 0), 1);
    // Kinds 0 to 5 must be available and any later kind must not: 5 gives true, 6 would give
    // false.
    for (int kind = 0; kind < kSupplyKindCount; ++kind)
        EXPECT_EQ(cSuppliesControl::isSupplyAvailable(kind), kind <= 5) << kind;

    // A profile started before changes nothing.
    state->setInt("world_0_mission_0_replay", 0);
    // The replay flag was put back to 0 by hand, so a second run of the setup would show up as a
    // 1.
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
    EXPECT_TRUE(Engine::iSettings::getInstance()->getString("payments", "group", stored));
    EXPECT_EQ(stored, "B");

    // The checks above need the engine without a game state; the ones below write to a state,
    // hence the second start.
    stopEngine();
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    cGameState* state = getGameState();
    state->setInt(getProfileKeyName(kKeyAdsDisabled), 1);
    // The popup state is read only after this update, which has to follow the change of the key.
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
    getGameState()->save();
    EXPECT_EQ(backupSummary(), "Missions: 4, Score: 0");
    restartGame();
    // The state is fetched again after the restart instead of being kept in a pointer across it.
    ASSERT_NE(getGameState(), nullptr);
    EXPECT_EQ(getGameState()->getInt("finish_missions_count", 0), 0);
    EXPECT_EQ(backupSummary(), "Missions: 0, Score: 0");
}

TEST_F(ShellTest, RestartingOnABackupReloadsTheBackedUpProgress)
{
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    // Nobody answers the first-profile form here: the progress loads as a started game's does,
    // its event records written to their file.
    getGameState()->load();
    // This pointer, like the actions manager's below, is used again after restartGame, so the case
    // relies on both objects outliving the restart.
    cEventsStore* events = getEventsStore();
    ASSERT_NE(events, nullptr);
    events->flushPending(true);
    const std::vector<std::string> names = profileBackupFiles(false);
    // Stops the case on any other count, as the next line indexes the second name.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[1].find("_event_storage.xml"), std::string::npos);

    getGameState()->setInt("finish_missions_count", 4);
    getGameState()->setInt("world_0_mission_0_score", 120);
    // Saved before the backup is made, so that 4 and 120 are the values it must bring back.
    getGameState()->save();
    const std::unique_ptr<zbk::cSavedProfile> backup = backupOfCurrentFiles();
    ASSERT_TRUE(backup->isValid());
    ASSERT_FALSE(backup->getFiles().empty());

    // After the backup: more missions, a record done and the New Year bonus running, all saved.
    getGameState()->setInt("finish_missions_count", 9);
    getGameState()->save();
    ASSERT_NE(events->findEventByName("HeroOfEpisode1"), nullptr);
    events->markDone(events->findEventByName("HeroOfEpisode1"));
    events->flushPending(true);
    ASSERT_TRUE(events->findEventByName("HeroOfEpisode1")->isDone());
    cActionsManager* actions = getActionsManager();
    ASSERT_NE(actions, nullptr);
    ASSERT_NE(actions->getAction(kActionNewYear2014), nullptr);
    actions->markAction(kActionNewYear2014, true);
    ASSERT_TRUE(actions->getAction(kActionNewYear2014)->isActive());

    // The case keeps ownership of the backup and only lends it to the restart. The count must go
    // from 9 back to 4.
    restartGame(backup.get());
    ASSERT_NE(getGameState(), nullptr);
    EXPECT_EQ(getGameState()->getInt("finish_missions_count", 0), 4);
    EXPECT_EQ(getGameState()->getInt("world_0_mission_0_score", 0), 120);
    EXPECT_TRUE(isProfileSavingEnabled());
    // The records and the actions are the backup's too, not the replaced progress's.
    ASSERT_NE(events->findEventByName("HeroOfEpisode1"), nullptr);
    EXPECT_FALSE(events->findEventByName("HeroOfEpisode1")->isDone());
    EXPECT_FALSE(actions->getAction(kActionNewYear2014)->isActive());

    // A block that is not this profile's changes nothing.
    getGameState()->setInt("finish_missions_count", 6);
    // With 6 saved, the last check holds whether the progress is left alone or reloaded; a profile
    // started over would give 0.
    getGameState()->save();
    rapidjson::Document broken;
    // The text is well-formed JSON with both fields present, so parsing alone does not rule the
    // block out.
    broken.Parse(R"({"profile_hash":"00","profile_data":"AAAA"})");
    const zbk::cSavedProfile refused(broken);
    restartGame(&refused);
    EXPECT_EQ(getGameState()->getInt("finish_missions_count", 0), 6);
}
