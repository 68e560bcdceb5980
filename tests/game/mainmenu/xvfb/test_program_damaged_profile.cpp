// The game program on the X display of the test command, on damaged user folders: a cut profile
// list with a cut backup, a cut property file with a cut backup, a cut list with a sound backup,
// and a list naming nobody as current. Each start shows the damaged-profile notice on the screen
// (never a silent reset), telling what the backup gave back, keeps the damaged files aside and
// leaves the player's other files alone.
#include "menuprogram.h"
#include "screenshot.h"

#include <string>
#include <utility>
#include <vector>

using namespace menuprogram;
using namespace std::chrono_literals;

namespace
{
    const std::string kProps = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n<p n=\"coins\" v=\"4321\" t=\"Int\" />\n</props>";
    const std::string kList = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"2\" CurrentUser=\"Tester\" NowPlaying=\"0\" >\n"
                              "<Profile Name=\"Tester\" ID=\"1\" />\n</Profiles>";

    // The notice's paper panel (480 x 288, centred on the 960 x 640 game screen) covers the
    // screen's middle, where the menu behind it is dark night sky: once the notice is traced,
    // most of that rectangle is light paper on the screen (the picture is kept beside the trace).
    // told: the end of the notice's trace line, naming the text it shows.
    void expectNoticeOnScreen(const sRun& run, const std::string& name, const std::string& told)
    {
        ASSERT_TRUE(run.traced("The damaged-profile notice is shown: " + told)) << run.text();
        windowtest::sPicture screen;
        const auto paperShare = [&] {
            if (!windowtest::takeScreenshot(run.dir + "/" + name + ".ppm", screen))
                return 0.0;
            int paper = 0, all = 0;
            for (int y = 190; y < 450; y += 10)
                for (int x = 250; x < 710; x += 10, ++all)
                {
                    const uint32_t rgb = screen.at(run.box.x + x * run.box.width / 960, run.box.y + y * run.box.height / 640);
                    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
                    paper += r > 200 && g > 190 && b > 150 && r >= b ? 1 : 0;
                }
            return static_cast<double>(paper) / all;
        };
        // Its appearing effect zooms it in over a quarter second.
        EXPECT_TRUE(waitUntil([&] { return paperShare() > 0.6; }, 30s)) << paperShare();
    }
}

TEST(DamagedProfileProgramOnX, DamagedFilesShowTheNoticeTellingWhatCameBackAndKeepThemAside)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test command starts Xvfb and sets DISPLAY";

    using tFiles = std::vector<std::pair<std::string, std::string>>;
    struct sCase
    {
        const char* name;
        tFiles written;   // the user folder's profile files at the start
        const char* told; // the end of the notice's trace line
        tFiles exact;     // files and their whole content after the run
        tFiles holding;   // files and a part of their content after the run
    };
    const std::string cutList = kList.substr(0, 60), cutListBackup = kList.substr(0, 40);
    const std::string cutProps = kProps.substr(0, 70), cutPropsBackup = kProps.substr(0, 50);
    std::string blankCurrent = kList;
    blankCurrent.replace(blankCurrent.find("\"Tester\" NowPlaying"), 8, "\"   \"");
    const sCase cases[] = {
        // The list and its backup cut: both kept aside, the property file untouched (a new
        // profile never takes the player's files).
        {"list",
         {{"profiles.xml", cutList}, {"profiles.xml.backup", cutListBackup}, {"00000001.xml", kProps}},
         "the list had no sound copy left",
         {{"profiles.xml1.7", cutList}, {"profiles.xml.backup1.7", cutListBackup}, {"00000001.xml", kProps}},
         {}},
        // The property file and its backup cut: both kept aside.
        {"props",
         {{"profiles.xml", kList}, {"profiles.xml.backup", kList}, {"00000001.xml", cutProps}, {"00000001.xml.backup", cutPropsBackup}},
         "the progress had no sound copy left",
         {{"00000001.xml1.7", cutProps}, {"00000001.xml.backup1.7", cutPropsBackup}},
         {}},
        // The list cut, its backup sound: the list came back, and the player's progress with it.
        {"restored",
         {{"profiles.xml", cutList}, {"profiles.xml.backup", kList}, {"00000001.xml", kProps}},
         "the list was restored from its backup",
         {{"profiles.xml1.7", cutList}},
         {{"profiles.xml", "\"Tester\""}, {"00000001.xml", "4321"}}},
        // The list names nobody as current (blanks) and has no backup: it keeps its profile, which
        // opens with the player's progress, and the list names it again.
        {"nocurrent",
         {{"profiles.xml", blankCurrent}, {"00000001.xml", kProps}},
         "the list named no current profile",
         {},
         {{"profiles.xml", "CurrentUser=\"Tester\""}, {"00000001.xml", "4321"}}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string home = qmtest::caseDir() + "/" + c.name + "-home";
        const std::string folder = home + "/quillmarch/profiles/";
        for (const auto& [file, bytes] : c.written)
            qmtest::writeFile(folder + file, bytes);
        sRun run;
        ASSERT_NO_FATAL_FAILURE(start(run, c.name, home));
        ASSERT_NO_FATAL_FAILURE(expectNoticeOnScreen(run, c.name, c.told));
        stop(run);
        for (const auto& [file, bytes] : c.exact)
            EXPECT_EQ(readUserFile(folder + file), bytes) << file;
        for (const auto& [file, part] : c.holding)
            EXPECT_NE(readUserFile(folder + file).find(part), std::string::npos) << file;
    }
}
