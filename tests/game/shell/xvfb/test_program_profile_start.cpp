// The game program on the X display of its own, started on a saved user folder whose property
// file is missing, empty, cut in half, a named pipe or a folder, its backup holding the
// player's progress (coins 4321): once the menu is built and the program has ended on SIGTERM,
// the property file and its backup both hold that progress. With the backup cut too, the
// damaged-profile notice is shown and both damaged copies are kept aside before anything is
// written. With the profiles folder a plain file, the failed saves are told once.
#include "../../mainmenu/xvfb/menuprogram.h"

#include <sys/stat.h>

#include <functional>
#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

namespace
{
    const std::string kList = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"2\" CurrentUser=\"Tester\" NowPlaying=\"0\" >\n"
                              "<Profile Name=\"Tester\" ID=\"1\" />\n</Profiles>";
    const std::string kProps = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n<p n=\"coins\" v=\"4321\" t=\"Int\" />\n"
                               "<p n=\"is_first_launch\" v=\"0\" t=\"Int\" />\n<p n=\"stars\" v=\"55\" t=\"Int\" />\n</props>";
    const std::string kCoins = "<p n=\"coins\" v=\"4321\" t=\"Int\" />";

    // The user file as the game reads it; empty when it is missing or no regular file.
    std::string userFileText(const std::string& path)
    {
        struct stat info{};
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return std::string();
        return readUserFile(path);
    }
}

TEST(ProfileStartProgramOnX, ARestoredProfileIsReadBeforeItIsWrittenAndBothCopiesKeepTheProgress)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    namespace fs = std::filesystem;
    struct sCase
    {
        const char* name;
        std::function<void(const std::string& props)> damage; // the property file, its backup good
    };
    const sCase cases[] = {
        {"missing", [](const std::string&) {}},
        {"empty", [](const std::string& props) { qmtest::writeFile(props, ""); }},
        {"cut", [](const std::string& props) { qmtest::writeFile(props, kProps.substr(0, kProps.size() / 2)); }},
        {"pipe", [](const std::string& props) { ASSERT_EQ(mkfifo(props.c_str(), 0600), 0); }},
        {"folder", [](const std::string& props) { fs::create_directories(props); }},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string home = qmtest::caseDir() + "/" + c.name + "-home";
        const std::string folder = home + "/quillmarch/profiles/";
        const std::string props = folder + "00000001.xml";
        qmtest::writeFile(folder + "profiles.xml", kList);
        qmtest::writeFile(props + ".backup", kProps);
        ASSERT_NO_FATAL_FAILURE(c.damage(props));

        sRun run;
        ASSERT_NO_FATAL_FAILURE(start(run, c.name, home));
        stop(run);
        EXPECT_NE(userFileText(props).find(kCoins), std::string::npos) << userFileText(props) << run.text();
        EXPECT_NE(userFileText(props + ".backup").find(kCoins), std::string::npos) << userFileText(props + ".backup");
        const std::string trace = run.text();
        EXPECT_LT(trace.find(" --- Profile has been loaded."), trace.find("--- SaveGame ---")) << "read before the first save";
        EXPECT_EQ(trace.find("cMainMenu: the first-profile form is open"), std::string::npos) << "a player with progress is no new one";
    }

    // The property file and its backup both cut: the notice tells that the progress had no sound
    // copy left, and both copies were kept aside before the first save wrote anything.
    const std::string home = qmtest::caseDir() + "/both-home";
    const std::string folder = home + "/quillmarch/profiles/";
    const std::string cutProps = kProps.substr(0, kProps.size() / 2);
    const std::string cutBackup = kProps.substr(0, kProps.size() / 3);
    qmtest::writeFile(folder + "profiles.xml", kList);
    qmtest::writeFile(folder + "00000001.xml", cutProps);
    qmtest::writeFile(folder + "00000001.xml.backup", cutBackup);
    sRun run;
    ASSERT_NO_FATAL_FAILURE(start(run, "both", home));
    ASSERT_TRUE(run.traced("The damaged-profile notice is shown: the progress had no sound copy left")) << run.text();
    EXPECT_EQ(userFileText(folder + "00000001.xml1.7"), cutProps);
    EXPECT_EQ(userFileText(folder + "00000001.xml.backup1.7"), cutBackup);
    stop(run);
    const std::string trace = run.text();
    const size_t firstSave = trace.find(" --- Profile has been stored.");
    EXPECT_LT(trace.find("'profiles/00000001.xml' kept aside"), firstSave) << trace;
    EXPECT_LT(trace.find("'profiles/00000001.xml.backup' kept aside"), firstSave) << trace;
    EXPECT_EQ(userFileText(folder + "00000001.xml1.7"), cutProps);
    EXPECT_EQ(userFileText(folder + "00000001.xml.backup1.7"), cutBackup);
}

// The profiles folder replaced by a plain file: no save can be written. The game goes on to its
// menu and tells the player once, naming the folder; the trace never calls a save stored, and
// the plain file is left as it was.
TEST(ProfileStartProgramOnX, ASaveThatCannotBeWrittenIsToldOnceAndNeverTracedAsStored)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/plain-home";
    qmtest::writeFile(home + "/quillmarch/profiles", "not a folder");
    sRun run;
    ASSERT_NO_FATAL_FAILURE(start(run, "plain", home));
    ASSERT_TRUE(run.traced(appeared("cMessageBoxDlg"))) << run.text();
    const std::string notice = "(II) Message box: Your progress cannot be saved into " + home + "/quillmarch/profiles/.";
    stop(run);
    const std::string trace = run.text();
    EXPECT_EQ(run.count(notice), 1u) << trace;
    EXPECT_NE(trace.find("(EE) Profile not stored"), std::string::npos) << trace;
    EXPECT_EQ(trace.find(" --- Profile has been stored."), std::string::npos) << trace;
    EXPECT_EQ(qmtest::readFile(home + "/quillmarch/profiles"), "not a folder");
}
