// The game program on the X display with the services address of the loopback services server and
// a running daily tournament (the player, two made-up friends and a bot): Play, the tournament
// button, the login dialog's social-network button; the selector lists four rows (the player's
// marked, the bot as "Guest 9005"), the rank, a time left counting down and the reward line, and
// play starts the tournament battle on world 300. The program runs from a copy whose world 300 has
// a first mission with a base of two lives and two short waves of fast motorcycles: the base
// falls in the second wave (score 100), the over dialog shows that score and the ranking led by
// the player, the server has the score, and the over dialog's close button returns to the
// selector with the player's new score on top.
#include "../../../social/xvfb/socialprogramkit.h"
#include "services/servicestest.h"

#include "net/httptransport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

using namespace socialprogram;
using namespace std::chrono_literals;

namespace
{
    namespace fs = std::filesystem;

    // World 300's first mission ends quickly: two lives, and two waves of motorcycles (three times
    // their speed), one at once, then two a second apart; the base falls in the second wave while
    // its second motorcycle is still on the road.
    void makeShortTournament(const fs::path& data)
    {
        const fs::path world = data / "game/world_300.xml";
        std::string text = readText(world);
        const size_t mission = text.find("<mission ");
        const size_t lives = text.find("lives=\"20\"", mission);
        const size_t waves = text.find("<waves>", mission);
        const size_t end = text.find("</waves>", waves);
        ASSERT_TRUE(mission != std::string::npos && lives != std::string::npos && waves != std::string::npos && end != std::string::npos);
        text.replace(waves, end - waves,
                     "<waves><wave><enemies><entry enemy_id=\"motorcycle\" path_id=\"0\" count=\"1\" delta_time=\"1\" start_time=\"0\"/>"
                     "</enemies></wave><wave><enemies><entry enemy_id=\"motorcycle\" path_id=\"0\" count=\"2\" delta_time=\"1\" "
                     "start_time=\"0\"/></enemies></wave>");
        text.replace(lives, 10, "lives=\"2\"");
        std::ofstream(world) << text;
        ASSERT_TRUE(replaceIn(data / "game/units.xml", "internal_id=\"1\" kind=\"3\" health=\"80\" money=\"7\" speed=\"110\"",
                              "internal_id=\"1\" kind=\"3\" health=\"80\" money=\"7\" speed=\"330\""));
    }

    // The times a trace line matching the pattern appeared, with its first group each time.
    std::vector<std::string> matches(const std::string& text, const std::string& pattern)
    {
        std::vector<std::string> found;
        const std::regex expression(pattern);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it)
            found.push_back((*it)[1].str());
        return found;
    }
}

