// The achievements in the game program on the X display of its own: a profile whose
// first achievement is complete (its value written into the profile between runs) opens the
// achievements from the main menu, its "get" pays the five stars and saves them with the taken
// reward, and the next start finds the reward still taken.
#include "menuprogram.h"
#include "screenshot.h"

#include <regex>
#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

namespace
{
    // The menu's achievements button; the first row's "get" in the 720 x 580 dialog, which is
    // centred on the logical screen.
    constexpr int kAchievementsX = 20 + 90, kAchievementsY = 24 + 28;
    constexpr int kGetX = 30 + 508 + 60, kGetY = 80 + 18 + 22;
    constexpr int kDialogWidth = 760, kDialogHeight = 580;

    // The logical screen's size, as the run traces it.
    std::pair<int, int> screenSize(const sRun& run)
    {
        std::smatch size;
        const std::string text = run.text();
        if (!std::regex_search(text, size, std::regex("Screen size ([0-9]+) x ([0-9]+)")))
            return {960, 640};
        return {std::stoi(size[1].str()), std::stoi(size[2].str())};
    }

    // The menu's achievements opened once the menu takes input.
    void openAchievements(const sRun& run)
    {
        ASSERT_TRUE(run.tracedTimes(" --- Requested resources has been loaded.", 2)) << run.text();
        ASSERT_TRUE(run.traced(inputGoesTo(1))) << run.text();
        const auto [width, height] = screenSize(run);
        clickScreen(run.box, width, height, kAchievementsX, kAchievementsY);
    }

    void pressFirstGet(const sRun& run)
    {
        const auto [width, height] = screenSize(run);
        clickScreen(run.box, width, height, (width - kDialogWidth) / 2 + kGetX, (height - kDialogHeight) / 2 + kGetY);
    }

    int starsIn(const std::string& properties)
    {
        std::smatch value;
        return std::regex_search(properties, value, std::regex("n=\"stars\" v=\"([0-9]+)\"")) ? std::stoi(value[1].str()) : 0;
    }

    // The user file rewritten (masked as the game writes it).
    void writeUserFile(const std::string& path, const std::string& text)
    {
        Engine::cCryptFile file(path, Engine::kGenericWrite, Engine::kCreateAlways);
        ASSERT_EQ(file.write(text.data(), static_cast<uint32_t>(text.size())), text.size());
    }
}

