// Another profile opened in the running game (chosen in the profiles dialog, the next one after
// the open one is deleted there, every one deleted, the open one made anew by Restart Game or
// restored from a backup): every object that keeps a profile's state in memory (the bonus
// actions, the effective defence, the tournament's event manager, the seasons' managers, the
// waiting banners) shows and pays the opened profile's own state, and at quit each profile's file
// holds its own. A profile left whose save fails is told as any failed save; a Restart Game the
// list cannot record keeps the profile whole and says so.
#include "shelltestkit.h"
#include "savedprofilekit.h"
#include "../common/recordingmessageboxes.h"

#include "actions/actionsmanager.h"
#include "actions/bonusaction.h"
#include "actions/effectivedefenseaction.h"
#include "clock.h"
#include "common/bonusactionsaccess.h"
#include "common/profilebackup.h"
#include "common/profileswitch.h"
#include "common/shellaccess.h"
#include "controls/notification.h"
#include "common/savefailures.h"
#include "events/seasonalmanagers.h"
#include "logic/profile.h"
#include "mainmenu/mainmenu.h"
#include "mainmenu/profiles.h"
#include "options/options.h"
#include "tournament/tournamenteventmanager.h"
#include "ui/guilist.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <unistd.h>

using namespace shelltest;

namespace
{
    const std::string kProfilesFolder = "/home/quillmarch/profiles/";
    // The main menu's profiles button, the profiles dialog's OK and delete and the delete
    // question's yes on the 960 x 640 screen.
    constexpr int kProfilesButtonX = 360 + 120, kProfilesButtonY = 420 + 30;
    constexpr int kProfilesOkX = 200 + 190 + 90, kProfilesOkY = 90 + 370 + 28;
    constexpr int kProfilesDeleteX = 200 + 400 + 60, kProfilesDeleteY = 90 + 150 + 22;
    constexpr int kDeleteYesX = 260 + 80 + 60, kDeleteYesY = 200 + 166 + 22;
    // The banner of stars received.
    constexpr int kStarsReceivedNotice = 53;

    // One value a holder keeps in memory: its profile key, what each profile stores, and what the
    // holder shows (or pays) while that profile is open, or a profile made anew.
    struct sHeldValue
    {
        const char* holder;
        const char* key;
        const char* type;
        std::string annStored, bobStored;
        int annShown, bobShown, freshShown;
        std::function<int()> shown;
    };

    // The days (begun) until the action of that kind ends while it runs; 0 while it is idle.
    int daysLeft(int kind)
    {
        const cBonusActionBase* action = getActionsManager()->getAction(kind);
        const cRealTimeCountDown* countdown = nullptr;
        if (const auto* bonus = dynamic_cast<const cBonusAction*>(action))
            countdown = &bonus->getCountdown();
        if (const auto* defence = dynamic_cast<const cEffectiveDefenseAction*>(action))
            countdown = &defence->getCountdown();
        if (!countdown || !action->isActive())
            return 0;
        return static_cast<int>(std::ceil(countdown->getTimeLeft() / (24.0f * 3600.0f)));
    }

    cTournamentEventManager* tournament()
    {
        return cTournamentEventManager::getInstance();
    }

