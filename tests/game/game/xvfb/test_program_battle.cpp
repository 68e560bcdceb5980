// The game program on the X display of its own, from the build tree on a fresh user
// folder: a first profile, Play into the first mission; while it is paused the wave marker's row
// slides in and its flight ends in a queue at the road's edge (screenshots taken apart differ
// there); "2" for speed-up; the soldiers walk (screenshots taken apart differ) and reaching the
// base they take lives (the trace); in the last wave the lives button buys the lives back.
#include "menuprogram.h"
#include "screenshot.h"

#include <fstream>
#include <regex>
#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

namespace
{
    // A fresh user folder with a first profile, and Play into the first mission until its
    // counters show (the screen takes keys from then on).
    void openFirstMission(sRun& run, const std::string& name, const std::string& home)
    {
        ASSERT_NO_FATAL_FAILURE(start(run, name, home));
        ASSERT_TRUE(run.traced("cMainMenu: the first-profile form is open")) << run.text();
        ASSERT_TRUE(run.traced(inputGoesTo(1))) << run.text();
        xdotool({"type", "--delay", "100", "Bob"});
        clickGame(run.box, 480, 150 + 250 + 28);
        ASSERT_TRUE(run.traced("cMainMenu: the first-profile form closed")) << run.text();
        clickGame(run.box, 480, 364);
        ASSERT_TRUE(run.traced("cMissionScreen: world index 0, mission 0 started")) << run.text();
        ASSERT_TRUE(run.traced("cMissionScreen: lives 20")) << run.text();
    }

    // "2" for speed-up, held until the game says so.
    void speedUp(sRun& run)
    {
        ASSERT_TRUE(pressKeyUntil(run, "2", "cMissionScreen: speed-up on")) << run.text();
    }

    // A drag from the second slot of the tower pane (its face 308 left of the right edge, 96
    // above the bottom, 80 wide) to a point of the game screen, in 24 steps, once a frame took
    // the press; it ends once a frame took the release.
    void dragFromBar(sRun& run, int toX, int toY)
    {
        const size_t downs = run.count("input: pointer down"), ups = run.count("input: pointer up");
        const int fromX = 960 - 308 + 40, fromY = 640 - 96 + 40;
        auto at = [&run](int x, int y) {
            return std::vector<std::string>{std::to_string(run.box.x + x * run.box.width / 960), std::to_string(run.box.y + y * run.box.height / 640)};
        };
        std::vector<std::string> press{"mousemove"};
        for (const std::string& c : at(fromX, fromY))
            press.push_back(c);
        press.insert(press.end(), {"mousedown", "1"});
        xdotool(press);
        EXPECT_TRUE(run.tracedTimes("input: pointer down", downs + 1)) << "no frame took the press";
        for (int i = 1; i <= 24; ++i)
        {
            std::this_thread::sleep_for(30ms);
            std::vector<std::string> step{"mousemove"};
            for (const std::string& c : at(fromX + (toX - fromX) * i / 24, fromY + (toY - fromY) * i / 24))
                step.push_back(c);
            xdotool(step);
        }
        std::this_thread::sleep_for(200ms);
        xdotool({"mouseup", "1"});
        EXPECT_TRUE(run.tracedTimes("input: pointer up", ups + 1)) << "no frame took the release";
    }

    // The drag again while its line does not come (the bar may still come in, the tower of the
    // last drop still fly back to its slot).
    bool dragFromBarUntil(sRun& run, int toX, int toY, const std::string& line)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            dragFromBar(run, toX, toY);
            if (run.traced(line, 30s))
                return true;
        }
        return false;
    }

    void playFirstMission(sRun& run, const std::string& name, const std::string& home)
    {
        ASSERT_NO_FATAL_FAILURE(openFirstMission(run, name, home));
        ASSERT_NO_FATAL_FAILURE(speedUp(run));
    }
}

