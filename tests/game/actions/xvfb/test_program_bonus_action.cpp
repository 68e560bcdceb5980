// The bonus action in the game program on the X display of the test command: a new profile is
// stamped with the current version, so the action waits for its finished missions; with three
// of them in the profile the next start slides in the bonus action's pop-up with its time left
// and its percent and the message centre lists its row; started again 25 hours later (a set
// clock) neither shows: the action is over and its row is taken.
#include "menuprogram.h"

#include <regex>
#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

namespace
{
    // The message centre's button on the main menu (mainmenu/mainmenu.xml), on the 960 x 640
    // game screen.
    constexpr int kButtonX = 852 + 36, kButtonY = 20 + 12 + 28;

    void writeUserFile(const std::string& path, const std::string& text)
    {
        Engine::cCryptFile file(path, Engine::kGenericWrite, Engine::kCreateAlways);
        ASSERT_EQ(file.write(text.data(), static_cast<uint32_t>(text.size())), text.size());
    }

    // The properties file of the profile named Alice.
    std::string alicePath(const std::string& home)
    {
        const std::string folder = home + "/quillmarch/profiles/";
        const std::string profiles = readUserFile(folder + "profiles.xml");
        std::smatch id;
        if (!std::regex_search(profiles, id, std::regex("Name=\"Alice\"[^>]*ID=\"([0-9]+)\"|ID=\"([0-9]+)\"[^>]*Name=\"Alice\"")))
            return {};
        const std::string digits = id[1].matched ? id[1].str() : id[2].str();
        return folder + std::string(8 - std::min<size_t>(8, digits.size()), '0') + digits + ".xml";
    }

    // The rows the message centre showed when opened; -1 when it was not.
    int shownRows(const sRun& run)
    {
        std::smatch rows;
        const std::string text = run.text();
        return std::regex_search(text, rows, std::regex("cMessageCenter: shown with ([0-9]+) rows")) ? std::stoi(rows[1].str()) : -1;
    }

    void openMessageCenter(const sRun& run)
    {
        ASSERT_TRUE(run.tracedTimes(" --- Requested resources has been loaded.", 2)) << run.text();
        std::this_thread::sleep_for(1500ms);
        clickGame(run.box, kButtonX, kButtonY);
        ASSERT_TRUE(run.traced("cMessageCenter: shown with")) << run.text();
        std::this_thread::sleep_for(500ms);
    }
}

TEST(BonusActionProgramOnX, ThreeMissionsStartTheBonusAndADayLaterItIsGone)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test command starts Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);

    sRun first;
    ASSERT_NO_FATAL_FAILURE(start(first, "first", home, {{"QUILLMARCH_CLOCK", "2026-01-10 10:00:00"}}));
    ASSERT_TRUE(first.traced("cMainMenu: the first-profile form is open")) << first.text();
    xdotool({"type", "--delay", "100", "Alice"});
    std::this_thread::sleep_for(300ms);
    clickGame(first.box, 480, 150 + 250 + 28);
    ASSERT_TRUE(first.traced("cMainMenu: the first-profile form closed")) << first.text();
    std::this_thread::sleep_for(1000ms);
    stop(first);
    EXPECT_EQ(first.text().find("cBonusAction: started"), std::string::npos) << first.text();

    // Three missions finished, as the end of a mission counts them.
    const std::string path = alicePath(home);
    ASSERT_FALSE(path.empty());
    std::string properties = readUserFile(path);
    const size_t end = properties.rfind("</props>");
    ASSERT_NE(end, std::string::npos) << properties;
    properties.insert(end, "<p n=\"finish_missions_count\" v=\"3\" t=\"Int\" />\n");
    ASSERT_NO_FATAL_FAILURE(writeUserFile(path, properties));

    sRun second;
    ASSERT_NO_FATAL_FAILURE(start(second, "second", home, {{"QUILLMARCH_CLOCK", "2026-01-10 10:05:00"}}));
    ASSERT_TRUE(second.traced("cBonusAction: started for 86400 s")) << second.text();
    ASSERT_TRUE(second.traced("cBonusAction: the pop-up shows '23:59:5")) << second.text();
    EXPECT_NE(second.text().find(" left: +30% on every purchase'"), std::string::npos) << second.text();
    ASSERT_NO_FATAL_FAILURE(openMessageCenter(second));
    ASSERT_TRUE(second.traced("cMessageCenter: a row for 'start_bonus_action'")) << second.text();
    stop(second);

    sRun third;
    ASSERT_NO_FATAL_FAILURE(start(third, "third", home, {{"QUILLMARCH_CLOCK", "2026-01-11 11:05:00"}}));
    ASSERT_NO_FATAL_FAILURE(openMessageCenter(third));
    stop(third);
    // No new start and no pop-up; the row the events file brought back is taken at the first
    // check, before the centre opens.
    EXPECT_EQ(third.text().find("cBonusAction:"), std::string::npos) << third.text();
    EXPECT_EQ(shownRows(third), shownRows(second) - 1) << third.text();
}
