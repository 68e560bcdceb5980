// The game program on the X display of its own, from a copy beside its own data folder
// whose app settings name world 1 the Halloween world and whose selector file makes the evil
// certain: a profile with world 1 open and 40 stars plays its first mission; at the start of the
// second wave the evil comes over falling snow, pauses the battle and its bubble asks 25 stars;
// paying leaves 15 (in the profile file at once) and an amenity's show runs. The battle is left
// there; resumed, the evil comes again, and declining brings a nasty.
#include "menuprogram.h"
#include "screenshot.h"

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

    void makeHalloweenContent(const fs::path& data)
    {
        ASSERT_TRUE(replaceIn(data / "common/app_settings.xml", "APP_SETTINGS_HOLIDAY_3_WORLD=\"99\"", "APP_SETTINGS_HOLIDAY_3_WORLD=\"1\""));
        ASSERT_TRUE(replaceIn(data / "game/halloween_2013_complexity_selector_view.xml", "<appearing probability=\"0.5\"",
                              "<appearing probability=\"1\""));
    }

    // World 0 won, world 1's first mission open, 40 stars.
    void openWorldOne(const std::string& path)
    {
        std::vector<tProperty> properties;
        for (int mission = 0; mission < 5; ++mission)
            properties.push_back(intProperty("world_0_mission_" + std::to_string(mission) + "_state", 2));
        properties.push_back(intProperty("world_1_mission_0_state", 1));
        properties.push_back(intProperty("stars", 40));
        setProperties(path, properties);
    }



    // "2" for speed-up (which also ends the mission's starting pause), held until the game says so.
    void speedUp(sRun& run)
    {
        ASSERT_TRUE(pressKeyUntil(run, "2", "cMissionScreen: speed-up on")) << run.text();
    }

    // The evil over the second wave: snow, the battle paused, the bubble's price.
    void awaitEvil(sRun& run)
    {
        ASSERT_TRUE(run.traced("cEvilView: ", 120s)) << run.text();
        const std::string text = run.text();
        EXPECT_TRUE(std::regex_search(text, std::regex("cEvilView: [a-z_]+ appears over falling snow, the battle paused"))) << text;
        ASSERT_TRUE(run.traced("cEvilView: the bubble asks 25 stars", 30s)) << run.text();
        ASSERT_TRUE(run.traced(appeared("cHalloween2013ComplexitySelector"), 30s)) << run.text();
    }

    // The bubble (480 x 260, centred), once it takes clicks: pay on the left, decline on the
    // right. One click: a second one, sent while a slow game had not yet answered the first,
    // would land on the battle behind the bubble.
    bool answer(sRun& run, int x, const std::string& line)
    {
        clickGame(run.box, x, 190 + 184 + 28);
        return run.traced(line, 60s);
    }
}