TEST(BattleProgramOnX, PlayAndSpeedUpMakeTheFirstWaveWalkAndTakeLives)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);

    sRun run;
    ASSERT_NO_FATAL_FAILURE(openFirstMission(run, "battle", home));
    // Pictures of the battle differ where the soldiers walk and where the lives are counted.
    auto differing = [](const windowtest::sPicture& a, const windowtest::sPicture& b) {
        int count = 0;
        for (int y = 0; y < a.height && y < b.height; ++y)
            for (int x = 0; x < a.width && x < b.width; ++x)
                count += a.at(x, y) != b.at(x, y) ? 1 : 0;
        return count;
    };
    windowtest::sPicture starting;
    ASSERT_TRUE(windowtest::takeScreenshot(qmtest::caseDir() + "/starting.ppm", starting));
    // The wave marker: the soldiers' row, one flight, one queue at the road's edge.
    ASSERT_TRUE(run.traced("cMainWaveMarker: a row of 1 kinds")) << run.text();
    ASSERT_TRUE(run.traced("cMainWaveMarker: 1 flights")) << run.text();
    ASSERT_TRUE(run.traced("cMainWaveMarker: 1 entry markers")) << run.text();
    // Pixels that differ in a rectangle of the game's 960 x 640 screen.
    auto differingIn = [&run](const windowtest::sPicture& a, const windowtest::sPicture& b, int x0, int y0, int x1, int y1) {
        return menuprogram::differingIn(run.box, 960, 640, a, b, x0, y0, x1, y1);
    };
    // Nothing moves while paused but the markers: the row at the top's middle, the queue and its
    // arrow at the left edge, where the first mission's road comes in.
    windowtest::sPicture paused;
    EXPECT_TRUE(screenshotUntil(qmtest::caseDir() + "/paused.ppm", paused, [&](const windowtest::sPicture& p) {
        return differingIn(starting, p, 400, 0, 560, 80) > 200 && differingIn(starting, p, 0, 80, 200, 560) > 200;
    })) << "the row: " << differingIn(starting, paused, 400, 0, 560, 80) << ", the queue: " << differingIn(starting, paused, 0, 80, 200, 560);
    ASSERT_NO_FATAL_FAILURE(speedUp(run));
    // The first soldier's picture is loaded as it comes onto the field.
    ASSERT_TRUE(run.traced("Loaded texture 'game/enemy_units.png'", 90s)) << run.text();
    windowtest::sPicture walking;
    ASSERT_TRUE(screenshotUntil(qmtest::caseDir() + "/walking.ppm", walking,
                                [&](const windowtest::sPicture& p) { return differing(paused, p) > 200; }))
        << "the first soldiers walked onto the field";
    ASSERT_TRUE(run.traced("cMissionScreen: lives 19", 300s)) << run.text();
    windowtest::sPicture hit;
    ASSERT_TRUE(windowtest::takeScreenshot(qmtest::caseDir() + "/lives_lost.ppm", hit));

    EXPECT_GT(differing(walking, hit), 200);

    // The last wave offers the lives; a click on the button (its face at 448,56 when shown, in the middle of the top edge) buys
    // them back with the new profile's coins.
    ASSERT_TRUE(run.traced("cBuyHealthsButton: lives offered", 300s)) << run.text();
    // A click while the button still slides down may miss it: wait until it stands in place.
    ASSERT_TRUE(run.traced("cBuyHealthsButton: the button is in place, takes clicks", 300s)) << run.text();
    bool bought = false;
    for (int attempt = 0; attempt < 3 && !bought; ++attempt)
    {
        clickGame(run.box, 480, 88);
        bought = run.traced("lives bought", 30s);
    }
    ASSERT_TRUE(bought) << run.text();
    // Back to the first mission's 20 lives (traced first as the battle began).
    ASSERT_TRUE(run.tracedTimes("cMissionScreen: lives 20", 2)) << run.text();
    stop(run);
}

