// The game program on the X display against the loopback services server, which holds a finished
// daily tournament that the player won at place 1: once the player has logged in to the desktop
// social network, the tournament flow takes the reward and the message centre keeps the win; the
// next start lists it, its button shows the reward dialog with its stars, coins and "+1", and
// taking it adds them to the balances, saves the profile, and the shop shows them. A win whose
// dialog is open when SIGTERM ends the game is paid, once: the next start lists it no more.
#include "../../social/xvfb/socialprogramkit.h"
#include "startfolders.h"

#include "net/httptransport.h"

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

using namespace socialprogram;
using namespace std::chrono_literals;

namespace
{
    // The message centre's button (mainmenu/mainmenu.xml); a row's button (the rows of
    // "messages_list" at 170,96, one every 100, their button at 470,24, 120 x 44) and "close"
    // (message_center/message_center.xml); the reward dialog's share box and take button
    // (game/tournament_notification.xml: the dialog's corner is 180,90), on the 960 x 640 screen.
    constexpr int kButtonX = 852 + 36, kButtonY = 20 + 12 + 28;
    constexpr int kRowButtonX = 170 + 470 + 60, kRowButtonY = 95 + 24 + 22;
    constexpr int kCloseX = 390 + 90, kCloseY = 540 + 28;
    constexpr int kShareBoxX = 180 + 60, kShareBoxY = 90 + 400;
    constexpr int kTakeX = 180 + 486, kTakeY = 90 + 406;
    // The selection screen's shop button, the shop's collections tab, the collected hero and the
    // invite view's login.
    constexpr int kShopX = 760 + 90, kShopY = 576 + 28;

    // The profile's integer property, -1 when it is not there.
    int profileInt(const std::string& path, const std::string& key)
    {
        std::smatch value;
        const std::string text = readUserFile(path);
        if (!std::regex_search(text, value, std::regex("<p n=\"" + key + "\" v=\"(-?[0-9]+)\"")))
            return -1;
        return std::stoi(value[1].str());
    }

    // The message centre's rows in their order (each traced once it is made).
    std::vector<std::string> listedRows(const std::string& trace)
    {
        std::vector<std::string> rows;
        const std::regex row("cMessageCenter: a row for '([^']*)'");
        for (auto it = std::sregex_iterator(trace.begin(), trace.end(), row); it != std::sregex_iterator(); ++it)
            if (std::find(rows.begin(), rows.end(), (*it)[1].str()) == rows.end())
                rows.push_back((*it)[1].str());
        return rows;
    }

    // From the main menu: the message centre, then the button of the win's row.
    void openWinFromTheMessageCentre(sRun& run)
    {
        ASSERT_TRUE(run.traced(inputGoesTo(1))) << run.text();
        clickGame(run.box, kButtonX, kButtonY);
        ASSERT_TRUE(run.traced("cMessageCenter: a row for 'nt_tournament_win'")) << run.text();
        ASSERT_TRUE(run.traced(appeared("cMessageCenter"))) << run.text();
        const std::vector<std::string> rows = listedRows(run.text());
        const auto win = std::find(rows.begin(), rows.end(), "nt_tournament_win");
        ASSERT_NE(win, rows.end());
        clickGame(run.box, kRowButtonX, kRowButtonY + 100 * static_cast<int>(win - rows.begin()));
    }
}

