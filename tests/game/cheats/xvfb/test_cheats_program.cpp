// The game program on the X display of its own with the developer settings in the user
// folder: F12 on the main menu shows the cheats dialog with its eight buttons, "add_200_coins"
// pays 200 coins, and "start_1_level" opens the first mission under the world editor, whose tower
// mode turns a cell's 1 into a 2 and writes the mask with 's'. The program runs from a copy
// beside a copy of the built content, so the build's data folder is never written.
#include "menuprogram.h"
#include "screenshot.h"

#include <sys/stat.h>

#include <fstream>
#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

namespace
{
    // The middle of a command button: the dialog's slider puts 2 x 4 buttons of 240 x 68 from
    // (220, 120), 280 across and 90 down.
    std::pair<int, int> buttonCentre(int index)
    {
        return {220 + (index % 2) * 280 + 120, 120 + (index / 2) * 90 + 34};
    }

    // One click (a frame takes its press and another its release), then the line it leads to. A
    // second click sent while a slow game had not yet answered the first would act twice.
    bool clickUntilTraced(sRun& run, std::pair<int, int> at, const std::string& line)
    {
        clickGame(run.box, at.first, at.second);
        return run.traced(line, 60s);
    }

    // F12, held until the dialog shows.
    bool showCheats(sRun& run)
    {
        return pressKeyUntil(run, "F12", "cCheats: shown with 8 buttons");
    }

    // The file's identity on disk: the editor writes a file whole beside it and renames it over
    // the old one, so every save gives a new one.
    ino_t fileIdentity(const std::string& path)
    {
        struct stat status{};
        return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
    }

    // The dialog's close (bottom middle) once the mission under it is loaded; the mission takes
    // the pointer then.
    void closeOverTheMission(sRun& run)
    {
        ASSERT_TRUE(waitUntil([&] {
            const std::string text = run.text();
            return text.find(" --- Requested resources has been loaded.", text.find(" --- Precaching resources for mode: 3")) != std::string::npos;
        }, 60s)) << run.text();
        clickGame(run.box, 480, 514 + 28);
        ASSERT_TRUE(run.traced(inputGoesTo(3))) << run.text();
    }
}