// A drag from a tower slot of the bar towards the field, in small steps of the real pointer: a
// shallow one (about 30 degrees above the horizontal, as a hand drags from the bar's right end to
// the field's middle) lifts the tower; a drop where it cannot stand sends it back to the bar, a
// drop on a place that fits builds it, and a level drag lifts nothing.
TEST(BattleProgramOnX, AShallowDragFromTheBarLiftsTheTowerAndAPlaceTooSmallSendsItBack)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test command starts Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);

    sRun run;
    ASSERT_NO_FATAL_FAILURE(openFirstMission(run, "drag", home));
    auto drag = [&run](int toX, int toY) { dragFromBar(run, toX, toY); };
    auto dragUntil = [&run](int toX, int toY, const std::string& line) { return dragFromBarUntil(run, toX, toY, line); };
    // To the field's middle at 32 degrees: the basic place there is too small for this tower.
    ASSERT_TRUE(dragUntil(330, 350, "towers: no place for a tower of kind 1 at")) << run.text();
    // To a large place up the road, at 40 degrees: built.
    ASSERT_TRUE(dragUntil(270, 230, "towers: a tower of kind 1 stands at (288, 288)")) << run.text();
    // A level drag scrolls the pane and lifts nothing (a drop would be traced in the frame that
    // took the release, before the game ends). The drags above may have been tried more than once
    // on a slow machine, so only the lines after them count.
    const size_t towerLines = run.count("towers: ");
    drag(420, 570);
    stop(run);
    EXPECT_EQ(run.count("towers: "), towerLines) << run.text();
}

// The developer setting in a plain user settings file: the first mission opens with the world
// editor over it, and Tab moves it to the path mode (its info line and the roads' markers).
TEST(BattleProgramOnX, TheDeveloperSettingOpensTheWorldEditorOverTheMission)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home + "/quillmarch/sys");
    {
        std::ofstream settings(home + "/quillmarch/sys/settings.xml");
        settings << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<settings>\n  <developer world_editor=\"1\"/>\n</settings>\n";
    }

    sRun run;
    ASSERT_NO_FATAL_FAILURE(openFirstMission(run, "editor", home));
    ASSERT_TRUE(run.traced("cMissionScreen: the world editor is open")) << run.text();
    // The field under the editor's tower-place grid (the top of the screen holds the bonus
    // banner's running clock): still once drawn, then changed by the path mode's markers.
    const int left = 100, top = 280, right = 700, bottom = 520;
    windowtest::sPicture first;
    ASSERT_TRUE(settledIn(run.box, 960, 640, left, top, right, bottom, qmtest::caseDir() + "/editor.ppm", first,
                          [](const windowtest::sPicture&) { return true; }));
    xdotool({"key", "Tab"});
    windowtest::sPicture paths;
    EXPECT_TRUE(screenshotUntil(qmtest::caseDir() + "/path_mode.ppm", paths, [&](const windowtest::sPicture& p) {
        return differingIn(run.box, 960, 640, first, p, left, top, right, bottom) > 100;
    })) << "the path mode's markers";
    stop(run);
}

namespace
{
    // The mission save files under the user folder.
    int countSaves(const std::string& home)
    {
        int count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
            count += entry.path().extension() == ".save" ? 1 : 0;
        return count;
    }

    // The line of the trace that starts with the text, or empty.
    std::string tracedLine(const sRun& run, const std::string& start)
    {
        const std::string text = run.text();
        const size_t at = text.find(start);
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
    }
}

TEST(BattleProgramOnX, TheFirstMissionIsWonCollectedRecordedAndOpensTheSecond)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    sRun run;
    ASSERT_NO_FATAL_FAILURE(playFirstMission(run, "won", home));
    ASSERT_TRUE(run.traced("cMissionScreen: wave 1 starts", 300s)) << run.text();
    ASSERT_TRUE(run.traced("Mission save written")) << run.text();
    EXPECT_EQ(countSaves(home), 1) << "the checkpoint of the second wave";
    // Twelve of twenty lives: two medals (profile state 3) and their stars.
    ASSERT_TRUE(run.traced("cMissionScreen: mission won, lives 12, result 3, stars 30", 300s)) << run.text();
    ASSERT_TRUE(run.traced("cMissionScreen: world 0 mission 1 opened")) << run.text();
    EXPECT_EQ(countSaves(home), 0) << "the won mission's checkpoint is gone";
    // The collection's done button (bottom left of the bar) ends the collection; again should
    // the bar not yet take the click, each try long enough for a slow game to answer the last.
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt)
    {
        clickGame(run.box, 460, 482);
        shown = run.traced("cMissionScreen: the mission-over dialog shows", 30s);
    }
    ASSERT_TRUE(shown) << run.text();
    // The record comes once the dialog has shown its medals; the guard is for a starved machine.
    ASSERT_TRUE(run.traced("cMissionOver: result recorded (mission 1, defeats in a row 0)", 120s)) << run.text();
    stop(run);
}