    // Ann runs the bonus action, Bob the effective defence (each far from its end); each has its
    // own party, tournament, rank and guest flag, and its own counts from both seasons (already
    // paid and told, so nothing changes them while the menu runs).
    std::vector<sHeldValue> heldValues()
    {
        const std::string ends = std::to_string(Engine::getClock().wallSeconds() + 7 * 24 * 3600);
        return {
            // A profile made anew starts the bonus action as a new player's, for its one day.
            {"bonus action", "is_active_bonus_action", "Int", "1", "0", 1, 0, 1, [] { return isBonusActionActive(kActionBonus) ? 1 : 0; }},
            {"bonus action's days left", "bonus_action_countdown", "String", ends, "", 7, 0, 1, [] { return daysLeft(kActionBonus); }},
            {"effective defence: the factor a kill pays", "is_active_effective_defence_action", "Int", "0", "1", 1, 2, 1,
             [] { return static_cast<int>(getBattleMoneyMultiplier()); }},
            {"effective defence's days left", "bonus_effective_defence_countdown", "String", "", ends, 0, 7, 0,
             [] { return daysLeft(kActionEffectiveDefence); }},
            {"tournament party", "last_tournament_party_number", "Int", "7", "9", 7, 9, -1, [] { return tournament()->m_partyId; }},
            {"tournament id", "last_tournament_period_number", "String", "1201", "1202", 1201, 1202, 0,
             [] { return std::atoi(tournament()->m_tournamentId.c_str()); }},
            {"tournament rank", "last_tournament_rank_number", "Int", "3", "11", 3, 11, 15, [] { return tournament()->m_player.rank; }},
            {"tournament guest", "tournament_guest_mode", "Int", "1", "0", 1, 0, 0, [] { return tournament()->m_guestMode ? 1 : 0; }},
            {"pumpkins", "HALLOWEEN_2014_PUMPKINS_COUNT", "Int", "12", "4", 12, 4, 0, [] { return getHalloween2014Manager()->getPumpkinsCount(); }},
            {"Halloween taken part", "HALLOWEEN_2014_STARTED", "Int", "1", "0", 2, 0, 0, [] { return getHalloween2014Manager()->getEventState(); }},
            {"gifts", "NEWYEAR_2015_GIFTS_COUNT", "Int", "5", "2", 5, 2, 0, [] { return getNewYear2015Manager()->getGiftsCount(); }},
            {"New Year stage", "NEWYEAR_2015_REWARD_STAGE", "Int", "1", "0", 1, 0, 0, [] { return getNewYear2015Manager()->getRewardStage(); }},
        };
    }

    std::string record(const char* key, const char* type, const std::string& value)
    {
        return std::string("<p n=\"") + key + "\" v=\"" + value + "\" t=\"" + type + "\" />\n";
    }