TEST(AchievementsProgramOnX, ATakenRewardIsSavedAndStaysTakenAfterARestart)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);

    sRun first;
    ASSERT_NO_FATAL_FAILURE(startWithFirstProfile(first, "first", home, "Alice"));
    stop(first);

    // The profile's first achievement complete, as the achievements system keeps it.
    const std::string folder = home + "/quillmarch/profiles/";
    const std::string profiles = readUserFile(folder + "profiles.xml");
    std::smatch id;
    ASSERT_TRUE(std::regex_search(profiles, id, std::regex("Name=\"Alice\"[^>]*ID=\"([0-9]+)\"|ID=\"([0-9]+)\"[^>]*Name=\"Alice\""))) << profiles;
    const std::string digits = id[1].matched ? id[1].str() : id[2].str();
    const std::string number = std::string(8 - std::min<size_t>(8, digits.size()), '0') + digits;
    const std::string propertiesPath = folder + number + ".xml";
    std::string properties = readUserFile(propertiesPath);
    const size_t end = properties.rfind("</props>");
    ASSERT_NE(end, std::string::npos) << properties;
    properties.insert(end, "<p n=\"HeroOfEpisode1\" v=\"100\" t=\"UInt\" />\n");
    ASSERT_NO_FATAL_FAILURE(writeUserFile(propertiesPath, properties));
    const int stars = starsIn(properties);

    sRun second;
    ASSERT_NO_FATAL_FAILURE(start(second, "second", home));
    ASSERT_NO_FATAL_FAILURE(openAchievements(second));
    ASSERT_TRUE(second.traced("cAchievements: 37 rows, 1 to collect")) << second.text();
    pressFirstGet(second);
    ASSERT_TRUE(second.traced("cAchievements: the reward of achievement 1 is taken")) << second.text();
    ASSERT_TRUE(second.traced("(II) Stars added: 5")) << second.text();
    // The events file is written at the store's next update.
    auto readEvents = [&folder] {
        std::string text;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().find("_event_storage.xml") != std::string::npos)
                text += readUserFile(entry.path().string());
        return text;
    };
    const std::regex taken("is_done=\"1\"[^>]*unique_name=\"HeroOfEpisode1\"");
    EXPECT_TRUE(waitUntil([&] { return std::regex_search(readEvents(), taken); }, 30s)) << readEvents();
    stop(second);
    EXPECT_EQ(starsIn(readUserFile(propertiesPath)), stars + 5);
    const std::string events = readEvents();
    // The default welcome message is stored with the profile.
    EXPECT_TRUE(std::regex_search(events, std::regex("event_type=\"3\"[^>]*unique_name=\"welcome_message\""))) << events;

    sRun third;
    ASSERT_NO_FATAL_FAILURE(start(third, "third", home));
    ASSERT_NO_FATAL_FAILURE(openAchievements(third));
    ASSERT_TRUE(third.traced("cAchievements: 37 rows, 0 to collect")) << third.text();
    stop(third);
    EXPECT_EQ(starsIn(readUserFile(propertiesPath)), stars + 5);
    // Nothing the defaults give is posted a second time by the restarts.
    std::string after;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find("_event_storage.xml") != std::string::npos)
            after += readUserFile(entry.path().string());
    for (const char* name : {"unique_name=\"welcome_message\"", "unique_name=\"HeroOfEpisode1\""})
    {
        size_t count = 0;
        for (size_t at = after.find(name); at != std::string::npos; at = after.find(name, at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << name << "\n" << after;
    }
}

// The list of the real window takes the mouse wheel over its rows: three notches down scroll it
// (its rows' pixels change), three up bring the first rows back.
TEST(AchievementsProgramOnX, TheWheelOverTheRowsScrollsTheList)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test command starts Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);

    sRun run;
    ASSERT_NO_FATAL_FAILURE(start(run, "wheel", home));
    ASSERT_TRUE(run.traced("cMainMenu: the first-profile form is open")) << run.text();
    xdotool({"type", "--delay", "100", "Alice"});
    clickGame(run.box, 480, 150 + 250 + 28);
    ASSERT_TRUE(run.traced("cMainMenu: the first-profile form closed")) << run.text();
    ASSERT_TRUE(run.traced(inputGoesTo(1))) << run.text();
    const auto [width, height] = screenSize(run);
    // The list's rectangle (640 x 400 at 30, 80 of the dialog), of the menu before the dialog.
    const int listX = (width - kDialogWidth) / 2 + 30, listY = (height - kDialogHeight) / 2 + 80;
    auto rowsChanged = [&](const windowtest::sPicture& a, const windowtest::sPicture& b) {
        return differingIn(run.box, width, height, a, b, listX, listY, listX + 600, listY + 400);
    };
    windowtest::sPicture menu, top, scrolled, back;
    ASSERT_TRUE(windowtest::takeScreenshot(qmtest::caseDir() + "/menu.ppm", menu));
    clickScreen(run.box, width, height, kAchievementsX, kAchievementsY);
    ASSERT_TRUE(run.traced("cAchievements: 37 rows")) << run.text();
    // The dialog's appear run ends with its rows still over the list's place; then the pointer
    // over the middle of the list.
    ASSERT_TRUE(settledIn(run.box, width, height, listX, listY, listX + 600, listY + 400, qmtest::caseDir() + "/top.ppm", top,
                          [&](const windowtest::sPicture& p) { return rowsChanged(menu, p) > 2000; }))
        << "the dialog's rows over the menu";
    xdotool({"mousemove", std::to_string(run.box.x + (listX + 320) * run.box.width / width),
             std::to_string(run.box.y + (listY + 200) * run.box.height / height)});
    // A slow frame takes the notches that came meanwhile as one step: each notch waits for the
    // rows it moved to come to rest (below the top band, where the bonus banner leaves).
    auto turn = [&](const char* button, windowtest::sPicture& picture, const std::string& path) {
        for (int notch = 0; notch < 3; ++notch)
        {
            const windowtest::sPicture before = picture;
            xdotool({"click", button});
            if (!settledIn(run.box, width, height, listX, listY + 80, listX + 600, listY + 400, path, picture,
                           [&](const windowtest::sPicture& p) {
                               return differingIn(run.box, width, height, before, p, listX, listY + 80, listX + 600, listY + 400) > 2000;
                           }))
                return false;
        }
        return true;
    };
    scrolled = top;
    EXPECT_TRUE(turn("5", scrolled, qmtest::caseDir() + "/scrolled.ppm")) << "a notch down moved the rows";
    EXPECT_GT(rowsChanged(top, scrolled), 2000) << "the wheel scrolled the rows";
    back = scrolled;
    EXPECT_TRUE(turn("4", back, qmtest::caseDir() + "/back.ppm")) << "a notch up moved the rows";
    EXPECT_LT(rowsChanged(top, back), 200) << "the first rows are back";
    stop(run);
}