TEST(BattleProgramOnX, AMissionLeftInItsSecondWaveResumesThereWithThatWavesMoneyAndLives)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    sRun first;
    ASSERT_NO_FATAL_FAILURE(playFirstMission(first, "left", home));
    ASSERT_TRUE(first.traced("cMissionScreen: wave 1 starts", 300s)) << first.text();
    const std::string checkpoint = tracedLine(first, "cMissionScreen: wave 1 starts");
    ASSERT_TRUE(first.traced("Mission save written")) << first.text();
    stop(first);
    ASSERT_EQ(countSaves(home), 1);

    // Started again: Play asks to resume; yes goes back into the second wave.
    sRun second;
    ASSERT_NO_FATAL_FAILURE(start(second, "resumed", home));
    ASSERT_TRUE(second.traced("cMainMenu: the menu is built")) << second.text();
    ASSERT_TRUE(second.traced(inputGoesTo(1))) << second.text();
    // Play asks whether to resume; its yes once the question takes clicks.
    const size_t dialogs = second.count(appeared("cDialog"));
    clickGame(second.box, 480, 364);
    ASSERT_TRUE(second.tracedTimes(appeared("cDialog"), dialogs + 1)) << second.text();
    clickGame(second.box, 240 + 130, 176 + 240);
    ASSERT_TRUE(second.traced("play: resuming world number 0, mission 0")) << second.text();
    // "wave 1 starts with money M and lives L" of the checkpoint, now the resumed mission's.
    const std::string prefix = "cMissionScreen: wave 1 starts";
    ASSERT_EQ(checkpoint.rfind(prefix, 0), 0u) << first.text();
    ASSERT_TRUE(second.traced("Mission resumed at wave 1" + checkpoint.substr(prefix.size()))) << checkpoint << "\n" << second.text();
    stop(second);
}

// After the first mission is won, the mission-over's next opens the shop over the released
// mission: the supplies tab sells one auto repair, continue opens the second mission's goals view
// and accept starts that mission.
TEST(BattleProgramOnX, BetweenMissionsTheShopSellsASupplyAndContinueStartsTheNextMission)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    sRun run;
    ASSERT_NO_FATAL_FAILURE(playFirstMission(run, "shop", home));
    ASSERT_TRUE(run.traced("cMissionScreen: mission won", 300s)) << run.text();
    bool over = false;
    for (int attempt = 0; attempt < 3 && !over; ++attempt)
    {
        clickGame(run.box, 460, 482);
        over = run.traced("cMissionScreen: the mission-over dialog shows", 30s);
    }
    ASSERT_TRUE(over) << run.text();
    // The mission-over (600 x 420, centred), once it takes clicks: next is its right button.
    ASSERT_TRUE(run.traced(appeared("cMissionOver"))) << run.text();
    clickGame(run.box, 180 + 380 + 90, 110 + 330 + 28);
    ASSERT_TRUE(run.traced(" --- Precaching resources for mode: 4")) << run.text();
    ASSERT_TRUE(run.traced(appeared("cShopExtendedView"))) << run.text();
    ASSERT_TRUE(waitUntil([&] {
        const std::string text = run.text();
        return text.find(" --- Requested resources has been loaded.", text.find(" --- Precaching resources for mode: 4")) != std::string::npos;
    }, 60s)) << run.text();
    windowtest::sPicture towers;
    ASSERT_TRUE(windowtest::takeScreenshot(qmtest::caseDir() + "/shop_towers.ppm", towers));
    // The supplies tab, then the buy button of the first card (auto repair).
    clickGame(run.box, 190 + 60, 80 + 22);
    windowtest::sPicture supplies;
    EXPECT_TRUE(screenshotUntil(qmtest::caseDir() + "/shop_supplies.ppm", supplies, [&](const windowtest::sPicture& p) {
        return differingIn(run.box, 960, 640, towers, p, 0, 0, 960, 640) > 1000;
    })) << "the supplies column replaced the towers column";
    clickGame(run.box, 200, 250 + 40 + 28);
    ASSERT_TRUE(run.traced("cSupplyWidget: kind 0 bought")) << run.text();
    // Balance down, one more in stock: "kind 0 bought, N in stock, coins C".
    std::smatch sale;
    const std::string text = run.text();
    ASSERT_TRUE(std::regex_search(text, sale, std::regex("cSupplyWidget: kind 0 bought, ([0-9]+) in stock, coins ([0-9]+)"))) << text;
    EXPECT_GE(std::stoi(sale[1].str()), 1);
    // Continue (bottom right) opens the goals view of mission 2; its accept starts it (the
    // mission's line comes a second time: the won mission traced it when it released it).
    const size_t views = run.count("goals view: \""), starts = run.count("cMissionScreen: world index 0, mission 1 started");
    clickGame(run.box, 800 + 60, 570 + 22);
    ASSERT_TRUE(run.tracedTimes("goals view: \"", views + 1)) << run.text();
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt)
    {
        clickGame(run.box, 540 + 90, 516 + 28);
        started = run.tracedTimes("cMissionScreen: world index 0, mission 1 started", starts + 1, 30s);
    }
    ASSERT_TRUE(started) << run.text();
    // The game builds no bank: the shop's requests for it only make a counter glow.
    EXPECT_EQ(run.text().find("cBankDialog: a bank is built"), std::string::npos);
    stop(run);
}

