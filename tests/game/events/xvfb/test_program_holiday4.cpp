// The game program on the X display of its own, from a copy beside its own data folder
// whose app settings name world 1 the holiday-4 world and whose world 1 last mission has one wave
// of vehicles: a profile with two prize boxes of world 1 collected and that mission open plays
// it from the selection screen; the wave shows the holiday-4 button with 2 items; a click throws
// an item onto the tanks' road ahead of them, and 1 item is left; the item is seen lying at its
// traced screen point, and once the tanks have pushed it until it breaks the button is enabled
// again.
#include "menuprogram.h"
#include "screenshot.h"

#include "file/crypt.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

namespace
{
    namespace fs = std::filesystem;




    // World 1's last mission with one wave: two slow light tanks on its first road.
    void makeHolidayContent(const fs::path& data)
    {
        ASSERT_TRUE(replaceIn(data / "common/app_settings.xml", "APP_SETTINGS_HOLIDAY_4_WORLD=\"99\"", "APP_SETTINGS_HOLIDAY_4_WORLD=\"1\""));
        const fs::path world = data / "game/world_1.xml";
        std::string text = readText(world);
        const size_t mission = text.rfind("<mission ");
        const size_t waves = text.find("<waves>", mission);
        const size_t end = text.find("</waves>", waves);
        ASSERT_TRUE(mission != std::string::npos && waves != std::string::npos && end != std::string::npos);
        text.replace(waves, end - waves,
                     "<waves><wave><enemies><entry enemy_id=\"tank_light\" path_id=\"0\" start_time=\"1\" count=\"2\" delta_time=\"2\"/>"
                     "</enemies></wave>");
        std::ofstream(world) << text;
        // Slow tanks, so that the click finds them short of the landing places' end.
        ASSERT_TRUE(replaceIn(data / "game/units.xml", "internal_id=\"2\" kind=\"1\" health=\"240\" money=\"12\" speed=\"70\"",
                              "internal_id=\"2\" kind=\"1\" health=\"240\" money=\"12\" speed=\"20\""));
    }

    // World 0 won, world 1 won up to its last mission, two of its prize boxes collected.
    void openLastMission(const std::string& path)
    {
        std::vector<tProperty> properties;
        for (int mission = 0; mission < 5; ++mission)
            properties.push_back(intProperty("world_0_mission_" + std::to_string(mission) + "_state", 2));
        for (int mission = 0; mission < 4; ++mission)
            properties.push_back(intProperty("world_1_mission_" + std::to_string(mission) + "_state", 2));
        properties.push_back(intProperty("world_1_mission_4_state", 1));
        properties.push_back(intProperty("prize_box_completed_in_world_1_state", 5));
        // A player this far has been through every hint: none stops this battle.
        properties.push_back(intProperty("tutorial_already_shown", -1));
        setProperties(path, properties);
    }


}

