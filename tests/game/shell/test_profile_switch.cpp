// Another profile chosen in the profiles dialog of the running game: every object that keeps a
// profile's state in memory (the bonus actions, the effective defence, the tournament's event
// manager, the seasons' managers) shows and pays the opened profile's own state, and at quit each
// profile's file holds its own. A profile left whose save fails is told as any failed save.
#include "shelltestkit.h"
#include "../common/recordingmessageboxes.h"

#include "actions/actionsmanager.h"
#include "clock.h"
#include "common/bonusactionsaccess.h"
#include "common/savefailures.h"
#include "events/seasonalmanagers.h"
#include "logic/profile.h"
#include "mainmenu/mainmenu.h"
#include "mainmenu/profiles.h"
#include "tournament/tournamenteventmanager.h"
#include "ui/guilist.h"
#include "xml/xml.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

using namespace shelltest;

namespace
{
    const std::string kProfilesFolder = "/home/quillmarch/profiles/";
    // The main menu's profiles button and the profiles dialog's OK on the 960 x 640 screen.
    constexpr int kProfilesButtonX = 360 + 120, kProfilesButtonY = 420 + 30;
    constexpr int kProfilesOkX = 200 + 190 + 90, kProfilesOkY = 90 + 370 + 28;

    // One value a holder keeps in memory: its profile key, what each profile stores, and what the
    // holder shows (or pays) while that profile is open.
    struct sHeldValue
    {
        const char* holder;
        const char* key;
        const char* type;
        std::string annStored, bobStored;
        int annShown, bobShown;
        std::function<int()> shown;
    };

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
            {"bonus action", "is_active_bonus_action", "Int", "1", "0", 1, 0, [] { return isBonusActionActive(kActionBonus) ? 1 : 0; }},
            {"bonus action's end", "bonus_action_countdown", "String", ends, "", 1, 0, [] { return isBonusActionActive(kActionBonus) ? 1 : 0; }},
            {"effective defence: the factor a kill pays", "is_active_effective_defence_action", "Int", "0", "1", 1, 2,
             [] { return static_cast<int>(getBattleMoneyMultiplier()); }},
            {"effective defence's end", "bonus_effective_defence_countdown", "String", "", ends, 1, 2,
             [] { return static_cast<int>(getBattleMoneyMultiplier()); }},
            {"tournament party", "last_tournament_party_number", "Int", "7", "9", 7, 9, [] { return tournament()->m_partyId; }},
            {"tournament id", "last_tournament_period_number", "String", "1201", "1202", 1201, 1202,
             [] { return std::atoi(tournament()->m_tournamentId.c_str()); }},
            {"tournament rank", "last_tournament_rank_number", "Int", "3", "11", 3, 11, [] { return tournament()->m_player.rank; }},
            {"tournament guest", "tournament_guest_mode", "Int", "1", "0", 1, 0, [] { return tournament()->m_guestMode ? 1 : 0; }},
            {"pumpkins", "HALLOWEEN_2014_PUMPKINS_COUNT", "Int", "12", "4", 12, 4, [] { return getHalloween2014Manager()->getPumpkinsCount(); }},
            {"Halloween taken part", "HALLOWEEN_2014_STARTED", "Int", "1", "0", 2, 0, [] { return getHalloween2014Manager()->getEventState(); }},
            {"gifts", "NEWYEAR_2015_GIFTS_COUNT", "Int", "5", "2", 5, 2, [] { return getNewYear2015Manager()->getGiftsCount(); }},
            {"New Year stage", "NEWYEAR_2015_REWARD_STAGE", "Int", "1", "0", 1, 0, [] { return getNewYear2015Manager()->getRewardStage(); }},
        };
    }

    std::string record(const char* key, const char* type, const std::string& value)
    {
        return std::string("<p n=\"") + key + "\" v=\"" + value + "\" t=\"" + type + "\" />\n";
    }

    // A property file: the held values as that profile stores them (an empty one is absent), the
    // seasons' rewards already paid and told, and the first launch over (no first-profile form).
    std::string propertyFile(const std::vector<sHeldValue>& values, bool ann)
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n";
        for (const sHeldValue& value : values)
            if (const std::string& stored = ann ? value.annStored : value.bobStored; !stored.empty())
                text += record(value.key, value.type, stored);
        for (const char* key : {"HALLOWEEN_2014_PRESENTED", "HALLOWEEN_2014_MESSAGE_SEND", "NEWYEAR_2015_PRESENTED", "NEWYEAR_2015_MESSAGE_SEND"})
            text += record(key, "Int", "1");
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
        void startWithTwoProfiles()
        {
            const std::string folder = m_dir + kProfilesFolder;
            qmtest::writeFile(folder + "profiles.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"3\" CurrentUser=\"Ann\" NowPlaying=\"0\" >\n"
                                                       "<Profile Name=\"Ann\" ID=\"1\" />\n<Profile Name=\"Bob\" ID=\"2\" />\n</Profiles>");
            m_values = heldValues();
            qmtest::writeFile(folder + "00000001.xml", propertyFile(m_values, true));
            qmtest::writeFile(folder + "00000002.xml", propertyFile(m_values, false));
            ASSERT_NO_FATAL_FAILURE(startToMainMenu());
            ASSERT_NE(getActionsManager(), nullptr);
            ASSERT_NE(getHalloween2014Manager(), nullptr);
            ASSERT_NE(getNewYear2015Manager(), nullptr);
            if (!tournament())
                new cTournamentEventManager();
            ASSERT_EQ(Engine::cProfile::getInstance()->getName(), "Ann");
        }

        // The main menu's profiles button, the profile chosen in the list, OK.
        void switchThroughTheDialog(const std::string& name)
        {
            auto* menu = dynamic_cast<cMainMenu*>(getModeScreen(kModeMainMenu));
            ASSERT_NE(menu, nullptr);
            clickAt({0.0f, 0.0f}, kProfilesButtonX, kProfilesButtonY);
            cProfiles* dialog = menu->getProfiles();
            ASSERT_NE(dialog, nullptr) << "the profiles button opens the dialog";
            const auto it = std::find(dialog->getNames().begin(), dialog->getNames().end(), name);
            ASSERT_NE(it, dialog->getNames().end());
            dialog->getList()->setSelection(static_cast<int>(it - dialog->getNames().begin()));
            clickAt({0.0f, 0.0f}, kProfilesOkX, kProfilesOkY);
            for (int i = 0; i < 60 && menu->getProfiles(); ++i)
                frame();
            ASSERT_EQ(menu->getProfiles(), nullptr) << "OK closes the dialog";
            ASSERT_EQ(Engine::cProfile::getInstance()->getName(), name);
        }

        std::vector<sHeldValue> m_values;
    };
}

TEST_F(ProfileSwitchTest, EveryHolderShowsTheOpenedProfilesOwnStateAndEachFileKeepsItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(startWithTwoProfiles());
    for (const sHeldValue& value : m_values)
        ASSERT_EQ(value.shown(), value.annShown) << value.holder << ": Ann's at the start";

    ASSERT_NO_FATAL_FAILURE(switchThroughTheDialog("Bob"));
    for (int i = 0; i < 10; ++i)
        frame();
    for (const sHeldValue& value : m_values)
        EXPECT_EQ(value.shown(), value.bobShown) << value.holder << ": Bob's own, not Ann's";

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
    for (const sHeldValue& value : m_values)
        EXPECT_EQ(value.shown(), value.bobShown) << value.holder << ": Bob's own";
}
