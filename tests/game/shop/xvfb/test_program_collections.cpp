// The game program on the X display of the test command: a first profile whose hero collection
// holds two hero towers (written into the profile as a won mission's collection leaves them)
// opens the shop from the selection screen, goes to the collections tab, drags one hero into the
// deck's free slot, buys the second slot for stars and moves the other hero into it with "move";
// the next battle's towers bar has both heroes in its two hero slots.
#include "menuprogram.h"

#include "common/herotowerproperties.h"
#include "file/crypt.h"

#include <regex>
#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

namespace
{
    std::string property(const std::string& key, const std::string& value, const char* type)
    {
        return "<p n=\"" + key + "\" v=\"" + value + "\" t=\"" + type + "\" />\n";
    }

    // The profile's properties with two heroes in the collection and stars for one deck slot.
    void giveTwoCollectedHeroes(const std::string& path)
    {
        std::string text = readUserFile(path);
        const size_t end = text.rfind("</props>");
        ASSERT_NE(end, std::string::npos) << text;
        std::string added = property("hero_towers_in_collection", "2", "Int") + property("hero_towers_in_collection_additional", "2", "Int") +
                            property("stars", "40", "Int");
        for (int i = 0; i < 2; ++i)
        {
            cHeroTowerProperties hero(i, 0.0f, 0, 0, nullptr);
            added += property("hero_towers_in_collection_" + std::to_string(i) + "_slot", hero.toString(), "String");
        }
        // Keys already written by the first launch give way to the added ones.
        for (const char* key : {"hero_towers_in_collection", "hero_towers_in_collection_additional", "stars"})
            text = std::regex_replace(text, std::regex(std::string("<p n=\"") + key + "\" [^\n]*\n"), "");
        text.insert(text.rfind("</props>"), added);
        Engine::cCryptFile file(path, Engine::kGenericWrite, Engine::kCreateAlways);
        ASSERT_EQ(file.write(text.data(), static_cast<uint32_t>(text.size())), text.size());
    }

    // Play on the main menu until the trace shows where it leads. A click while the menu still
    // builds can be missed on a loaded machine: again only when it did not take.
    bool play(sRun& run, const std::string& leadsTo)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            std::this_thread::sleep_for(1s);
            clickGame(run.box, 480, 364);
            if (run.traced(leadsTo, 20s))
                return true;
        }
        return false;
    }

    // A press, a pull out of the list, a move to the target held there and the release.
    void dragGame(const sWindowBox& box, int fromX, int fromY, int toX, int toY)
    {
        auto at = [&](int x, int y) { return std::vector<std::string>{"mousemove", std::to_string(box.x + x * box.width / 960), std::to_string(box.y + y * box.height / 640)}; };
        xdotool(at(fromX, fromY));
        std::this_thread::sleep_for(200ms);
        xdotool({"mousedown", "1"});
        std::this_thread::sleep_for(300ms);
        for (int step = 1; step <= 4; ++step)
        {
            xdotool(at(fromX, fromY - 8 * step));
            std::this_thread::sleep_for(100ms);
        }
        for (int step = 1; step <= 5; ++step)
        {
            xdotool(at(fromX + (toX - fromX) * step / 5, fromY - 32 + (toY - fromY + 32) * step / 5));
            std::this_thread::sleep_for(100ms);
        }
        std::this_thread::sleep_for(300ms);
        xdotool({"mouseup", "1"});
        std::this_thread::sleep_for(500ms);
    }
}