namespace
{
    // True while a hint's bubble shows: it holds the battle still and takes the next tap or key.
    bool bubbleShows(const sRun& run)
    {
        return run.count("cToolTip: a bubble shows") > run.count("cToolTip: the bubble is gone");
    }

    // Puts each bubble that shows away with a tap at the field's left edge (a bubble takes a tap
    // only once it has shown a moment: a tap that did nothing is given again). A bubble that
    // comes up after the last look is the next caller's: only one that outlasts every tap fails.
    void putBubblesAway(sRun& run)
    {
        for (int tries = 0; bubbleShows(run); ++tries)
        {
            if (tries == 8)
            {
                ADD_FAILURE() << "a hint's bubble did not go away\n" << run.text();
                return;
            }
            const size_t gone = run.count("cToolTip: the bubble is gone");
            clickGame(run.box, 8, 320);
            run.tracedTimes("cToolTip: the bubble is gone", gone + 1, 15s);
        }
    }

    // Waits for the line's times-th appearance while the battle plays on, putting away the
    // bubbles that would hold it still.
    bool playedUntil(sRun& run, const std::string& line, size_t times, std::chrono::seconds limit)
    {
        return waitUntil([&] {
            if (bubbleShows(run))
                putBubblesAway(run);
            return run.count(line) >= times;
        }, limit);
    }

    // The point of the screen that the line beginning with the text names after "on the screen
    // at"; false when there is none.
    bool screenPointOf(const sRun& run, const std::string& start, int& x, int& y)
    {
        const std::string line = tracedLine(run, start);
        std::smatch point;
        if (!std::regex_search(line, point, std::regex("on the screen at \\((-?[0-9]+), (-?[0-9]+)\\)")))
            return false;
        x = std::stoi(point[1].str());
        y = std::stoi(point[2].str());
        return true;
    }

    // A tap of the battle, with no bubble over it, until the line comes once more (three tries).
    bool tapUntil(sRun& run, int x, int y, const std::string& line)
    {
        const size_t before = run.count(line);
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            putBubblesAway(run);
            clickGame(run.box, x, y);
            if (playedUntil(run, line, before + 1, 30s))
                return true;
        }
        return false;
    }

    // A key of the battle, with no bubble over it, held until the line comes once more (three
    // tries).
    bool keyUntil(sRun& run, const std::string& key, const std::string& line)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            putBubblesAway(run);
            if (pressKeyUntil(run, key, line, 20s))
                return true;
        }
        return false;
    }
}