TEST(Holiday4ProgramOnX, TheLastWaveOffersTheCollectedItemsAndAClickThrowsOneOntoARoad)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string folder = qmtest::caseDir() + "/game";
    const std::string program = copyProgram(folder);
    ASSERT_NO_FATAL_FAILURE(makeHolidayContent(fs::path(folder) / "data"));
    ASSERT_EQ(setenv("QM_GAME_PROGRAM", program.c_str(), 1), 0);
    const std::string home = qmtest::caseDir() + "/home";
    fs::create_directories(home);

    // The first launch makes the profile "Bob" and plays into the first mission.
    std::string profile;
    ASSERT_NO_FATAL_FAILURE(makeFirstProfile(home, profile));
    ASSERT_NO_FATAL_FAILURE(openLastMission(profile));

    // The selection screen: world 1 in the middle of the strip, its fifth mission (the grid's
    // first column, second row), the goals view's accept.
    sRun run;
    ASSERT_NO_FATAL_FAILURE(start(run, "second", home));
    ASSERT_TRUE(play(run, " --- Precaching resources for mode: 2")) << run.text();
    ASSERT_TRUE(run.traced("world selector: world index 1,")) << run.text();
    int width = 0, height = 0;
    ASSERT_NO_FATAL_FAILURE(screenSize(run, width, height));
    ASSERT_TRUE(run.traced(inputGoesTo(2))) << run.text();
    ASSERT_TRUE(clickScreenUntil(run, width, height, width / 2, height / 2, "mission selector: world index 1, mission 4, state 1")) << run.text();
    ASSERT_TRUE(clickScreenUntil(run, width, height, 255, 330, "goals view: \"")) << run.text();
    ASSERT_TRUE(clickScreenUntil(run, width, height, width / 2 + 150, height / 2 + 224, "selection: start world index 1, mission 4")) << run.text();
    ASSERT_TRUE(run.traced("cMissionScreen: world index 1, mission 4 started")) << run.text();

    // The only wave is the last: the button shows the two boxes' items.
    ASSERT_TRUE(run.traced("cMissionScreen: the holiday-4 button shows 2 items")) << run.text();
    // The road's strip at the top of the screen, without a tank: at rest in the starting pause.
    const int roadX0 = 350, roadY0 = 2, roadX1 = 390, roadY1 = 14;
    ASSERT_TRUE(run.traced(inputGoesTo(3))) << run.text();
    windowtest::sPicture road;
    ASSERT_TRUE(settledIn(run.box, 960, 640, roadX0, roadY0, roadX1, roadY1, qmtest::caseDir() + "/road.ppm", road,
                          [](const windowtest::sPicture&) { return true; }));
    // "1" plays on at normal speed, "2" sped up; each also ends a pause. A key is held until the
    // game says it took it, and pressed anew should it not (a press that comes as a hint opens
    // goes to the hint).
    auto playOn = [&run](const std::string& key) {
        const std::string line = key == "2" ? "cMissionScreen: speed-up on" : "cMissionScreen: speed-up off";
        for (int attempt = 0; attempt < 3; ++attempt)
            if (pressKeyUntil(run, key, line, 40s))
                return true;
        return false;
    };
    // Sped up (which also ends the mission's starting pause) until the first tank shows in the
    // strip, a quarter of it covered.
    ASSERT_TRUE(playOn("2")) << run.text();
    ASSERT_TRUE(run.traced("Loaded texture 'game/enemy_units.png'")) << run.text();
    windowtest::sPicture tank;
    ASSERT_TRUE(screenshotUntil(qmtest::caseDir() + "/tank.ppm", tank, [&](const windowtest::sPicture& picture) {
        return differingIn(run.box, 960, 640, road, picture, roadX0, roadY0, roadX1, roadY1) > (roadX1 - roadX0) * (roadY1 - roadY0) / 4;
    }, 60s)) << "no tank on the screen";
    // The item lands on a free landing place ahead of the leading tank (without a tank, on the
    // first, off the screen; a place close to a tank is not free): with the tank on the screen,
    // on the screen. The tank keeps going while the click is made and the item flies (0.8 s of
    // the battle's time), and passes an item that lands behind it: the battle runs at normal
    // speed from here until the item has landed.
    ASSERT_TRUE(playOn("1")) << run.text();
    windowtest::sPicture before;
    ASSERT_TRUE(windowtest::takeScreenshot(qmtest::caseDir() + "/before_throw.ppm", before));

    // The button (72 x 72, 24 in from the left, 230 up from the bottom). A click that throws
    // nothing (no free landing place) leaves the button taking clicks again, as it traces: the
    // click is repeated until an item flies.
    const std::string thrownLine = "cMissionScreen: a holiday item thrown to ";
    const std::string enabledAgain = "cMissionScreen: the holiday-4 button is enabled again";
    bool thrown = false;
    for (int attempt = 0; attempt < 20 && !thrown; ++attempt)
    {
        const size_t refusals = run.count(enabledAgain);
        clickGame(run.box, 24 + 36, 640 - 230 + 36);
        waitUntil([&] { return run.count(thrownLine) > 0 || run.count(enabledAgain) > refusals; }, 60s);
        thrown = run.count(thrownLine) > 0;
    }
    ASSERT_TRUE(thrown) << run.text();
    const size_t enabledBeforeTheBreak = run.count(enabledAgain);
    std::smatch target;
    const std::string afterThrow = run.text();
    ASSERT_TRUE(std::regex_search(afterThrow, target,
                                  std::regex("a holiday item thrown to (-?[0-9]+),(-?[0-9]+) \\(screen (-?[0-9]+),(-?[0-9]+)\\), ([0-9]+) left")))
        << afterThrow;
    EXPECT_EQ(target[5].str(), "1");
    // On the mission's first road (400,-80 / 380,200 / 560,330 / 860,390) short of the landing
    // places' end at 560,330.
    const int x = std::stoi(target[1].str()), y = std::stoi(target[2].str());
    EXPECT_GT(x, 300);
    EXPECT_LE(x, 570);
    EXPECT_GT(y, -80);
    EXPECT_LE(y, 340);

    // A new profile's first-battle hint pauses the battle 15 s in while no tower is placed (the
    // tower places glow); "2" plays on. Seen landing: after its flight (0.8 s) the item lies at
    // the traced screen point, where the picture before the click showed only the road.
    const int sx = std::stoi(target[3].str()), sy = std::stoi(target[4].str());
    auto changedAtTarget = [&](const windowtest::sPicture& picture) {
        int changed = 0;
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 8; ++dx)
            {
                const int px = run.box.x + (sx + dx) * run.box.width / 960, py = run.box.y + (sy + dy) * run.box.height / 640;
                changed += before.at(px, py) != picture.at(px, py) ? 1 : 0;
            }
        return changed;
    };
    // Its flight ends there, so the first picture that shows it over the point shows it landed
    // (not at rest: the tank behind it soon pushes it on); a paused battle is played on after a
    // while, still at normal speed.
    windowtest::sPicture landed;
    bool lying = false;
    for (int attempt = 0; attempt < 5 && !lying; ++attempt)
    {
        if (attempt > 0)
        {
            ASSERT_TRUE(playOn("1")) << run.text();
        }
        lying = screenshotUntil(qmtest::caseDir() + "/landed.ppm", landed,
                                [&](const windowtest::sPicture& picture) { return changedAtTarget(picture) > 17 * 17 / 2; }, 20s);
    }
    EXPECT_TRUE(lying) << "the item at " << sx << "," << sy << ": " << changedAtTarget(landed) << " pixels changed";

    // The tanks reach the item and push it until it breaks; the button takes clicks again. "2"
    // plays on after each pause the first battle's hints make.
    bool broken = false;
    for (int attempt = 0; attempt < 30 && !broken; ++attempt)
    {
        ASSERT_TRUE(playOn("2")) << run.text();
        broken = run.tracedTimes(enabledAgain, enabledBeforeTheBreak + 1, 5s);
    }
    ASSERT_TRUE(broken) << run.text();
    windowtest::sPicture gone;
    ASSERT_TRUE(windowtest::takeScreenshot(qmtest::caseDir() + "/gone.ppm", gone));

    stop(run);
}