TEST(TournamentProgramOnX, TheSelectorShowsTheRunningTournamentAndPlayStartsItsMission)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string folder = qmtest::caseDir() + "/game";
    const std::string program = copyProgram(folder);
    ASSERT_NO_FATAL_FAILURE(makeShortTournament(fs::path(folder) / "data"));
    ASSERT_EQ(setenv("QM_GAME_PROGRAM", program.c_str(), 1), 0);
    nettest::cTestServer server("servers/services_server.py");
    ASSERT_TRUE(server.ok());
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);
    configureServices(home, "https://127.0.0.1:" + std::to_string(server.ports().https) + "/services.xml");
    // The program registers as the server's first user (1); two friends of the desktop social
    // network and a bot take part with it.
    for (const char* person : {R"({"user_id":1,"score":50,"social":"1"})", R"({"user_id":901,"score":80,"social":"2"})",
                               R"({"user_id":902,"score":30,"social":"6"})", R"({"user_id":-5,"score":60})"})
        ASSERT_NO_FATAL_FAILURE(control(server, std::string(R"({"party_participant":)") + person + "}"));

    // A first run makes the profile and plays into the first mission, as a new player does.
    std::string properties;
    ASSERT_NO_FATAL_FAILURE(makeFirstProfile(home, properties));

    sRun run;
    ASSERT_NO_FATAL_FAILURE(start(run, "run", home));
    ASSERT_TRUE(play(run, " --- Precaching resources for mode: 2")) << run.text();
    ASSERT_TRUE(run.traced("world selector: world index")) << run.text();
    ASSERT_TRUE(run.traced(inputGoesTo(2))) << run.text();

    // The tournament button; nobody is logged in yet, so the login dialog asks.
    ASSERT_TRUE(clickScreenUntil(run, 960, 640, 680, 604, "selection: tournament selector opened")) << run.text();
    ASSERT_TRUE(run.traced(appeared("cLoginDialog"))) << run.text();
    clickGame(run.box, 240 + 40 + 90, 160 + 236 + 28);

    // The standings: four rows, the player's marked, the bot by its guest name, and a reward.
    const std::string rows = "tournament selector: 4 rows: ";
    ASSERT_TRUE(run.traced(rows, 90s)) << run.text();
    const std::vector<std::string> listed = matches(run.text(), "tournament selector: 4 rows: ([^\n]*)");
    ASSERT_FALSE(listed.empty());
    const std::string& last = listed.back();
    EXPECT_NE(last.find("Ada Whitlow, Guest 9005, Sam Fairweather (player), Edda Pranke"), std::string::npos) << last;
    EXPECT_NE(last.find("place index 2"), std::string::npos) << last;
    EXPECT_EQ(last.find("reward stars 0"), std::string::npos) << last;

    // The time left counts down: a later line shows less.
    std::vector<std::string> times;
    EXPECT_TRUE(waitUntil([&] {
        times = matches(run.text(), "tournament selector: time left ([0-9:]+)");
        return times.size() >= 2 && times.back() < times.front();
    }, 30s)) << run.text();
    ASSERT_GE(times.size(), 2u) << run.text();
    EXPECT_LT(times.back(), times.front());

    // Play: the server's mission 3 of three is the first; the battle runs on world 300 as a
    // tournament battle with its tracking person.
    ASSERT_TRUE(clickScreenUntil(run, 960, 640, 770, 540, "tournament selector: play world 300")) << run.text();
    ASSERT_TRUE(run.traced(" --- Precaching resources for mode: 3")) << run.text();
    ASSERT_TRUE(run.traced("cMissionScreen: tournament battle on world number 300, mission 0")) << run.text();

    // Sped up (which also ends the mission's starting pause): no towers stop the motorcycles,
    // and the base falls in the second wave.
    ASSERT_TRUE(pressKeyUntil(run, "2", "cMissionScreen: speed-up on")) << run.text();
    ASSERT_TRUE(run.traced("cMissionScreen: tournament battle over after 1 waves, score 100", 60s)) << run.text();
    // The over dialog: the score and the ranking, the player first with it.
    ASSERT_TRUE(run.traced("cTournamentOver: score 100, ranking ")) << run.text();
    const std::vector<std::string> ranking = matches(run.text(), "cTournamentOver: score 100, ranking ([^\n]*)");
    ASSERT_FALSE(ranking.empty());
    EXPECT_EQ(ranking.back(), "1 Sam Fairweather 100 (player), 2 Ada Whitlow 80, 3 Guest 9005 60, 4 Edda Pranke 30");

    // The server has the score.
    const auto scoreOnServer = [&server] {
        const auto log = servicestest::fetchServerLog(server.url("/log"));
        return std::any_of(log.begin(), log.end(), [](const servicestest::sLogged& entry) {
            return entry.path.size() >= 13 && entry.path.compare(entry.path.size() - 13, 13, "/update_score") == 0 &&
                   entry.value("score") == "100";
        });
    };
    EXPECT_TRUE(waitUntil(scoreOnServer, 30s));

    // The over dialog's close button (its corner 140,80; the button 180 x 50 at 250,404) returns to
    // the selector, which lists the player first with the new score.
    const size_t selectorRows = run.count("tournament selector: 4 rows: ");
    const std::string selection = " --- Precaching resources for mode: 2";
    const size_t selections = run.count(selection);
    ASSERT_TRUE(run.traced(appeared("cTournamentOver"))) << run.text();
    clickScreen(run.box, 960, 640, 140 + 250 + 90, 80 + 404 + 25);
    ASSERT_TRUE(run.tracedTimes(selection, selections + 1)) << run.text();
    ASSERT_TRUE(run.tracedTimes("tournament selector: 4 rows: ", selectorRows + 1)) << run.text();
    ASSERT_TRUE(run.traced("player score 100", 30s)) << run.text();
    const std::vector<std::string> after = matches(run.text(), "tournament selector: 4 rows: ([^\n]*player score 100[^\n]*)");
    ASSERT_FALSE(after.empty()) << run.text();
    EXPECT_NE(after.back().find("Sam Fairweather (player), Ada Whitlow, Guest 9005, Edda Pranke"), std::string::npos) << after.back();
    EXPECT_NE(after.back().find("place index 0"), std::string::npos) << after.back();
    stop(run);
}