    // A property file: the held values as that profile stores them (an empty one is absent), the
    // seasons' rewards already paid and told, the first launch over (no first-profile form), and
    // this version of the game unless older.
    std::string propertyFile(const std::vector<sHeldValue>& values, bool ann, bool older = false)
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n";
        for (const sHeldValue& value : values)
            if (const std::string& stored = ann ? value.annStored : value.bobStored; !stored.empty())
                text += record(value.key, value.type, stored);
        for (const char* key : {"HALLOWEEN_2014_PRESENTED", "HALLOWEEN_2014_MESSAGE_SEND", "NEWYEAR_2015_PRESENTED", "NEWYEAR_2015_MESSAGE_SEND"})
            text += record(key, "Int", "1");
        text += record("game_version", "Int", older ? "10500" : "10600");
    return text + record("is_first_launch", "Int", "0") + "</props>";
    }

    // The records of a profile's property file of the running engine, by key.
    std::map<std::string, std::string> storedValues(const std::string& file)
    {
        const std::string bytes = readUserFile(file);
        Engine::cXML document(bytes.data(), bytes.size());
        std::map<std::string, std::string> values;
        Engine::iXML* child = nullptr;
        for (unsigned i = 0; document.getChildAt(i, child, nullptr); ++i)
            if (child)
                values[Engine::wideToUtf8(child->getAttribute("n"))] = Engine::wideToUtf8(child->getAttribute("v"));
        return values;
    }

    class ProfileSwitchTest : public ShellTest
    {
    protected:
        // Ann (open) and Bob, each with the held values of its own, and the game at its main menu
        // with every holder made (the tournament's manager too, which the game makes only online).
        // Older: both were last saved by an older version of the game and hold no held values.
        void startWithTwoProfiles(bool older = false)
        {
            const std::string folder = m_dir + kProfilesFolder;
            qmtest::writeFile(folder + "profiles.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"3\" CurrentUser=\"Ann\" NowPlaying=\"0\" >\n"
                                                       "<Profile Name=\"Ann\" ID=\"1\" />\n<Profile Name=\"Bob\" ID=\"2\" />\n</Profiles>");
            m_values = older ? std::vector<sHeldValue>() : heldValues();
            qmtest::writeFile(folder + "00000001.xml", propertyFile(m_values, true, older));
            qmtest::writeFile(folder + "00000002.xml", propertyFile(m_values, false, older));
            ASSERT_NO_FATAL_FAILURE(startToMainMenu());
            ASSERT_NE(getActionsManager(), nullptr);
            ASSERT_NE(getHalloween2014Manager(), nullptr);
            ASSERT_NE(getNewYear2015Manager(), nullptr);
            if (!tournament())
                new cTournamentEventManager();
            ASSERT_EQ(Engine::cProfile::getInstance()->getName(), "Ann");
            expectShown(kAnns, "Ann's at the start");
        }

        // The main menu's profiles button, the profile chosen in the list, OK. Between the OK's
        // press and its release (the frame that switches), beforeRelease runs.
        void switchThroughTheDialog(const std::string& name, const std::function<void()>& beforeRelease = {})
        {
            ASSERT_NO_FATAL_FAILURE(openTheDialog());
            cProfiles* dialog = menu()->getProfiles();
            const auto it = std::find(dialog->getNames().begin(), dialog->getNames().end(), name);
            ASSERT_NE(it, dialog->getNames().end());
            dialog->getList()->setSelection(static_cast<int>(it - dialog->getNames().begin()));
            if (beforeRelease)
            {
                cTestInput::s_position = Engine::cVector2(static_cast<float>(kProfilesOkX), static_cast<float>(kProfilesOkY));
                cTestInput::s_down = true;
                frame();
                beforeRelease();
                cTestInput::s_down = false;
                frame();
                ASSERT_EQ(menu()->getProfiles(), nullptr) << "the release of OK closes the dialog";
            }
            else
                ASSERT_NO_FATAL_FAILURE(closeTheDialogWithOk());
            ASSERT_EQ(Engine::cProfile::getInstance()->getName(), name);
        }

        // Every write of the list fails from now on, and only they: a folder stands where its new
        // copy is written before it replaces the list. False lets them through again.
        void failListWrites(bool failing)
        {
            const std::string temporary = m_dir + kProfilesFolder + ".profiles.xml.tmp-" + std::to_string(getpid());
            if (failing)
                std::filesystem::create_directories(temporary + "/held");
            else
                std::filesystem::remove_all(temporary);
        }

        // The list file's CurrentUser as it stands on the disk.
        static std::string listedCurrentUser()
        {
            const std::string text = readUserFile("profiles/profiles.xml");
            const size_t at = text.find("CurrentUser=\"");
            return at == std::string::npos ? std::string() : text.substr(at + 13, text.find('"', at + 13) - at - 13);
        }

        // The main menu's profiles button, the open profile (selected) deleted, OK.
        void deleteTheOpenProfileThroughTheDialog()
        {
            ASSERT_NO_FATAL_FAILURE(openTheDialog());
            clickAt({0.0f, 0.0f}, kProfilesDeleteX, kProfilesDeleteY);
            ASSERT_NE(menu()->getProfiles()->getConfirmDialog(), nullptr) << "the delete question";
            clickAt({0.0f, 0.0f}, kDeleteYesX, kDeleteYesY);
            ASSERT_EQ(menu()->getProfiles()->getConfirmDialog(), nullptr);
            ASSERT_NO_FATAL_FAILURE(closeTheDialogWithOk());
        }

        enum eShown
        {
            kAnns,
            kBobs,
            kFresh
        };

        void expectShown(eShown which, const char* when)
        {
            for (const sHeldValue& value : m_values)
                EXPECT_EQ(value.shown(), which == kAnns ? value.annShown : which == kBobs ? value.bobShown : value.freshShown)
                    << value.holder << ": " << when;
        }

        std::vector<sHeldValue> m_values;

        static cMainMenu* menu() { return dynamic_cast<cMainMenu*>(getModeScreen(kModeMainMenu)); }

        void openTheDialog()
        {
            ASSERT_NE(menu(), nullptr);
            clickAt({0.0f, 0.0f}, kProfilesButtonX, kProfilesButtonY);
            ASSERT_NE(menu()->getProfiles(), nullptr) << "the profiles button opens the dialog";
        }

        void closeTheDialogWithOk()
        {
            clickAt({0.0f, 0.0f}, kProfilesOkX, kProfilesOkY);
            for (int i = 0; i < 60 && menu()->getProfiles(); ++i)
                frame();
            ASSERT_EQ(menu()->getProfiles(), nullptr) << "OK closes the dialog";
        }
    };
}