// The first launch's battle waits at its first wave: the next launch's Play offers to resume it,
// and its resume does. There the in-game menu's shop and options each open once and close back
// into the battle under the menu, which the menu's resume gives back (speed-up answers). The
// menu's map, confirmed, leads to the selection screen, whose shop button opens the shop and its
// close goes back.
TEST(BattleProgramOnX, TheMenusShopAndOptionsCloseBackIntoTheBattleAndItsMapLeadsToTheSelectionsShop)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    {
        sRun first;
        ASSERT_NO_FATAL_FAILURE(openFirstMission(first, "first", home));
        EXPECT_NE(first.text().find("Mission save written"), std::string::npos) << first.text();
        stop(first);
    }
    sRun run;
    ASSERT_NO_FATAL_FAILURE(start(run, "menu", home));
    // Play asks about the saved mission (480 x 288, centred); its resume goes back into it.
    ASSERT_TRUE(play(run, appeared("cDialog"))) << run.text();
    ASSERT_TRUE(clickScreenUntil(run, 960, 640, 240 + 130, 176 + 237, "play: resuming world number 0, mission 0")) << run.text();
    ASSERT_TRUE(run.traced("cMissionScreen: world index 0, mission 0 started")) << run.text();
    ASSERT_TRUE(run.traced(inputGoesTo(3))) << run.text();
    ASSERT_TRUE(keyUntil(run, "Escape", appeared("cInGameMenu"))) << run.text();

    // The menu (480 x 400, centred): shop and options side by side, its resume bottom right. Each
    // screen closes back into the battle, the menu still over it, and is not asked for again.
    const std::string shop = " --- Precaching resources for mode: 4", options = " --- Precaching resources for mode: 5";
    ASSERT_TRUE(clickScreenUntil(run, 960, 640, 240 + 130, 120 + 229, appeared("cShopExtendedView"))) << run.text();
    ASSERT_TRUE(clickScreenUntil(run, 960, 640, 40 + 60, 570 + 22, " --- The shop is closed, back to mode: 3")) << run.text();
    ASSERT_TRUE(run.tracedTimes(inputGoesTo(3), 2)) << run.text();
    ASSERT_TRUE(clickScreenUntil(run, 960, 640, 240 + 350, 120 + 229, options)) << run.text();
    ASSERT_TRUE(run.traced(inputGoesTo(5))) << run.text();
    // The options' close (180 x 56 at 230, 404 of the 640 x 480 box).
    ASSERT_TRUE(clickScreenUntil(run, 960, 640, 160 + 230 + 90, 80 + 404 + 28, " --- The options are closed, back to mode: 3")) << run.text();
    ASSERT_TRUE(run.tracedTimes(inputGoesTo(3), 3)) << run.text();
    ASSERT_TRUE(clickScreenUntil(run, 960, 640, 240 + 350, 120 + 341, "cMissionScreen: the in-game menu is closed, state 0")) << run.text();
    ASSERT_TRUE(keyUntil(run, "2", "cMissionScreen: speed-up on")) << run.text();
    EXPECT_EQ(run.count(shop), 1u) << run.text();
    EXPECT_EQ(run.count(options), 1u) << run.text();

    // The menu's map and the question's yes: the selection screen.
    ASSERT_TRUE(keyUntil(run, "Escape", appeared("cInGameMenu"))) << run.text();
    const size_t questions = run.count(appeared("cDialog"));
    ASSERT_TRUE(clickScreenUntil(run, 960, 640, 240 + 350, 120 + 161, appeared("cDialog"), questions + 1)) << run.text();
    ASSERT_TRUE(clickScreenUntil(run, 960, 640, 240 + 130, 176 + 237, " --- Precaching resources for mode: 2")) << run.text();
    ASSERT_TRUE(run.traced("mission selector: world index 0, mission 0, state 1")) << run.text();
    ASSERT_TRUE(run.traced(inputGoesTo(2))) << run.text();
    clickGame(run.box, 760 + 90, 576 + 28);
    ASSERT_TRUE(run.tracedTimes(shop, 2)) << run.text();
    ASSERT_TRUE(run.tracedTimes(appeared("cShopExtendedView"), 2)) << run.text();
    clickGame(run.box, 40 + 60, 570 + 22);
    ASSERT_TRUE(run.traced(" --- The shop is closed, back to mode: 2")) << run.text();
    stop(run);
}

