// The game program on the X display of its own, from the build tree on a fresh user
// folder: the first-profile form comes up over the main menu (Escape asks whether to quit, and
// the form stays as it was when the answer is no), "Alice" on hard becomes the only profile, Play
// starts the first mission, SIGTERM ends the game with exit 0, and the next start's Play asks for
// the selection screen: the world selector (first world open with its star counter, the second
// unreached), whose back key returns to the main menu, then the first world's missions, the first
// mission's goals view (closed, opened again and accepted) and the mission mode.
#include "menuprogram.h"
#include "screenshot.h"

#include <regex>
#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

TEST(MainMenuProgramOnX, FirstProfileFirstMissionAndTheNextStartsSelection)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);

    sRun first;
    ASSERT_NO_FATAL_FAILURE(start(first, "first", home));
    ASSERT_TRUE(first.traced("cMainMenu: the first-profile form is open")) << first.text();
    ASSERT_TRUE(first.traced(inputGoesTo(1))) << first.text();
    // The form (520 x 340) is centred: hard at (290, 150) inside it, OK in its middle.
    clickGame(first.box, 220 + 290 + 20, 150 + 150 + 20);
    // Escape on the form, which cannot be left without a profile, asks whether to quit the game;
    // Escape again answers no, and the form is there as it was, hard still chosen.
    ASSERT_TRUE(pressKeyUntil(first, "Escape", "The exit confirmation is open")) << first.text();
    ASSERT_TRUE(first.traced("cDialog: appeared, takes clicks")) << first.text();
    ASSERT_TRUE(pressKeyUntil(first, "Escape", inputGoesTo(1))) << first.text();
    xdotool({"type", "--delay", "100", "Alice"});
    clickGame(first.box, 480, 150 + 250 + 28);
    ASSERT_TRUE(first.traced("cMainMenu: the first-profile form closed")) << first.text();
    EXPECT_EQ(first.count("cMainMenu: the first-profile form closed"), 1u) << first.text();
    const std::string folder = home + "/quillmarch/profiles/";
    const std::string profiles = readUserFile(folder + "profiles.xml");
    EXPECT_NE(profiles.find("Alice"), std::string::npos) << profiles;
    EXPECT_EQ(profiles.find("default_user"), std::string::npos) << profiles;
    // Hard: the profile's "complexity" is 1.
    std::smatch id;
    ASSERT_TRUE(std::regex_search(profiles, id, std::regex("Name=\"Alice\"[^>]*ID=\"([0-9]+)\"|ID=\"([0-9]+)\"[^>]*Name=\"Alice\""))) << profiles;
    const std::string number = id[1].matched ? id[1].str() : id[2].str();
    const std::string properties = readUserFile(folder + std::string(8 - std::min<size_t>(8, number.size()), '0') + number + ".xml");
    EXPECT_TRUE(std::regex_search(properties, std::regex("n=\"complexity\" v=\"1\""))) << properties;

    // Play on the first launch: the first mission of world index 0, whose battle writes its first
    // checkpoint (a Play after the next launch would resume it: it goes, for the selection screen
    // below).
    ASSERT_TRUE(play(first, "cMainMenu: first mission, world index 0, mission 0")) << first.text();
    ASSERT_TRUE(first.traced(" --- Precaching resources for mode: 3")) << first.text();
    ASSERT_TRUE(first.traced("Mission save written")) << first.text();
    stop(first);
    EXPECT_EQ(removeMissionSaves(home), 1);

    // The first start made profiles: the default one, then Alice (whom the form makes and
    // starts over at once).
    EXPECT_GE(first.count(" --- New profile has been created."), 2u) << first.text();

    sRun second;
    ASSERT_NO_FATAL_FAILURE(start(second, "second", home));
    EXPECT_EQ(second.text().find("cMainMenu: the first-profile form is open"), std::string::npos) << second.text();
    // Alice is read back, not made anew; the default towers' trees hold no third upgrade.
    EXPECT_EQ(second.count(" --- New profile has been created."), 0u) << second.text();
    EXPECT_NE(second.text().find(" --- Profile has been loaded."), std::string::npos) << second.text();
    for (const sRun* run : {&first, &second})
        EXPECT_EQ(run->count("(WW) Too many nodes in"), 0u) << run->text();
    clickGame(second.box, 480, 364);
    ASSERT_TRUE(second.traced(" --- Precaching resources for mode: 2")) << second.text();
    // The world selector: the first world open with its stars of a non-zero capacity, the
    // second under the unreached overlay.
    ASSERT_TRUE(second.traced("world selector: world index 1,")) << second.text();
    EXPECT_TRUE(std::regex_search(second.text(), std::regex("world selector: world index 0, state 0, stars \"0/[1-9][0-9]*\""))) << second.text();
    EXPECT_NE(second.text().find("world selector: world index 1, state 4,"), std::string::npos) << second.text();

    // The back key leaves the world selector for the main menu; Play comes back to it.
    ASSERT_TRUE(second.traced(inputGoesTo(2))) << second.text();
    xdotool({"key", "Escape"});
    ASSERT_TRUE(second.tracedTimes(" --- Precaching resources for mode: 1", 2)) << second.text();
    ASSERT_TRUE(second.tracedTimes("cMainMenu: the menu is built", 2)) << second.text();
    EXPECT_EQ(second.text().find("The exit confirmation is open"), std::string::npos) << second.text();
    clickGame(second.box, 480, 364);
    ASSERT_TRUE(second.tracedTimes(" --- Precaching resources for mode: 2", 2)) << second.text();
    ASSERT_TRUE(second.tracedTimes("world selector: world index 1,", 2)) << second.text();

    // Three worlds a page, 300 apart about the middle of the logical screen (its size is
    // traced): the first world's icon is centred 300 left of it. Its missions: the first open
    // (with its marker), the second and third locked.
    ASSERT_TRUE(second.tracedTimes(inputGoesTo(2), 2)) << second.text();
    int width = 0, height = 0;
    ASSERT_NO_FATAL_FAILURE(screenSize(second, width, height));
    clickScreen(second.box, width, height, (width - 600) / 2, height / 2);
    ASSERT_TRUE(second.traced("mission selector: world index 0, mission 2,")) << second.text();
    EXPECT_NE(second.text().find("mission selector: world index 0, mission 0, state 1"), std::string::npos) << second.text();
    EXPECT_NE(second.text().find("mission selector: world index 0, mission 1, state 0"), std::string::npos) << second.text();
    EXPECT_NE(second.text().find("mission selector: world index 0, mission 2, state 0"), std::string::npos) << second.text();

    // The first mission's button (the grid's first cell, at (255, 200) of the logical screen)
    // opens its goals view: the first world's title, "Mission 1", the mission's enemy counts
    // (5 soldiers, a fighter, 2 motorcycles), the deck's slot and its two buy buttons. The first
    // launch's first start marked this mission as opened (its Play went straight into it), so the
    // view hands out nothing.
    ASSERT_TRUE(clickScreenUntil(second, width, height, 255, 200, "goals view: \"")) << second.text();
    EXPECT_NE(second.text().find("goals view: \"The Border Hills\", \"Mission 1\", enemy counts \"5\" \"1\" \"2\" \"\", deck slots 1, slots to buy 2"),
              std::string::npos)
        << second.text();
    EXPECT_EQ(second.count("opened the first time"), 0u) << second.text();

    // The goals view is centred: close lies 150 left of the middle, accept 150 right of it,
    // both 224 below it. Close goes back to the grid; a second tap opens the view again
    // and accept starts the first mission.
    ASSERT_TRUE(clickScreenUntil(second, width, height, width / 2 - 150, height / 2 + 224, "goals view: closed")) << second.text();
    ASSERT_TRUE(clickScreenUntil(second, width, height, 255, 200, "goals view: \"", 2)) << second.text();
    ASSERT_TRUE(clickScreenUntil(second, width, height, width / 2 + 150, height / 2 + 224, "selection: start world index 0, mission 0")) << second.text();
    ASSERT_TRUE(second.traced(" --- Precaching resources for mode: 3")) << second.text();
    EXPECT_EQ(second.count("opened the first time"), 0u) << second.text();
    stop(second);

    // The profile holds the mission as opened and the supplies unlocked by the first start,
    // with nothing added.
    const std::string after = readUserFile(folder + std::string(8 - std::min<size_t>(8, number.size()), '0') + number + ".xml");
    for (const char* value : {"n=\"world_0_mission_0_replay\" v=\"1\"", "n=\"autorepairs\" v=\"0\"", "n=\"ressurections\" v=\"0\"",
                              "n=\"securitystrikes\" v=\"0\""})
        EXPECT_NE(after.find(value), std::string::npos) << value << "\n" << after;
}