TEST_F(ProfileSwitchTest, EveryHolderShowsTheOpenedProfilesOwnStateAndEachFileKeepsItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(startWithTwoProfiles());
    // Ann's party's standings, as a tournament update left them.
    tournament()->m_users[41] = sTournamentParticipant{41, 3, 900, sUserData{sUserData::kUnknownUser}};
    tournament()->m_users[42] = sTournamentParticipant{42, 3, 500, sUserData{sUserData::kUnknownUser}};
    tournament()->m_place = 1;
    ASSERT_NO_FATAL_FAILURE(switchThroughTheDialog("Bob"));
    for (int i = 0; i < 10; ++i)
        frame();
    expectShown(kBobs, "Bob's own, not Ann's");
    EXPECT_TRUE(tournament()->m_users.empty()) << "Ann's party's standings are not Bob's";
    EXPECT_EQ(tournament()->m_place, -1);

    // Quit with Bob open, then read both files as the next start would.
    stopEngine();
    ASSERT_NO_FATAL_FAILURE(startEngine());
    const std::map<std::string, std::string> ann = storedValues("profiles/00000001.xml");
    const std::map<std::string, std::string> bob = storedValues("profiles/00000002.xml");
    for (const sHeldValue& value : m_values)
    {
        if (std::string(value.type) == "String")
            continue; // the end times are written back as the countdowns hold them
        const auto annStored = ann.find(value.key);
        const auto bobStored = bob.find(value.key);
        EXPECT_EQ(annStored != ann.end() ? annStored->second : "", value.annStored) << value.holder << " in Ann's file";
        EXPECT_EQ(bobStored != bob.end() ? bobStored->second : "", value.bobStored) << value.holder << " in Bob's file";
    }
}

TEST_F(ProfileSwitchTest, AProfileLeftWhoseSaveFailsIsToldAndTheSwitchGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(startWithTwoProfiles());
    ASSERT_FALSE(getGameState()->getSaveFailures().isFailing());
    // Ann's property file cannot be replaced: a folder stands in its place.
    const std::string annFile = m_dir + kProfilesFolder + "00000001.xml";
    std::filesystem::remove(annFile);
    std::filesystem::create_directories(annFile + "/held");
    const noticetest::cRecordingMessageBoxes notices;
    ASSERT_NO_FATAL_FAILURE(switchThroughTheDialog("Bob"));
    ASSERT_EQ(notices.texts().size(), 1u) << "the failed-save notice";
    EXPECT_NE(notices.texts()[0].find("profiles"), std::string::npos) << notices.texts()[0];
    expectShown(kBobs, "Bob's own");
}

TEST_F(ProfileSwitchTest, DeletingTheOpenProfileOpensTheNextWithItsOwnState)
{
    ASSERT_NO_FATAL_FAILURE(startWithTwoProfiles());
    ASSERT_NO_FATAL_FAILURE(deleteTheOpenProfileThroughTheDialog());
    ASSERT_EQ(Engine::cProfile::getInstance()->getName(), "Bob");
    for (int i = 0; i < 10; ++i)
        frame();
    expectShown(kBobs, "the profile left after the delete");
}

TEST_F(ProfileSwitchTest, RestartGameOpensTheProfileMadeAnewWithEveryHolderAtItsStart)
{
    ASSERT_NO_FATAL_FAILURE(startWithTwoProfiles());
    cOptions::onRestartConfirmed(nullptr);
    ASSERT_EQ(Engine::cProfile::getInstance()->getName(), "Ann");
    for (int i = 0; i < 10; ++i)
        frame();
    expectShown(kFresh, "Ann's profile made anew");
}