TEST(TournamentWinProgramOnX, AWonTournamentIsPaidFromTheMessageCentreAndTheShopShowsIt)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    nettest::cTestServer server("servers/services_server.py");
    ASSERT_TRUE(server.ok());
    // The program is the server's first user (id 1): it leads the running tournament and won
    // yesterday's daily one at place 1 of rank 15, whose reward waits for it.
    ASSERT_NO_FATAL_FAILURE(control(server, R"({"clear": true})"));
    ASSERT_NO_FATAL_FAILURE(control(server, R"({"party_participant": {"user_id": 1, "score": 50, "social": "1"}})"));
    ASSERT_NO_FATAL_FAILURE(control(server, R"({"party_participant": {"user_id": 901, "score": 30, "social": "2"}})"));
    ASSERT_NO_FATAL_FAILURE(control(server, R"({"party_finished": "yesterday", "type": "daily", "rank": 15, "participants": [)"
                                            R"({"user_id": 1, "score": 90, "social": "1"}, {"user_id": 901, "score": 40, "social": "2"}]})"));
    ASSERT_NO_FATAL_FAILURE(control(server, R"({"party_reward": "yesterday", "user_id": 1})"));
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);
    configureServices(home, "https://127.0.0.1:" + std::to_string(server.ports().https) + "/services.xml");

    // A new profile; its welcome message taken (the bonus action's row, which a new profile starts,
    // stays), so the centre holds only that and what comes later.
    sRun first;
    ASSERT_NO_FATAL_FAILURE(startWithFirstProfile(first, "first", home, "Bob"));
    ASSERT_TRUE(first.traced("cMessageCenterButton: 1 unread of 1")) << first.text();
    clickGame(first.box, kButtonX, kButtonY);
    ASSERT_TRUE(first.traced("cMessageCenter: a row for 'welcome_message'")) << first.text();
    ASSERT_TRUE(first.traced(appeared("cMessageCenter"))) << first.text();
    clickGame(first.box, kRowButtonX, kRowButtonY);
    ASSERT_TRUE(first.traced("cMessageCenter: the row of event")) << first.text();
    const size_t menuInputs = first.count(inputGoesTo(1));
    clickGame(first.box, kCloseX, kCloseY);
    ASSERT_TRUE(first.tracedTimes(inputGoesTo(1), menuInputs + 1)) << first.text();
    // A new profile's first play starts the first mission; later ones open the selection screen
    // (once the battle's first checkpoint, which a Play would resume, is gone).
    ASSERT_TRUE(play(first, " --- Precaching resources for mode: 3")) << first.text();
    ASSERT_TRUE(first.traced("Mission save written")) << first.text();
    stop(first);
    ASSERT_EQ(removeMissionSaves(home), 1);
    const std::string properties = profileProperties(home);
    ASSERT_FALSE(properties.empty());
    ASSERT_NO_FATAL_FAILURE(giveCollectedHero(properties));

    // The login through the shop's invite view; the flow then takes the finished tournament's
    // reward and posts the win.
    sRun second;
    ASSERT_NO_FATAL_FAILURE(start(second, "second", home));
    ASSERT_TRUE(play(second, " --- Precaching resources for mode: 2")) << second.text();
    ASSERT_TRUE(second.traced("world selector: world index 1,")) << second.text();
    ASSERT_TRUE(second.traced(inputGoesTo(2))) << second.text();
    clickGame(second.box, kShopX, kShopY);
    ASSERT_TRUE(second.traced(" --- Precaching resources for mode: 4")) << second.text();
    ASSERT_TRUE(second.traced(appeared("cShopExtendedView"))) << second.text();
    // The collections tab, then a hero's slot, which opens the invite view.
    clickGame(second.box, 450 + 60, 80 + 22);
    clickGame(second.box, 108, 198);
    ASSERT_TRUE(second.traced(appeared("cInviteView"))) << second.text();
    clickGame(second.box, 160 + 360 + 60, 80 + 406 + 22);
    ASSERT_TRUE(second.traced("social: 5 friends in the game")) << second.text();
    ASSERT_TRUE(second.traced("cMessageCenter: a row for 'nt_tournament_win'")) << second.text();
    // The events store writes the posted win with its next step.
    EXPECT_TRUE(waitUntil([&] {
        for (const auto& entry : std::filesystem::directory_iterator(home + "/quillmarch/profiles/"))
            if (entry.path().filename().string().find("_event_storage.xml") != std::string::npos &&
                readUserFile(entry.path().string()).find("action=\"nt_tournament_win\"") != std::string::npos)
                return true;
        return false;
    }, 30s)) << "the stored win";
    stop(second);

    // The next start: the centre lists the win; its button opens the reward dialog.
    sRun third;
    ASSERT_NO_FATAL_FAILURE(start(third, "third", home));
    ASSERT_NO_FATAL_FAILURE(openWinFromTheMessageCentre(third));
    ASSERT_TRUE(third.traced("cTournamentWin: ")) << third.text();
    std::smatch shown;
    const std::string text = third.text();
    ASSERT_TRUE(std::regex_search(text, shown, std::regex("cTournamentWin: ([0-9]+) stars, ([0-9]+) coins, rank \\+1, "
                                                          "sharing adds [0-9]+; the player has ([0-9]+) stars and ([0-9]+) coins")))
        << text;
    const int stars = std::stoi(shown[1].str());
    const int coins = std::stoi(shown[2].str());
    EXPECT_GT(stars, 0);
    EXPECT_GT(coins, 0);
    const int starsAfter = std::stoi(shown[3].str()) + stars;
    const int coinsAfter = std::stoi(shown[4].str()) + coins;

    // Paid and saved as the dialog opens; unticked, nothing is posted (no browser) on taking.
    const size_t menuInputsBeforeTaking = third.count(inputGoesTo(1));
    ASSERT_TRUE(third.traced(appeared("cTournamentWin"))) << third.text();
    ASSERT_TRUE(third.traced("cTournamentWin: the reward is paid, " + std::to_string(starsAfter) + " stars and " +
                             std::to_string(coinsAfter) + " coins now"))
        << third.text();
    EXPECT_EQ(profileInt(properties, "stars"), starsAfter);
    EXPECT_EQ(profileInt(properties, "coins"), coinsAfter);
    clickGame(third.box, kShareBoxX, kShareBoxY);
    ASSERT_TRUE(third.traced("cTournamentWin: the share box is unticked, sharing adds 0")) << third.text();
    clickGame(third.box, kTakeX, kTakeY);
    ASSERT_TRUE(third.traced("cTournamentWin: closed, " + std::to_string(starsAfter) + " stars and " + std::to_string(coinsAfter) +
                             " coins now (shared: 0)"))
        << third.text();
    EXPECT_EQ(profileInt(properties, "stars"), starsAfter);
    EXPECT_EQ(profileInt(properties, "coins"), coinsAfter);

    // The shop shows the new balances.
    ASSERT_TRUE(third.tracedTimes(inputGoesTo(1), menuInputsBeforeTaking + 1)) << third.text();
    ASSERT_TRUE(play(third, " --- Precaching resources for mode: 2")) << third.text();
    ASSERT_TRUE(third.traced(inputGoesTo(2))) << third.text();
    clickGame(third.box, kShopX, kShopY);
    ASSERT_TRUE(third.traced("cShopExtendedView: shown with " + std::to_string(starsAfter) + " stars and " + std::to_string(coinsAfter) +
                             " coins"))
        << third.text();
    stop(third);
}

