// The game program on the X display with the services address of the loopback services server:
// the social layer starts with the desktop social network. In the shop's collections the invite
// view's login lists the twelve made-up friends who do not play, the five who play get
// commanders, and inviting two friends stores both in "invited_friends".
#include "socialprogramkit.h"

#include <regex>
#include <string>

using namespace socialprogram;
using namespace std::chrono_literals;

TEST(SocialProgramOnX, TheInviteViewsLoginListsFriendsCommandersArriveAndInvitationsAreKept)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    nettest::cTestServer server("servers/services_server.py");
    ASSERT_TRUE(server.ok());
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);
    configureServices(home, "https://127.0.0.1:" + std::to_string(server.ports().https) + "/services.xml");

    std::string properties;
    ASSERT_NO_FATAL_FAILURE(makeFirstProfile(home, properties));
    ASSERT_NO_FATAL_FAILURE(giveCollectedHero(properties));

    // Selection, shop, collections tab; the hero opens the invite view (at 160,80 of the game).
    sRun run;
    ASSERT_NO_FATAL_FAILURE(start(run, "second", home));
    ASSERT_TRUE(play(run, " --- Precaching resources for mode: 2")) << run.text();
    ASSERT_TRUE(run.traced("world selector: world index 1,")) << run.text();
    ASSERT_TRUE(run.traced(inputGoesTo(2))) << run.text();
    clickGame(run.box, 760 + 90, 576 + 28);
    ASSERT_TRUE(run.traced(" --- Precaching resources for mode: 4")) << run.text();
    ASSERT_TRUE(run.traced(appeared("cShopExtendedView"))) << run.text();
    // The tab shows its commanders list anew.
    const size_t lists = run.count("commanders list: ");
    clickGame(run.box, 450 + 60, 80 + 22);
    ASSERT_TRUE(run.tracedTimes("commanders list: ", lists + 1)) << run.text();
    clickGame(run.box, 108, 198);
    ASSERT_TRUE(run.traced(appeared("cInviteView"))) << run.text();

    // Login: the twelve who do not play are listed; the five who play come with the refresh.
    clickGame(run.box, 160 + 360 + 60, 80 + 406 + 22);
    ASSERT_TRUE(run.traced("invite view: 12 friends listed")) << run.text();
    ASSERT_TRUE(run.traced("social: 5 friends in the game")) << run.text();

    // Everyone off with "select all", the first two on, then invite. The boxes trace nothing:
    // each click waits until its box shows the change (the tick covers about two thirds of the
    // box's middle).
    const int boxX = 160 + 360 + 20;
    const std::string shot = qmtest::caseDir() + "/boxes.ppm";
    for (const int boxY : {80 + 330 + 20, 80 + 60 + 2 + 20, 80 + 60 + 46 + 2 + 20})
        ASSERT_TRUE(clickGameAndSee(run.box, boxX, boxY, boxX - 12, boxY - 12, boxX + 12, boxY + 12, 24 * 24 / 4, shot)) << boxY;
    clickGame(run.box, 160 + 440 + 90, 80 + 400 + 28);
    ASSERT_TRUE(run.traced("social: invitations sent to 2 friends")) << run.text();
    // The invitations are stored with the profile.
    EXPECT_TRUE(waitUntil([&] { return readUserFile(properties).find("<p n=\"invited_friends\" v=\"3 4 \"") != std::string::npos; }, 30s))
        << readUserFile(properties);
    stop(run);

    const std::string text = readUserFile(properties);
    std::smatch invited;
    ASSERT_TRUE(std::regex_search(text, invited, std::regex("<p n=\"invited_friends\" v=\"([^\"]*)\""))) << text;
    EXPECT_EQ(invited[1].str(), "3 4 ");
    // Each friend who plays owns a commander of the profile.
    for (const char* fuid : {"1_2;", "1_6;", "1_10;", "1_14;", "1_18;"})
        EXPECT_NE(text.find(fuid), std::string::npos) << fuid;
}