TEST_F(ProfileSwitchTest, AListThatCannotBeWrittenAtASwitchOrADeleteIsTold)
{
    struct sCase
    {
        const char* what;
        std::function<void()> act;
    };
    const sCase cases[] = {
        {"Bob chosen", [this] { ASSERT_NO_FATAL_FAILURE(switchThroughTheDialog("Bob")); }},
        // Told at the delete, before OK closes the dialog.
        {"Ann deleted",
         [this] {
             ASSERT_NO_FATAL_FAILURE(openTheDialog());
             clickAt({0.0f, 0.0f}, kProfilesDeleteX, kProfilesDeleteY);
             clickAt({0.0f, 0.0f}, kDeleteYesX, kDeleteYesY);
             ASSERT_NE(menu()->getProfiles(), nullptr);
             ASSERT_EQ(menu()->getProfiles()->getConfirmDialog(), nullptr);
         }},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(startWithTwoProfiles());
        // Saved twice, the list on the disk holds what Ann's saves would write: they skip it.
        ASSERT_TRUE(getGameState()->save());
        ASSERT_TRUE(getGameState()->save());
        failListWrites(true);
        {
            const noticetest::cRecordingMessageBoxes notices;
            ASSERT_NO_FATAL_FAILURE(c.act());
            ASSERT_EQ(notices.texts().size(), 1u) << "the failed-save notice";
            EXPECT_NE(notices.texts()[0].find("profiles"), std::string::npos) << notices.texts()[0];
        }
        EXPECT_EQ(listedCurrentUser(), "Ann") << "the list on the disk is as it was";
        failListWrites(false);
        stopEngine();
        std::filesystem::remove_all(m_dir + "/home");
    }
}

TEST_F(ProfileSwitchTest, RestartGameMakesTheOpenProfileAnewWhateverTheListNames)
{
    ASSERT_NO_FATAL_FAILURE(startWithTwoProfiles());
    ASSERT_TRUE(getGameState()->save());
    ASSERT_TRUE(getGameState()->save());
    failListWrites(true);
    ASSERT_NO_FATAL_FAILURE(switchThroughTheDialog("Bob"));
    ASSERT_EQ(listedCurrentUser(), "Ann");
    failListWrites(false);
    getGameState()->setInt("world_0_mission_1_state", 2);

    cOptions::onRestartConfirmed(nullptr);
    ASSERT_EQ(Engine::cProfile::getInstance()->getName(), "Bob");
    EXPECT_EQ(getGameState()->getInt("world_0_mission_1_state", 0), 0) << "Bob's missions are made anew too";
    std::list<std::string> names;
    Engine::cProfile::getInstance()->getProfileNames(names);
    EXPECT_EQ(names, (std::list<std::string>{"Ann", "Bob"}));
    stopEngine();
    ASSERT_NO_FATAL_FAILURE(startEngine());
    const std::map<std::string, std::string> ann = storedValues("profiles/00000001.xml");
    EXPECT_EQ(ann.count("last_tournament_party_number") ? ann.at("last_tournament_party_number") : "", "7") << "Ann's file is kept whole";
}

TEST_F(ProfileSwitchTest, ARecordAndABannerOfTheFrameOfTheSwitchStayWithTheProfileLeft)
{
    Engine::cManualClock clock;
    clock.setWallSeconds(Engine::getClock().wallSeconds());
    Engine::setClock(&clock);
    ASSERT_NO_FATAL_FAILURE(startWithTwoProfiles());
    // Ann's bonus action pauses; its next start is due in a minute.
    cGameState* state = getGameState();
    state->setInt("is_active_bonus_action", 0);
    state->setString("bonus_action_countdown", std::to_string(clock.wallSeconds() + 60).c_str());
    getActionsManager()->restoreAll();
    frame();
    ASSERT_FALSE(isBonusActionActive(kActionBonus));

    // It starts in the very frame whose OK opens Bob: its message row is queued, its banner up.
    ASSERT_NO_FATAL_FAILURE(switchThroughTheDialog("Bob", [&] { clock.advanceMicroseconds(120ull * 1000000); }));
    EXPECT_TRUE(getNotification()->isIdle()) << "Ann's banner is not shown over Bob";
    EXPECT_NE(readUserFile("profiles/00000001_event_storage.xml").find("start_bonus_action"), std::string::npos)
        << "Ann's row is in Ann's events file";
    EXPECT_EQ(storedValues("profiles/00000001.xml")["is_active_bonus_action"], "1");
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_FALSE(isBonusActionActive(kActionBonus)) << "Bob's own";
    Engine::setClock(nullptr);
}