// Two missions in a row on a profile that bought the second tower's first rank, its
// battle-watch hints on. In the first the tower built grows ready to upgrade: the upgrade hint
// points at it and lights the panel the player opens on it; the player taps the field away from
// it and wins without the upgrade. In the second the player upgrades a tower (the hint, kept
// from the first mission whose panel is gone, is told of it), and in the wave that runs the
// in-game menu's restart, confirmed, begins that battle again.
TEST(BattleProgramOnX, HintsOutliveAWonMissionAndAnUpgradeAndARestartFollowInTheNext)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    std::string properties;
    ASSERT_NO_FATAL_FAILURE(makeFirstProfile(home, properties));
    ASSERT_NO_FATAL_FAILURE(setProperties(properties, {intProperty("world_0_tower_1_level_0_max_sublevel", 2)}));

    sRun run;
    ASSERT_NO_FATAL_FAILURE(start(run, "hints", home));
    ASSERT_TRUE(play(run, " --- Precaching resources for mode: 2")) << run.text();
    ASSERT_TRUE(run.traced(inputGoesTo(2))) << run.text();
    ASSERT_NO_FATAL_FAILURE(startFirstMissionFromSelection(run));

    // The tower stands on the large place up the road.
    const std::string built = "towers: a tower of kind 1 stands at (288, 288)";
    const int awayX = 700, awayY = 360;
    ASSERT_TRUE(dragFromBarUntil(run, 270, 230, built)) << run.text();
    ASSERT_TRUE(keyUntil(run, "2", "cMissionScreen: speed-up on")) << run.text();
    // Ready to upgrade, the tower gets the hint, which pauses the battle and shows the field as
    // it first was.
    const std::string pointed = "hints: 6 points at the tower at (288, 288)";
    ASSERT_TRUE(playedUntil(run, pointed, 1, 300s)) << run.text();
    int towerX = 0, towerY = 0;
    ASSERT_TRUE(screenPointOf(run, pointed, towerX, towerY)) << run.text();
    ASSERT_TRUE(tapUntil(run, towerX, towerY, "hints: 6 lights the panel's buttons")) << run.text();
    ASSERT_TRUE(tapUntil(run, awayX, awayY, "hints: 6 follows the panel, which shows no tower")) << run.text();
    ASSERT_TRUE(keyUntil(run, "2", "cMissionScreen: speed-up on")) << run.text();
    ASSERT_TRUE(playedUntil(run, "cMissionScreen: mission won", 1, 300s)) << run.text();
    EXPECT_EQ(run.count("hints: 6 told of an upgrade"), 0u);

    // The collection's done asks whether to finish with the tower standing; finish. Then the
    // mission-over's next, the shop's continue and the goals view's accept.
    const size_t dialogs = run.count(appeared("cDialog"));
    ASSERT_TRUE(clickScreenUntil(run, 960, 640, 460, 482, appeared("cDialog"), dialogs + 1)) << run.text();
    ASSERT_TRUE(clickScreenUntil(run, 960, 640, 240 + 130, 176 + 237, "cMissionScreen: the mission-over dialog shows")) << run.text();
    ASSERT_TRUE(run.traced(appeared("cMissionOver"))) << run.text();
    clickGame(run.box, 180 + 380 + 90, 110 + 330 + 28);
    ASSERT_TRUE(run.traced(appeared("cShopExtendedView"))) << run.text();
    const size_t views = run.count("goals view: \"");
    ASSERT_TRUE(clickScreenUntil(run, 960, 640, 800 + 60, 570 + 22, "goals view: \"", views + 1)) << run.text();
    const std::string second = "cMissionScreen: world index 0, mission 1 started";
    const size_t starts = run.count(second);
    ASSERT_TRUE(clickScreenUntil(run, 960, 640, 540 + 90, 516 + 28, second, starts + 1)) << run.text();

    // The second mission: a tower on a large place beside the road, ready, upgraded from its
    // panel's middle button.
    const std::string builtNext = "towers: a tower of kind 1 stands at (480, 288)";
    ASSERT_TRUE(dragFromBarUntil(run, 450, 230, builtNext)) << run.text();
    ASSERT_TRUE(keyUntil(run, "2", "cMissionScreen: speed-up on")) << run.text();
    ASSERT_TRUE(playedUntil(run, "cTowerBase: ready to upgrade at (480, 288)", 1, 300s)) << run.text();
    // The rest of the mission at the game's own pace: the upgrade and the menu come while it runs.
    ASSERT_TRUE(keyUntil(run, "1", "cMissionScreen: speed-up off")) << run.text();
    ASSERT_TRUE(screenPointOf(run, builtNext, towerX, towerY)) << run.text();
    ASSERT_TRUE(tapUntil(run, towerX, towerY, "selected tower: kind 1 at (480, 288)")) << run.text();
    ASSERT_TRUE(tapUntil(run, towerX, towerY - 88, "hints: 6 told of an upgrade")) << run.text();

    // Mid-wave (whichever wave runs: a fast or a slow run reaches the upgrade in any of them),
    // the back key's in-game menu, which holds the battle, its restart and the question's yes.
    const std::string won = "cMissionScreen: mission won";
    const size_t wins = run.count(won);
    ASSERT_TRUE(keyUntil(run, "Escape", appeared("cInGameMenu"))) << run.text();
    ASSERT_EQ(run.count(won), wins) << "the menu opened over the running mission\n" << run.text();
    const size_t questions = run.count(appeared("cDialog"));
    ASSERT_TRUE(clickScreenUntil(run, 960, 640, 240 + 130, 120 + 161, appeared("cDialog"), questions + 1)) << run.text();
    const size_t restarts = run.count(second);
    const std::string firstWave = "cMissionScreen: wave 0 starts";
    const size_t firstWaves = run.count(firstWave);
    ASSERT_TRUE(clickScreenUntil(run, 960, 640, 240 + 130, 176 + 237, second, restarts + 1)) << run.text();
    ASSERT_TRUE(run.tracedTimes(firstWave, firstWaves + 1)) << run.text();
    stop(run);
}