TEST(TournamentWinProgramOnX, SigtermWhileTheRewardDialogIsOpenLeavesTheRewardPaidOnce)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    // The services make the tournament notices; without a login no tournament is exchanged.
    nettest::cTestServer server("servers/services_server.py");
    ASSERT_TRUE(server.ok());
    ASSERT_NO_FATAL_FAILURE(control(server, R"({"clear": true})"));
    // A profile whose message centre holds a won tournament of 25 stars, 300 coins and 2 repairs.
    const std::string home = qmtest::caseDir() + "/home";
    startfolders::prepare(home, false);
    // Played before: the menu opens no first-profile form.
    qmtest::writeFile(startfolders::propertyFile(home), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n<p n=\"coins\" v=\"" +
                                                            std::to_string(startfolders::kCoins) +
                                                            "\" t=\"Int\" />\n<p n=\"is_first_launch\" v=\"0\" t=\"Int\" />\n</props>");
    qmtest::writeFile(startfolders::eventsFile(home),
                      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n<event action=\"nt_tournament_win\" event_type=\"5\" id=\"901\" "
                      "is_done=\"0\" is_old=\"0\" unique_name=\"nt_tournament_win\" place=\"1\" urank=\"15\" rank=\"15\" stars=\"25\" "
                      "coins=\"300\" rank_up=\"1\" supply1=\"2\"/>\n</root>\n");
    configureServices(home, "https://127.0.0.1:" + std::to_string(server.ports().https) + "/services.xml");
    const std::string properties = startfolders::propertyFile(home);

    // Its button opens the reward dialog; SIGTERM while it is open.
    sRun first;
    ASSERT_NO_FATAL_FAILURE(start(first, "first", home));
    ASSERT_NO_FATAL_FAILURE(openWinFromTheMessageCentre(first));
    ASSERT_TRUE(first.traced(appeared("cTournamentWin"))) << first.text();
    std::smatch shown;
    const std::string text = first.text();
    ASSERT_TRUE(std::regex_search(text, shown, std::regex("the player has ([0-9]+) stars and ([0-9]+) coins"))) << text;
    const int starsAfter = std::stoi(shown[1].str()) + 25;
    const int coinsAfter = std::stoi(shown[2].str()) + 300;
    EXPECT_EQ(coinsAfter, startfolders::kCoins + 300);
    ASSERT_NO_FATAL_FAILURE(stop(first));
    EXPECT_EQ(first.text().find("cTournamentWin: closed"), std::string::npos) << "the dialog was still open";

    // Paid and saved, the record taken.
    EXPECT_EQ(profileInt(properties, "stars"), starsAfter);
    EXPECT_EQ(profileInt(properties, "coins"), coinsAfter);
    std::smatch record;
    const std::string events = readUserFile(startfolders::eventsFile(home));
    ASSERT_TRUE(std::regex_search(events, record, std::regex("<event [^>]*unique_name=\"nt_tournament_win\"[^>]*>"))) << events;
    EXPECT_NE(record.str().find("is_done=\"1\""), std::string::npos) << record.str();

    // The next start lists the win no more, and the balances stay.
    sRun second;
    ASSERT_NO_FATAL_FAILURE(start(second, "second", home));
    ASSERT_TRUE(second.traced(inputGoesTo(1))) << second.text();
    clickGame(second.box, kButtonX, kButtonY);
    ASSERT_TRUE(second.traced(appeared("cMessageCenter"))) << second.text();
    const std::vector<std::string> rowsAgain = listedRows(second.text());
    EXPECT_EQ(std::find(rowsAgain.begin(), rowsAgain.end(), "nt_tournament_win"), rowsAgain.end());
    ASSERT_NO_FATAL_FAILURE(stop(second));
    EXPECT_EQ(profileInt(properties, "stars"), starsAfter);
    EXPECT_EQ(profileInt(properties, "coins"), coinsAfter);
}