namespace
{
    // A banner waiting behind the one showing: whether it was drawn, and whether it ended.
    struct sBannerProbe : iNotificationListener
    {
        void onMove(const float*) override {}
        void onArrived() override {}
        void onDraw() override { ++drawn; }
        void onFinished() override { finished = true; }
        int drawn = 0;
        bool finished = false;
    };

    // A banner showing and the probe's waiting behind it.
    void queueBanners(sBannerProbe& waiting)
    {
        getNotification()->notifyKind(kStarsReceivedNotice);
        getNotification()->notify(sNotificationRequest{kStarsReceivedNotice, &waiting});
    }
}

TEST_F(ProfileSwitchTest, EveryWayOfLeavingAProfileTakesItsWaitingBannersWithIt)
{
    struct sPath
    {
        const char* what;
        // Leaves Ann; the banners are queued just before the step that leaves her.
        std::function<void(const std::function<void()>& queueBanners)> leave;
    };
    const sPath paths[] = {
        {"Bob chosen in the profiles dialog", [this](const auto& queue) { ASSERT_NO_FATAL_FAILURE(switchThroughTheDialog("Bob", queue)); }},
        {"Ann deleted in the profiles dialog",
         [this](const auto& queue) {
             ASSERT_NO_FATAL_FAILURE(openTheDialog());
             clickAt({0.0f, 0.0f}, kProfilesDeleteX, kProfilesDeleteY);
             queue();
             clickAt({0.0f, 0.0f}, kDeleteYesX, kDeleteYesY);
             ASSERT_EQ(Engine::cProfile::getInstance()->getName(), "Bob");
         }},
        {"every profile deleted in the profiles dialog",
         [this](const auto& queue) {
             ASSERT_NO_FATAL_FAILURE(openTheDialog());
             clickAt({0.0f, 0.0f}, kProfilesDeleteX, kProfilesDeleteY);
             clickAt({0.0f, 0.0f}, kDeleteYesX, kDeleteYesY);
             // Bob, now open, goes too.
             clickAt({0.0f, 0.0f}, kProfilesDeleteX, kProfilesDeleteY);
             queue();
             clickAt({0.0f, 0.0f}, kDeleteYesX, kDeleteYesY);
             ASSERT_EQ(Engine::cProfile::getInstance()->getProfileCount(), 0u);
         }},
        {"Restart Game in the options",
         [](const auto& queue) {
             queue();
             cOptions::onRestartConfirmed(nullptr);
         }},
        {"Ann's backup restored",
         [](const auto& queue) {
             const std::unique_ptr<zbk::cSavedProfile> backup = backupOfCurrentFiles();
             queue();
             restartGame(backup.get());
         }},
    };
    for (const sPath& path : paths)
    {
        SCOPED_TRACE(path.what);
        ASSERT_NO_FATAL_FAILURE(startWithTwoProfiles());
        sBannerProbe waiting;
        ASSERT_NO_FATAL_FAILURE(path.leave([&waiting] { queueBanners(waiting); }));
        EXPECT_TRUE(waiting.finished) << "Ann's waiting banner goes with her";
        for (int i = 0; i < 10; ++i)
            frame();
        EXPECT_EQ(waiting.drawn, 0) << "never shown over the profile opened next";
        stopEngine();
        std::filesystem::remove_all(m_dir + "/home");
    }
}