TEST(CollectionsProgramOnX, TwoCollectedHeroesGoIntoTheDeckAndTheNextBattlesHeroSlots)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test command starts Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);

    // The first launch makes the profile "Bob", plays into the first mission and is ended.
    sRun first;
    ASSERT_NO_FATAL_FAILURE(start(first, "first", home));
    ASSERT_TRUE(first.traced("cMainMenu: the first-profile form is open")) << first.text();
    xdotool({"type", "--delay", "100", "Bob"});
    std::this_thread::sleep_for(300ms);
    clickGame(first.box, 480, 150 + 250 + 28);
    ASSERT_TRUE(first.traced("cMainMenu: the first-profile form closed")) << first.text();
    // The first launch's Play goes straight into the first mission; the next one leads to the
    // selection screen.
    ASSERT_TRUE(play(first, " --- Precaching resources for mode: 3")) << first.text();
    stop(first);
    const std::string folder = home + "/quillmarch/profiles/";
    const std::string profiles = readUserFile(folder + "profiles.xml");
    std::smatch id;
    ASSERT_TRUE(std::regex_search(profiles, id, std::regex("Name=\"Bob\"[^>]*ID=\"([0-9]+)\"|ID=\"([0-9]+)\"[^>]*Name=\"Bob\""))) << profiles;
    const std::string number = id[1].matched ? id[1].str() : id[2].str();
    const std::string properties = folder + std::string(8 - std::min<size_t>(8, number.size()), '0') + number + ".xml";
    ASSERT_NO_FATAL_FAILURE(giveTwoCollectedHeroes(properties));

    // Play leads to the selection screen; its shop button (760,576, 180 x 56) opens the shop,
    // whose collections tab lies at (450,80, 120 x 44).
    sRun run;
    ASSERT_NO_FATAL_FAILURE(start(run, "second", home));
    ASSERT_TRUE(play(run, " --- Precaching resources for mode: 2")) << run.text();
    ASSERT_TRUE(run.traced("world selector: world index 1,")) << run.text();
    std::this_thread::sleep_for(1s);
    clickGame(run.box, 760 + 90, 576 + 28);
    ASSERT_TRUE(run.traced(" --- Precaching resources for mode: 4")) << run.text();
    std::this_thread::sleep_for(2s);
    clickGame(run.box, 450 + 60, 80 + 22);
    std::this_thread::sleep_for(1s);

    // The collection's first hero into the deck's free slot; the next slot bought for 30 stars;
    // the other hero selected (its invite view closed) and moved.
    dragGame(run.box, 108, 198, 108, 338);
    clickGame(run.box, 218, 338);
    std::this_thread::sleep_for(1s);
    clickGame(run.box, 108, 198);
    // A hero without a commander opens the invite view over the page: its close button.
    std::this_thread::sleep_for(1s);
    clickGame(run.box, 160 + 500 + 60, 80 + 12 + 22);
    std::this_thread::sleep_for(1s);
    clickGame(run.box, 420 + 90, 310 + 28);
    std::this_thread::sleep_for(1s);
    // Close: back to the selection screen (the shop saves the profile as it goes).
    clickGame(run.box, 40 + 60, 570 + 22);
    ASSERT_TRUE(run.traced(" --- The shop is closed, back to mode: 2")) << run.text();
    std::this_thread::sleep_for(1s);

    // The first world, its first mission, the goals view's accept: the battle's hero slots.
    std::smatch size;
    const std::string traceText = run.text();
    ASSERT_TRUE(std::regex_search(traceText, size, std::regex("Screen size ([0-9]+) x ([0-9]+)"))) << traceText;
    const int width = std::stoi(size[1].str()), height = std::stoi(size[2].str());
    clickScreen(run.box, width, height, (width - 600) / 2, height / 2, 1s);
    ASSERT_TRUE(run.traced("mission selector: world index 0, mission 2,")) << run.text();
    std::this_thread::sleep_for(500ms);
    clickScreen(run.box, width, height, 255, 200, 1s);
    ASSERT_TRUE(run.traced("goals view: \"")) << run.text();
    std::this_thread::sleep_for(500ms);
    clickScreen(run.box, width, height, width / 2 + 150, height / 2 + 224, 1s);
    ASSERT_TRUE(run.traced("selection: start world index 0, mission 0")) << run.text();
    ASSERT_TRUE(run.traced("cMissionScreen: world index 0, mission 0 started")) << run.text();
    EXPECT_NE(run.text().find("cMissionScreen: 2 hero slots, 2 with a hero"), std::string::npos) << run.text();
    stop(run);
}