TEST(CheatsProgramOnX, F12ShowsTheCheatsWhoseButtonsPayCoinsAndStartTheFirstMission)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home + "/quillmarch/sys");
    {
        std::ofstream settings(home + "/quillmarch/sys/settings.xml");
        settings << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<settings>\n  <developer world_editor=\"1\" cheats=\"1\"/>\n</settings>\n";
    }

    const std::string folder = qmtest::caseDir() + "/game";
    const std::string program = copyProgram(folder);
    ASSERT_EQ(setenv("QM_GAME_PROGRAM", program.c_str(), 1), 0);
    const std::string maskFile = folder + "/data/game/masks/world_0_mission_0.mask";
    const std::string originalMask = qmtest::readFile(maskFile);
    ASSERT_FALSE(originalMask.empty());

    sRun run;
    ASSERT_NO_FATAL_FAILURE(start(run, "cheats", home));
    ASSERT_TRUE(run.traced("cMainMenu: the first-profile form is open")) << run.text();
    // The name, then OK, once the menu takes input and the form takes clicks.
    ASSERT_TRUE(run.traced(inputGoesTo(1))) << run.text();
    ASSERT_TRUE(run.traced(appeared("cCreateProfile"))) << run.text();
    xdotool({"type", "--delay", "100", "Bob"});
    clickGame(run.box, 480, 150 + 250 + 28);
    ASSERT_TRUE(run.traced("cMainMenu: the first-profile form closed")) << run.text();
    EXPECT_EQ(run.count("cCheats: shown"), 0u);

    ASSERT_TRUE(showCheats(run)) << run.text();
    ASSERT_TRUE(run.traced(appeared("cCheats"))) << run.text();
    // The lines come from a frame's update and the screen keeps moving behind: the pictures wait
    // for the frames that draw the dialog's buttons at rest, then the banner.
    const int buttonsLeft = 220, buttonsTop = 120, buttonsRight = 740, buttonsBottom = 460;
    windowtest::sPicture dialog;
    ASSERT_TRUE(settledIn(run.box, 960, 640, buttonsLeft, buttonsTop, buttonsRight, buttonsBottom, qmtest::caseDir() + "/cheats.ppm", dialog,
                          [](const windowtest::sPicture&) { return true; }));

    ASSERT_TRUE(clickUntilTraced(run, buttonCentre(4), "cCheats: ran add_200_coins")) << run.text();
    // The first profile's coins and 200 more.
    const std::string trace = run.text();
    const size_t at = trace.find("cCheats: ran add_200_coins");
    EXPECT_NE(trace.find("coins ", at), std::string::npos) << trace.substr(at);
    ASSERT_TRUE(run.traced("cNotification: the banner is in")) << run.text();
    // The coins notification slides in over the top of the screen; the buttons stay as they were.
    auto differingIn = [&run](const windowtest::sPicture& a, const windowtest::sPicture& b, int x0, int y0, int x1, int y1) {
        return menuprogram::differingIn(run.box, 960, 640, a, b, x0, y0, x1, y1);
    };
    windowtest::sPicture paid;
    EXPECT_TRUE(screenshotUntil(qmtest::caseDir() + "/coins_paid.ppm", paid,
                                [&](const windowtest::sPicture& p) { return differingIn(dialog, p, 300, 10, 660, 60) > 1000; }))
        << "the coins notification";
    EXPECT_EQ(differingIn(dialog, paid, buttonsLeft, buttonsTop, buttonsRight, buttonsBottom), 0) << "the buttons";

    ASSERT_TRUE(clickUntilTraced(run, buttonCentre(7), "cCheats: ran start_1_level")) << run.text();
    ASSERT_TRUE(run.traced("cMissionScreen: world index 0, mission 0 started")) << run.text();
    ASSERT_TRUE(run.traced("cMissionScreen: the world editor is open")) << run.text();
    // The dialog stays over the mission until it is closed, once the mission is loaded.
    ASSERT_NO_FATAL_FAILURE(closeOverTheMission(run));

    // The editor opens on its tower mode. Presses on field points until one turns a 1 into a 2:
    // each press and 's' leave the mask whole, with one cell changed. The points keep clear of
    // the middle, where the mission's countdown fades.
    std::string mask = originalMask;
    bool turned = false;
    std::pair<int, int> pressedAt;
    size_t pressedCell = 0;
    for (const auto& at : std::vector<std::pair<int, int>>{{240, 290}, {470, 470}, {830, 230}, {300, 230}, {700, 470}, {240, 230}, {530, 470}})
    {
        clickGame(run.box, at.first, at.second);
        const ino_t before = fileIdentity(maskFile);
        xdotool({"key", "s"});
        ASSERT_TRUE(waitUntil([&] { return fileIdentity(maskFile) != before; }, 60s)) << "the mask was not saved";
        const std::string saved = qmtest::readFile(maskFile);
        ASSERT_EQ(saved.size(), originalMask.size()) << "the mask is written whole";
        std::vector<size_t> changed;
        for (size_t i = 0; i < saved.size(); ++i)
            if (saved[i] != mask[i])
                changed.push_back(i);
        ASSERT_LE(changed.size(), 1u) << at.first << "," << at.second;
        turned = changed.size() == 1 && mask[changed[0]] == 1 && saved[changed[0]] == 2;
        if (turned)
        {
            pressedAt = at;
            pressedCell = changed[0];
        }
        mask = saved;
        if (turned)
            break;
    }
    ASSERT_TRUE(turned) << "no press turned a 1 into a 2";
    stop(run);

    // The first mission entered again through the cheats without the editor: once over the saved
    // mask, once with the pressed cell back at 1. The battlefield draws the cell differently.
    {
        std::ofstream settings(home + "/quillmarch/sys/settings.xml", std::ios::trunc);
        settings << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<settings>\n  <developer cheats=\"1\"/>\n</settings>\n";
    }
    sWindowBox box;
    auto missionPicture = [&](const std::string& name, windowtest::sPicture& picture) {
        sRun again;
        ASSERT_NO_FATAL_FAILURE(start(again, name, home));
        ASSERT_TRUE(showCheats(again)) << again.text();
        ASSERT_TRUE(again.traced(appeared("cCheats"))) << again.text();
        ASSERT_TRUE(clickUntilTraced(again, buttonCentre(7), "cCheats: ran start_1_level")) << again.text();
        ASSERT_TRUE(again.traced("cMissionScreen: world index 0, mission 0 started")) << again.text();
        EXPECT_EQ(again.count("the world editor is open"), 0u);
        ASSERT_NO_FATAL_FAILURE(closeOverTheMission(again));
        // The field about the pressed cell at rest.
        ASSERT_TRUE(settledIn(again.box, 960, 640, pressedAt.first - 40, pressedAt.second - 40, pressedAt.first + 40, pressedAt.second + 40,
                              qmtest::caseDir() + "/" + name + ".ppm", picture, [](const windowtest::sPicture&) { return true; }));
        box = again.box;
        stop(again);
    };
    windowtest::sPicture withTwo;
    ASSERT_NO_FATAL_FAILURE(missionPicture("mission_with_2", withTwo));
    std::string backToOne = mask;
    backToOne[pressedCell] = 1;
    ASSERT_TRUE(qmtest::writeFile(maskFile, backToOne));
    windowtest::sPicture withOne;
    ASSERT_NO_FATAL_FAILURE(missionPicture("mission_with_1", withOne));
    int differing = 0;
    for (int y = box.y + (pressedAt.second - 40) * box.height / 640; y < box.y + (pressedAt.second + 40) * box.height / 640; ++y)
        for (int x = box.x + (pressedAt.first - 40) * box.width / 960; x < box.x + (pressedAt.first + 40) * box.width / 960; ++x)
            differing += withTwo.at(x, y) != withOne.at(x, y) ? 1 : 0;
    EXPECT_GT(differing, 100) << "the pressed cell at " << pressedAt.first << "," << pressedAt.second;
}
