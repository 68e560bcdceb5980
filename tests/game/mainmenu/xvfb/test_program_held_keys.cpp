// The game program on the X display of its own, on a fresh user folder: keys held past the X
// server's auto-repeat delay. A letter held in the first-profile form's name field types on; an
// Escape held on the Players dialog closes the dialog and does nothing more (the main menu under
// it would take a second back request as the question to leave the game).
#include "menuprogram.h"

#include <regex>
#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

namespace
{
    const std::string kRepeatsEnded = "input: the held key's repeats ended after ";

    // Holds the key (an xdotool key name) for 1.5 s and on until the game has taken one of its
    // auto-repeats, then releases it and waits until the game has taken the release. Returns how
    // many repeats the game took (0 when the hold was not confirmed).
    unsigned holdKey(const sRun& run, const std::string& key, int character)
    {
        const size_t ended = run.count(kRepeatsEnded);
        const size_t repeating = run.count("input: a held key repeats character " + std::to_string(character) + " ");
        xdotool({"keydown", key});
        std::this_thread::sleep_for(1500ms);
        const bool repeated =
            run.tracedTimes("input: a held key repeats character " + std::to_string(character) + " ", repeating + 1, 60s);
        xdotool({"keyup", key});
        EXPECT_TRUE(repeated) << key << ": the game saw no repeat\n" << run.text();
        EXPECT_TRUE(run.tracedTimes(kRepeatsEnded, ended + 1, 60s)) << key << ": the release never came\n" << run.text();
        if (!repeated)
            return 0;
        const std::string text = run.text();
        const std::regex line(kRepeatsEnded + "([0-9]+)");
        unsigned last = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
            last = static_cast<unsigned>(std::stoul((*it)[1].str()));
        return last;
    }
}

TEST(HeldKeysProgramOnX, AHeldLetterTypesOnAndAHeldEscapeClosesThePlayersDialogOnly)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);

    sRun run;
    ASSERT_NO_FATAL_FAILURE(start(run, "held", home));
    ASSERT_TRUE(run.traced("cMainMenu: the first-profile form is open")) << run.text();
    ASSERT_TRUE(run.traced(inputGoesTo(1))) << run.text();

    // "w" held in the name field: its press and each repeat the game took type one more, as far
    // as the field is wide.
    const unsigned repeats = holdKey(run, "w", 'w');
    ASSERT_GT(repeats, 0u);
    // The form (520 x 340) is centred: OK in its middle.
    clickGame(run.box, 480, 150 + 250 + 28);
    ASSERT_TRUE(run.traced("cMainMenu: the first-profile form closed")) << run.text();
    const std::string profiles = readUserFile(home + "/quillmarch/profiles/profiles.xml");
    std::smatch name;
    ASSERT_TRUE(std::regex_search(profiles, name, std::regex("Name=\"(w+)\""))) << profiles;
    EXPECT_GE(name[1].length(), 2u) << profiles;
    EXPECT_LE(name[1].length(), repeats + 1) << profiles;

    // Escape held on the Players dialog: the dialog closes, and the menu under it asks nothing.
    clickGame(run.box, 480, 454);
    ASSERT_TRUE(run.traced(appeared("cProfiles"))) << run.text();
    EXPECT_GT(holdKey(run, "Escape", 27), 0u);
    EXPECT_TRUE(run.traced("cMainMenu: the profiles dialog closed")) << run.text();
    // The menu takes its buttons (an open question to leave would hold every frame): the options
    // open. By then every repeat has long been taken.
    clickGame(run.box, 480, 584);
    ASSERT_TRUE(run.traced(inputGoesTo(5))) << run.text();
    EXPECT_EQ(run.count("cMainMenu: the profiles dialog closed"), 1u) << run.text();
    EXPECT_EQ(run.count("The exit confirmation is open"), 0u) << run.text();
    stop(run);
}
