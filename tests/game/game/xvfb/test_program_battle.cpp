// The game program on the X display of the test command, from the build tree on a fresh user
// folder: a first profile, Play into the first mission; while it is paused the wave marker's row
// slides in and its flight ends in a queue at the road's edge (screenshots taken apart differ
// there); "2" for speed-up; the soldiers walk (screenshots taken apart differ) and reaching the
// base they take lives (the trace); in the last wave the lives button buys the lives back.
#include "menuprogram.h"
#include "screenshot.h"

#include <fstream>
#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

TEST(BattleProgramOnX, PlayAndSpeedUpMakeTheFirstWaveWalkAndTakeLives)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test command starts Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);

    sRun run;
    ASSERT_NO_FATAL_FAILURE(start(run, "battle", home));
    ASSERT_TRUE(run.traced("cMainMenu: the first-profile form is open")) << run.text();
    xdotool({"type", "--delay", "100", "Bob"});
    std::this_thread::sleep_for(300ms);
    clickGame(run.box, 480, 150 + 250 + 28);
    ASSERT_TRUE(run.traced("cMainMenu: the first-profile form closed")) << run.text();

    clickGame(run.box, 480, 364);
    ASSERT_TRUE(run.traced("cMissionScreen: world index 0, mission 0 started")) << run.text();
    // The screen takes keys once its resources are in and its counters show.
    ASSERT_TRUE(run.traced("cMissionScreen: lives 20")) << run.text();
    windowtest::sPicture starting;
    ASSERT_TRUE(windowtest::takeScreenshot(qmtest::caseDir() + "/starting.ppm", starting));
    // The wave marker: the soldiers' row, one flight, one queue at the road's edge.
    ASSERT_TRUE(run.traced("cMainWaveMarker: a row of 1 kinds")) << run.text();
    ASSERT_TRUE(run.traced("cMainWaveMarker: 1 flights")) << run.text();
    ASSERT_TRUE(run.traced("cMainWaveMarker: 1 entry markers")) << run.text();
    std::this_thread::sleep_for(1s);
    windowtest::sPicture paused;
    ASSERT_TRUE(windowtest::takeScreenshot(qmtest::caseDir() + "/paused.ppm", paused));
    // Pixels that differ in a rectangle of the game's 960 x 640 screen.
    auto differingIn = [&run](const windowtest::sPicture& a, const windowtest::sPicture& b, int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = run.box.y + y0 * run.box.height / 640; y < run.box.y + y1 * run.box.height / 640; ++y)
            for (int x = run.box.x + x0 * run.box.width / 960; x < run.box.x + x1 * run.box.width / 960; ++x)
                count += a.at(x, y) != b.at(x, y) ? 1 : 0;
        return count;
    };
    // Nothing moves while paused but the markers: the row at the top's middle, the queue and its
    // arrow at the left edge, where the first mission's road comes in.
    EXPECT_GT(differingIn(starting, paused, 400, 0, 560, 80), 200) << "the row";
    EXPECT_GT(differingIn(starting, paused, 0, 80, 200, 560), 200) << "the queue";
    // The key is held across a few frames; on a loaded machine a press can still be missed:
    // press again only when the first one did not take.
    bool spedUp = false;
    for (int attempt = 0; attempt < 4 && !spedUp; ++attempt)
    {
        xdotool({"keydown", "2"});
        std::this_thread::sleep_for(200ms);
        xdotool({"keyup", "2"});
        spedUp = run.traced("cMissionScreen: speed-up on", 5s);
    }
    ASSERT_TRUE(spedUp) << run.text();
    std::this_thread::sleep_for(3s);
    windowtest::sPicture walking;
    ASSERT_TRUE(windowtest::takeScreenshot(qmtest::caseDir() + "/walking.ppm", walking));
    ASSERT_TRUE(run.traced("cMissionScreen: lives 19", 90s)) << run.text();
    windowtest::sPicture hit;
    ASSERT_TRUE(windowtest::takeScreenshot(qmtest::caseDir() + "/lives_lost.ppm", hit));

    // Pictures of the battle differ where the soldiers walk and where the lives are counted.
    auto differing = [](const windowtest::sPicture& a, const windowtest::sPicture& b) {
        int count = 0;
        for (int y = 0; y < a.height && y < b.height; ++y)
            for (int x = 0; x < a.width && x < b.width; ++x)
                count += a.at(x, y) != b.at(x, y) ? 1 : 0;
        return count;
    };
    EXPECT_GT(differing(paused, walking), 200) << "the first soldiers walked onto the field";
    EXPECT_GT(differing(walking, hit), 200);

    // The last wave offers the lives; a click on the button (its face at 700,56 when shown) buys
    // them back with the new profile's coins.
    ASSERT_TRUE(run.traced("cBuyHealthsButton: lives offered", 120s)) << run.text();
    std::this_thread::sleep_for(1s);
    bool bought = false;
    for (int attempt = 0; attempt < 3 && !bought; ++attempt)
    {
        clickGame(run.box, 732, 88);
        bought = run.traced("lives bought", 5s);
    }
    ASSERT_TRUE(bought) << run.text();
    ASSERT_TRUE(run.traced("cMissionScreen: lives 100")) << run.text();
    stop(run);
}

// The developer setting in a plain user settings file: the first mission opens with the world
// editor over it, and Tab moves it to the path mode (its info line and the roads' markers).
TEST(BattleProgramOnX, TheDeveloperSettingOpensTheWorldEditorOverTheMission)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test command starts Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home + "/quillmarch/sys");
    {
        std::ofstream settings(home + "/quillmarch/sys/settings.xml");
        settings << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<settings>\n  <developer world_editor=\"1\"/>\n</settings>\n";
    }

    sRun run;
    ASSERT_NO_FATAL_FAILURE(start(run, "editor", home));
    ASSERT_TRUE(run.traced("cMainMenu: the first-profile form is open")) << run.text();
    xdotool({"type", "--delay", "100", "Eve"});
    std::this_thread::sleep_for(300ms);
    clickGame(run.box, 480, 150 + 250 + 28);
    ASSERT_TRUE(run.traced("cMainMenu: the first-profile form closed")) << run.text();
    clickGame(run.box, 480, 364);
    ASSERT_TRUE(run.traced("cMissionScreen: the world editor is open")) << run.text();
    ASSERT_TRUE(run.traced("cMissionScreen: lives 20")) << run.text();
    std::this_thread::sleep_for(1s);
    windowtest::sPicture first;
    ASSERT_TRUE(windowtest::takeScreenshot(qmtest::caseDir() + "/editor.ppm", first));
    xdotool({"key", "Tab"});
    std::this_thread::sleep_for(1s);
    windowtest::sPicture paths;
    ASSERT_TRUE(windowtest::takeScreenshot(qmtest::caseDir() + "/path_mode.ppm", paths));
    int differing = 0;
    for (int y = 0; y < first.height && y < paths.height; ++y)
        for (int x = 0; x < first.width && x < paths.width; ++x)
            differing += first.at(x, y) != paths.at(x, y) ? 1 : 0;
    EXPECT_GT(differing, 100) << "the path mode's info line and markers";
    stop(run);
}
