// The game program on the X display of the test command, on damaged user folders: a cut profile
// list with a cut backup, a cut property file with a cut backup, and a cut list with a sound
// backup. Each start shows the damaged-profile notice on the screen (never a silent reset),
// telling what the backup gave back, keeps the damaged files aside and leaves the player's other
// files alone.
#include "menuprogram.h"
#include "screenshot.h"

#include <string>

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
        EXPECT_TRUE(waitUntil([&] { return paperShare() > 0.6; }, 10s)) << paperShare();
    }
}

TEST(DamagedProfileProgramOnX, BothCopiesDamagedShowTheNoticeAndKeepTheFilesAside)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test command starts Xvfb and sets DISPLAY";

    // The list and its backup cut: the notice, both kept aside, the property file untouched.
    const std::string listHome = qmtest::caseDir() + "/list-home";
    const std::string listFolder = listHome + "/quillmarch/profiles/";
    qmtest::writeFile(listFolder + "profiles.xml", kList.substr(0, 60));
    qmtest::writeFile(listFolder + "profiles.xml.backup", kList.substr(0, 40));
    qmtest::writeFile(listFolder + "00000001.xml", kProps);
    sRun list;
    ASSERT_NO_FATAL_FAILURE(start(list, "list", listHome));
    ASSERT_NO_FATAL_FAILURE(expectNoticeOnScreen(list, "list", "the list had no sound copy left"));
    stop(list);
    EXPECT_EQ(readUserFile(listFolder + "profiles.xml1.7"), kList.substr(0, 60));
    EXPECT_EQ(readUserFile(listFolder + "profiles.xml.backup1.7"), kList.substr(0, 40));
    EXPECT_EQ(readUserFile(listFolder + "00000001.xml"), kProps) << "a new profile never takes the player's files";

    // The property file and its backup cut: the notice, both kept aside.
    const std::string propsHome = qmtest::caseDir() + "/props-home";
    const std::string propsFolder = propsHome + "/quillmarch/profiles/";
    qmtest::writeFile(propsFolder + "profiles.xml", kList);
    qmtest::writeFile(propsFolder + "profiles.xml.backup", kList);
    qmtest::writeFile(propsFolder + "00000001.xml", kProps.substr(0, 70));
    qmtest::writeFile(propsFolder + "00000001.xml.backup", kProps.substr(0, 50));
    sRun props;
    ASSERT_NO_FATAL_FAILURE(start(props, "props", propsHome));
    ASSERT_NO_FATAL_FAILURE(expectNoticeOnScreen(props, "props", "the progress had no sound copy left"));
    stop(props);
    EXPECT_EQ(readUserFile(propsFolder + "00000001.xml1.7"), kProps.substr(0, 70));
    EXPECT_EQ(readUserFile(propsFolder + "00000001.xml.backup1.7"), kProps.substr(0, 50));

    // The list cut, its backup sound: the notice says the list came back, and the player's
    // progress with it.
    const std::string restoredHome = qmtest::caseDir() + "/restored-home";
    const std::string restoredFolder = restoredHome + "/quillmarch/profiles/";
    qmtest::writeFile(restoredFolder + "profiles.xml", kList.substr(0, 60));
    qmtest::writeFile(restoredFolder + "profiles.xml.backup", kList);
    qmtest::writeFile(restoredFolder + "00000001.xml", kProps);
    sRun restored;
    ASSERT_NO_FATAL_FAILURE(start(restored, "restored", restoredHome));
    ASSERT_NO_FATAL_FAILURE(expectNoticeOnScreen(restored, "restored", "the list was restored from its backup"));
    stop(restored);
    EXPECT_EQ(readUserFile(restoredFolder + "profiles.xml1.7"), kList.substr(0, 60));
    EXPECT_NE(readUserFile(restoredFolder + "profiles.xml").find("\"Tester\""), std::string::npos);
    EXPECT_NE(readUserFile(restoredFolder + "00000001.xml").find("4321"), std::string::npos) << "the player's progress stays";
}