// Restart Game over a battle: the back key's in-game menu, its options, Restart game and the
// question's yes end the battle at the main menu, where the profile started over is the player's
// own: no first-profile form, and Play goes straight into the first mission as for a new player.
// The next launch opens on it too, with the one profile listed.
TEST(BattleProgramOnX, RestartGameOverABattleLandsOnTheMenuWithThePlayersOwnProfile)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const std::string form = "cMainMenu: the first-profile form is open";
    const std::string firstMission = "cMainMenu: first mission, world index 0, mission 0";
    {
        sRun run;
        ASSERT_NO_FATAL_FAILURE(openFirstMission(run, "restart", home));
        ASSERT_TRUE(run.traced(inputGoesTo(3))) << run.text();
        ASSERT_TRUE(keyUntil(run, "Escape", appeared("cInGameMenu"))) << run.text();
        // The in-game menu (480 x 400, centred): options right of the middle.
        ASSERT_TRUE(clickScreenUntil(run, 960, 640, 240 + 350, 120 + 229, " --- Precaching resources for mode: 5")) << run.text();
        ASSERT_TRUE(run.traced(inputGoesTo(5))) << run.text();
        // The options (640 x 480, centred): "btnrestart" (180 x 56 at 230, 280); its question
        // (480 x 288, centred): yes on the left.
        const size_t questions = run.count(appeared("cDialog"));
        ASSERT_TRUE(clickScreenUntil(run, 960, 640, 160 + 230 + 90, 80 + 280 + 28, appeared("cDialog"), questions + 1)) << run.text();
        const size_t menus = run.count(inputGoesTo(1));
        ASSERT_TRUE(clickScreenUntil(run, 960, 640, 240 + 40 + 90, 176 + 212 + 28, " --- The game started over: the battle under the options ends"))
            << run.text();
        ASSERT_TRUE(run.tracedTimes("cMainMenu: the menu is built", 2)) << run.text();
        ASSERT_TRUE(run.tracedTimes(inputGoesTo(1), menus + 1)) << run.text();
        EXPECT_EQ(run.count(form), 1u) << "only the first launch's\n" << run.text();
        // The menu answers Play: the profile made anew begins at the first mission.
        ASSERT_TRUE(clickScreenUntil(run, 960, 640, 480, 364, firstMission, run.count(firstMission) + 1)) << run.text();
        stop(run);
    }
    const std::string list = readUserFile(home + "/quillmarch/profiles/profiles.xml");
    EXPECT_NE(list.find("CurrentUser=\"Bob\""), std::string::npos) << list;
    EXPECT_EQ(list.find("<Profile "), list.rfind("<Profile ")) << "Bob alone\n" << list;

    sRun next;
    ASSERT_NO_FATAL_FAILURE(start(next, "next", home));
    ASSERT_TRUE(next.traced(inputGoesTo(1))) << next.text();
    EXPECT_EQ(next.count(form), 0u) << next.text();
    stop(next);
}