TEST_F(ProfileSwitchTest, RestartGameThatTheListCannotRecordKeepsTheProfileWholeAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(startWithTwoProfiles());
    // Ann has both missions of the first world, coins and stars, and a battle saved; a battle
    // runs, paused under the options, and her banners wait.
    cGameState* state = getGameState();
    state->setInt("world_0_mission_0_state", 4);
    state->setInt("world_0_mission_1_state", 3);
    state->setCoins(4321);
    state->setStars(55);
    ASSERT_TRUE(state->save());
    ASSERT_TRUE(state->save());
    const std::string missionSave = m_dir + kProfilesFolder + "00000001.save";
    qmtest::writeFile(missionSave, "a battle");
    ASSERT_TRUE(state->setGameMoney(350));
    ASSERT_TRUE(state->setLives(12));
    state->setCurrentWave(3);
    state->setPaused(true);
    sBannerProbe waiting;
    queueBanners(waiting);
    // A holder that would hear the profile closed or opened again.
    struct sHolder
    {
        void onClosing(std::uint32_t) { ++closings; }
        void onOpened(std::uint32_t) { ++openings; }
        int closings = 0, openings = 0;
    } holder;
    getProfileClosingSignal().connect(&holder, &sHolder::onClosing);
    getProfileOpenedSignal().connect(&holder, &sHolder::onOpened);
    const Engine::cProfile* const annObject = Engine::cProfile::getInstance();
    failListWrites(true);
    {
        const noticetest::cRecordingMessageBoxes notices;
        cOptions::onRestartConfirmed(nullptr);
        ASSERT_EQ(notices.texts().size(), 1u);
        EXPECT_NE(notices.texts()[0].find("not restarted"), std::string::npos) << notices.texts()[0];
    }
    getProfileClosingSignal().disconnect(&holder, &sHolder::onClosing);
    getProfileOpenedSignal().disconnect(&holder, &sHolder::onOpened);
    EXPECT_EQ(holder.closings, 0) << "nothing is closed";
    EXPECT_EQ(holder.openings, 0) << "nor opened again";
    EXPECT_EQ(Engine::cProfile::getInstance(), annObject) << "the profile object stays";
    ASSERT_EQ(Engine::cProfile::getInstance()->getName(), "Ann");
    state = getGameState();
    EXPECT_EQ(state->getInt("world_0_mission_1_state", 0), 3);
    EXPECT_EQ(state->getCoins(), 4321);
    EXPECT_EQ(state->getStars(), 55) << "nothing of Ann is made anew";
    EXPECT_TRUE(std::filesystem::exists(missionSave)) << "her battle stays";
    EXPECT_EQ(state->getGameMoney(), 350);
    EXPECT_EQ(state->getLives(), 12);
    EXPECT_EQ(state->getCurrentWave(), 3);
    EXPECT_TRUE(state->isPaused()) << "the battle under the options stands as it stood";
    EXPECT_FALSE(waiting.finished) << "her waiting banner stays";
    failListWrites(false);
    // Nothing else is queued: it shows once the one before it has gone, and runs its course.
    for (int i = 0; i < 4000 && !waiting.finished; ++i)
        frame();
    EXPECT_GT(waiting.drawn, 0);
    ASSERT_TRUE(waiting.finished);

    // The next start reads her whole.
    stopEngine();
    ASSERT_NO_FATAL_FAILURE(startEngine());
    const std::map<std::string, std::string> ann = storedValues("profiles/00000001.xml");
    EXPECT_EQ(ann.at("coins"), "4321");
    EXPECT_EQ(ann.at("stars"), "55");
    EXPECT_EQ(ann.at("world_0_mission_1_state"), "3");
}

