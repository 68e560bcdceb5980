// The staged initialisation on a saved user folder whose property file is lost or damaged and
// whose backup holds the progress: the game state reads what the backup gives back before the
// first save, which writes it into the property file and its backup. A start whose saves cannot
// be written tells the player once the menu can show the notice.
#include "shelltestkit.h"
#include "../common/recordingmessageboxes.h"

#include "clock.h"
#include "common/messagebox.h"
#include "common/notices.h"
#include "common/savefailures.h"
#include "common/shellaccess.h"
#include "file/wholefile.h"
#include "ui/dialogsmanager.h"

#include <functional>
#include <sys/stat.h>

using namespace shelltest;

namespace
{
    // The achievement of five days of play in a row.
    constexpr int kPlayDaysAchievement = 15;
}

TEST_F(ShellTest, AProfileRestoredFromItsBackupIsReadBeforeTheFirstSaveWritesIt)
{
    namespace fs = std::filesystem;
    const std::string folder = m_dir + "/home/quillmarch/profiles/";
    const std::string props = folder + "00000001.xml";
    struct sCase
    {
        const char* what;
        std::function<void()> damage;
    };
    const sCase cases[] = {
        {"missing", [] {}},
        {"empty", [&] { qmtest::writeFile(props, ""); }},
        {"cut in half", [&] { qmtest::writeFile(props, kTesterProperties.substr(0, kTesterProperties.size() / 2)); }},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(props.c_str(), 0600), 0); }},
        {"a folder", [&] { fs::create_directories(props); }},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        qmtest::writeFile(folder + "profiles.xml", kTesterProfiles);
        qmtest::writeFile(props + ".backup", kTesterProperties);
        c.damage();

        ASSERT_NO_FATAL_FAILURE(startEngine());
        // Steps 0 and 1, then step 2: the game state is made, reads the profile and saves it.
        for (int step = 0; step < 3; ++step)
            initGameStep();
        cGameState* state = getGameState();
        ASSERT_NE(state, nullptr);
        EXPECT_TRUE(state->isLoaded());
        EXPECT_EQ(state->getCoins(), 4321);
        EXPECT_EQ(state->getStars(), 55);
        for (const char* file : {"profiles/00000001.xml", "profiles/00000001.xml.backup"})
            EXPECT_NE(readUserFile(file).find("<p n=\"coins\" v=\"4321\" t=\"Int\" />"), std::string::npos) << file;
        stopEngine();
    }
}

TEST_F(ShellTest, TheFifthDayOfPlayInARowStartsTheGameAndCompletesItsAchievement)
{
    // The player played the last four days, yesterday among them.
    const long long yesterday = Engine::getClock().wallSeconds() / 86400 - 1;
    const std::string folder = m_dir + "/home/quillmarch/profiles/";
    qmtest::writeFile(folder + "profiles.xml", kTesterProfiles);
    qmtest::writeFile(folder + "00000001.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n"
                                               "<p n=\"coins\" v=\"4321\" t=\"Int\" />\n<p n=\"is_first_launch\" v=\"0\" t=\"Int\" />\n"
                                               "<p n=\"LAST_PLAY_DAY\" v=\""
                                                   + std::to_string(yesterday)
                                                   + "\" t=\"Long\" />\n<p n=\"DAY_PER_DAY_PLAY_COUNT\" v=\"4\" t=\"Int\" />\n</props>");
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    cGameState* state = getGameState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getInt("DAY_PER_DAY_PLAY_COUNT", 0), 5);
    ASSERT_NE(getNotices(), nullptr);
    EXPECT_TRUE(getNotices()->isAchievementComplete(kPlayDaysAchievement));
    EXPECT_EQ(state->getCoins(), 4321) << "the save the achievement asked for wrote the progress read";
    EXPECT_NE(readUserFile("profiles/00000001.xml").find("<p n=\"DAY_PER_DAY_PLAY_COUNT\" v=\"5\" t=\"Int\" />"), std::string::npos);
    EXPECT_NE(readUserFile("profiles/00000001.xml").find("<p n=\"coins\" v=\"4321\" t=\"Int\" />"), std::string::npos);
}

TEST_F(ShellTest, AStartThatCannotSaveTellsThePlayerOnceTheMenuIsBuiltAndGoesOn)
{
    // The profiles folder replaced by a plain file: no save of the start can be written, and
    // the message box exists only once the main menu does.
    qmtest::writeFile(m_dir + "/home/quillmarch/profiles", "not a folder");
    // As in a new run: no message box until the main menu registers its own (an earlier case's
    // menu left it registered).
    setMessageBoxHook(nullptr);
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    cGameState* state = getGameState();
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->getSaveFailures().isFailing());
    EXPECT_FALSE(state->getSaveFailures().isNoticePending()) << "the notice waited for the menu and was shown";
    ASSERT_NE(g_dialogsManager, nullptr);
    EXPECT_TRUE(g_dialogsManager->update(0.0f)) << "the notice is open over the menu";

    // Later saves try again and fail again, untold.
    const noticetest::cRecordingMessageBoxes notices;
    state->save();
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_TRUE(state->getSaveFailures().isFailing());
    EXPECT_TRUE(notices.texts().empty());
    EXPECT_EQ(qmtest::readFile(m_dir + "/home/quillmarch/profiles"), "not a folder");
}