TEST(HalloweenProgramOnX, TheEvilOfTheSecondWaveTakesStarsForAnAmenityOrBringsANasty)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string folder = qmtest::caseDir() + "/game";
    const std::string program = copyProgram(folder);
    ASSERT_NO_FATAL_FAILURE(makeHalloweenContent(fs::path(folder) / "data"));
    ASSERT_EQ(setenv("QM_GAME_PROGRAM", program.c_str(), 1), 0);
    const std::string home = qmtest::caseDir() + "/home";
    fs::create_directories(home);

    // The first launch makes the profile "Bob".
    std::string profile;
    ASSERT_NO_FATAL_FAILURE(makeFirstProfile(home, profile));
    ASSERT_NO_FATAL_FAILURE(openWorldOne(profile));

    // The selection screen: world 1 in the middle of the strip, its first mission (the grid's
    // first column and row), the goals view's accept.
    sRun run;
    ASSERT_NO_FATAL_FAILURE(start(run, "pay", home));
    ASSERT_TRUE(play(run, " --- Precaching resources for mode: 2")) << run.text();
    ASSERT_TRUE(run.traced("world selector: world index 1,")) << run.text();
    int width = 0, height = 0;
    ASSERT_NO_FATAL_FAILURE(screenSize(run, width, height));
    ASSERT_TRUE(run.traced(inputGoesTo(2))) << run.text();
    ASSERT_TRUE(clickScreenUntil(run, width, height, width / 2, height / 2, "mission selector: world index 1, mission 0, state 1")) << run.text();
    ASSERT_TRUE(clickScreenUntil(run, width, height, 255, 200, "goals view: \"")) << run.text();
    ASSERT_TRUE(clickScreenUntil(run, width, height, width / 2 + 150, height / 2 + 224, "selection: start world index 1, mission 0")) << run.text();
    ASSERT_TRUE(run.traced("cMissionScreen: world index 1, mission 0 started")) << run.text();
    ASSERT_NO_FATAL_FAILURE(speedUp(run));
    ASSERT_TRUE(run.traced("cMissionScreen: wave 1 starts", 300s)) << run.text();
    EXPECT_EQ(run.count("cEvilView: "), 0u) << "never in the first wave";
    ASSERT_NO_FATAL_FAILURE(awaitEvil(run));
    windowtest::sPicture asked;
    ASSERT_TRUE(windowtest::takeScreenshot(qmtest::caseDir() + "/bubble.ppm", asked));

    ASSERT_TRUE(answer(run, 240 + 40 + 90, "cHalloween2013ComplexitySelector: 25 stars paid, 15 left")) << run.text();
    EXPECT_NE(readUserFile(profile).find("<p n=\"stars\" v=\"15\""), std::string::npos) << "the stars paid are saved at once";
    ASSERT_TRUE(run.traced("cMissionScreen: Halloween amenities a0")) << run.text();
    ASSERT_TRUE(run.traced("Halloween amenity: its main show starts", 30s)) << run.text();
    windowtest::sPicture paid;
    ASSERT_TRUE(windowtest::takeScreenshot(qmtest::caseDir() + "/amenity.ppm", paid));
    int differing = 0;
    for (int y = 0; y < asked.height && y < paid.height; ++y)
        for (int x = 0; x < asked.width && x < paid.width; ++x)
            differing += asked.at(x, y) != paid.at(x, y) ? 1 : 0;
    EXPECT_GT(differing, 1000) << "the bubble and the evil went, the amenity's show came";
    stop(run);

    // Started again: the checkpoint of the second wave brings the evil back; declining it brings
    // a nasty, and the stars stay.
    sRun second;
    ASSERT_NO_FATAL_FAILURE(start(second, "decline", home));
    ASSERT_TRUE(second.traced(inputGoesTo(1))) << second.text();
    // Play asks whether to resume; its yes once the question takes clicks.
    const size_t dialogs = second.count(appeared("cDialog"));
    clickGame(second.box, 480, 364);
    ASSERT_TRUE(second.tracedTimes(appeared("cDialog"), dialogs + 1)) << second.text();
    clickGame(second.box, 240 + 130, 176 + 240);
    ASSERT_TRUE(second.traced("play: resuming world number 1, mission 0")) << second.text();
    ASSERT_TRUE(second.traced("Mission resumed at wave 1")) << second.text();
    ASSERT_NO_FATAL_FAILURE(speedUp(second));
    ASSERT_NO_FATAL_FAILURE(awaitEvil(second));
    ASSERT_TRUE(answer(second, 240 + 260 + 90, "cHalloween2013ComplexitySelector: declined")) << second.text();
    ASSERT_TRUE(second.traced("cMissionScreen: Halloween nasties n0")) << second.text();
    ASSERT_TRUE(second.traced("Halloween nasty: its main show starts", 30s)) << second.text();
    EXPECT_NE(readUserFile(profile).find("<p n=\"stars\" v=\"15\""), std::string::npos);
    stop(second);
}