TEST_F(ProfileSwitchTest, ASecondProfileOfAnOlderVersionGetsItsOwnStartAfterTheUpdate)
{
    ASSERT_NO_FATAL_FAILURE(startWithTwoProfiles(true));
    for (int i = 0; i < 10; ++i)
        frame();
    ASSERT_TRUE(isBonusActionActive(kActionBonus)) << "Ann's start after the update";
    ASSERT_NO_FATAL_FAILURE(switchThroughTheDialog("Bob"));
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_TRUE(isBonusActionActive(kActionBonus)) << "Bob's own";
    ASSERT_NO_FATAL_FAILURE(switchThroughTheDialog("Ann"));
    ASSERT_NO_FATAL_FAILURE(switchThroughTheDialog("Bob"));
    EXPECT_TRUE(isBonusActionActive(kActionBonus)) << "once each: Bob's start still runs";
}

TEST_F(ProfileSwitchTest, QuitClosesTheProfileAsASwitchDoes)
{
    ASSERT_NO_FATAL_FAILURE(startWithTwoProfiles());
    // A holder that listens only to the closing signal.
    struct sHolder
    {
        void onClosing(std::uint32_t)
        {
            if (cGameState* state = getGameState())
                state->setInt("closing_holder_probe", 1);
        }
    } holder;
    getProfileClosingSignal().connect(&holder, &sHolder::onClosing);
    stopEngine();
    getProfileClosingSignal().disconnect(&holder, &sHolder::onClosing);
    ASSERT_NO_FATAL_FAILURE(startEngine());
    EXPECT_EQ(storedValues("profiles/00000001.xml")["closing_holder_probe"], "1");
}

// Another profile deleted in the profiles dialog, then OK: the open one stays open as it was,
// never closed or read again, its banners waiting and then shown, its holders its own.
TEST_F(ProfileSwitchTest, DeletingAnotherProfileLeavesTheOpenOneAndItsBannersAlone)
{
    ASSERT_NO_FATAL_FAILURE(startWithTwoProfiles());
    const Engine::cProfile* const annObject = Engine::cProfile::getInstance();
    struct sHolder
    {
        void onClosing(std::uint32_t) { ++closings; }
        void onOpened(std::uint32_t) { ++openings; }
        int closings = 0, openings = 0;
    } holder;
    getProfileClosingSignal().connect(&holder, &sHolder::onClosing);
    getProfileOpenedSignal().connect(&holder, &sHolder::onOpened);
    sBannerProbe waiting;

    ASSERT_NO_FATAL_FAILURE(openTheDialog());
    cProfiles* dialog = menu()->getProfiles();
    const auto bob = std::find(dialog->getNames().begin(), dialog->getNames().end(), "Bob");
    ASSERT_NE(bob, dialog->getNames().end());
    dialog->getList()->setSelection(static_cast<int>(bob - dialog->getNames().begin()));
    clickAt({0.0f, 0.0f}, kProfilesDeleteX, kProfilesDeleteY);
    ASSERT_NE(dialog->getConfirmDialog(), nullptr) << "the delete question";
    queueBanners(waiting);
    clickAt({0.0f, 0.0f}, kDeleteYesX, kDeleteYesY);
    ASSERT_EQ(dialog->getConfirmDialog(), nullptr);
    EXPECT_EQ(dialog->getNames(), std::vector<std::string>{"Ann"});
    EXPECT_FALSE(std::filesystem::exists(m_dir + kProfilesFolder + "00000002.xml")) << "Bob's files go";
    ASSERT_NO_FATAL_FAILURE(closeTheDialogWithOk());

    getProfileClosingSignal().disconnect(&holder, &sHolder::onClosing);
    getProfileOpenedSignal().disconnect(&holder, &sHolder::onOpened);
    EXPECT_EQ(Engine::cProfile::getInstance(), annObject) << "Ann's profile object stays";
    EXPECT_EQ(holder.closings, 0) << "Ann is not closed";
    EXPECT_EQ(holder.openings, 0) << "nor opened again";
    EXPECT_FALSE(waiting.finished) << "her waiting banner stays";
    for (int i = 0; i < 4000 && !waiting.finished; ++i)
        frame();
    EXPECT_GT(waiting.drawn, 0) << "and shows once the one before it has gone";
    ASSERT_TRUE(waiting.finished);
    expectShown(kAnns, "Ann's own after Bob's delete");
    EXPECT_EQ(listedCurrentUser(), "Ann");
}
