// The tournament widgets from the fixture templates on a real X display, matching the reviewed
// golden image: a standings list of five rows (medals for places 1 to 3, then "4" and "5", the
// player's row highlighted, one row with a picture from the loopback server), a rewards line of
// stars, coins and a rank rise above a table of four supplies, a commander avatar at level 3 and
// the tracking person with its bar half filled.
//
// To make the golden image again (after a deliberate change), run the program on an X display
// with the environment CTest gives it (`ctest -R game_tournament_widgets_xvfb_tests -V` shows
// it; CTest itself clears QUILLMARCH_WRITE_GOLDEN) plus QUILLMARCH_WRITE_GOLDEN=1, then look at
// tests/game/tournament/golden/widgets.png before committing it.
#include "goldenscene.h"

#include "../../../../engine/net/nettest.h"
#include "webtest.h"

#include "common/xmldocuments.h"
#include "controls/commanderavatar.h"
#include "events/tournamenteventinfo.h"
#include "gfx/gfxsprite.h"
#include "gfx/gfxwebsprite.h"
#include "platform/netpresence.h"
#include "tournament/friendrow.h"
#include "tournament/rewardsline.h"
#include "tournament/rewardstable.h"
#include "tournament/tournamenteventmanager.h"
#include "tournament/trackingperson.h"

#include <memory>
#include <vector>

namespace
{
    using namespace gfxtest;

    constexpr int kWidth = 960, kHeight = 640;
    constexpr uint32_t kBackground = 0x203040;
    const std::string kGolden = "game/tournament/golden/widgets.png";

    class TournamentWidgetsScreenshot : public goldentest::GoldenSceneTest
    {
    protected:
        void writeArt()
        {
            for (const char* name : {"textures.xml", "atlases.xml", "gui/tournament_widgets.png", "gui/tournament_widgets.xml", "tournament/medals.png",
                                     "tournament/medals.xml", "gui/icons.png", "gui/icons.xml", "fonts/reward_24.fnt", "fonts/reward_24.png"})
                writeData(name, qmtest::readFile(qmtest::builtDataPath(name)));
        }
    };

    TEST_F(TournamentWidgetsScreenshot, MatchesTheGoldenImage)
    {
        nettest::cTestServer server;
        ASSERT_TRUE(server.ok()) << "the loopback server did not start";
        startGoldenScene(kWidth, kHeight, [this] { writeArt(); });
        m_settings->setInt(platform::kNetworkSection, platform::kForceOnlineKey, 1);
        Engine::cImageLoader loader(std::make_unique<webtest::cCountingTransport>());
        auto layout = parseNode(qmtest::readFile(qmtest::sourcePath("game/tournament/fixtures/tournament_widgets.xml")));

        // The standings: five rows, the fourth the player's, the second with a web picture.
        const char* const names[] = {"Ann", "Bea", "Cid", "You", "Dot"};
        const int scores[] = {1900, 1500, 1200, 900, 400};
        std::vector<std::unique_ptr<cFriend>> rows;
        for (int i = 0; i < 5; ++i)
        {
            const std::string picture = i == 1 ? server.url("/image.png") : "";
            rows.push_back(std::make_unique<cFriend>(i + 1, findXmlChild(layout.get(), "friend"), i + 10, 5, scores[i],
                                                     sUserData(sUserData::kNetworkUser, "1_" + std::to_string(i), names[i], "", picture, "", ""),
                                                     scores[i], i == 3));
            rows.back()->setPlace(i + 1);
            rows.back()->setOffset(Engine::cVector2(30, 40));
            rows.back()->setPosition(Engine::cVector2(0, static_cast<float>(i * 72)));
        }
        ASSERT_TRUE(webtest::runUntil(loader, [&] { return !rows[1]->getAvatar()->isLoading(); }));

        cRewardsLine line(1, findXmlChild(layout.get(), "rewards_line"));
        line.clearRewards();
        line.setReward(cRewardsLine::kStars, 25, false);
        line.setReward(cRewardsLine::kCoins, 300, false);
        line.setReward(cRewardsLine::kRankRise, 1, true);
        line.arrange();
        cRewardsTable table(2, findXmlChild(layout.get(), "rewards_table"));
        table.clearRewards();
        for (int supply = 0; supply < 4; ++supply)
            table.setReward(cRewardsLine::kFirstSupply + supply, supply + 1, false);
        table.arrange();

        cCommanderAvatar commander;
        commander.load(findXmlChild(layout.get(), "commander_avatar"));
        commander.setLevel(2);

        cTournamentEventManager manager;
        manager.m_player.id = 99;
        for (const auto& [id, score] : {std::pair{1, 400}, {2, 200}, {99, 100}})
        {
            sTournamentParticipant entry;
            entry.id = id;
            entry.score = score;
            manager.m_users[id] = entry;
        }
        cTrackingPerson tracking(findXmlChild(layout.get(), "hud"), "tracking_person");
        tracking.start();
        tracking.setScore(100);

        // The corner keeps the scene's background, by which the screenshot is known.
        auto marker = plainSprite(4, 4, 0xFF000000u | kBackground);
        sWindowRect client;
        ASSERT_TRUE(m_window->getClientRect(client));
        windowtest::sPicture screenshot;
        goldentest::showScene(
            [&] {
                drawFrame(kBackground, [&] {
                    for (const auto& row : rows)
                        row->draw();
                    line.draw();
                    table.draw();
                    commander.draw();
                    tracking.draw();
                    marker->renderAt(0, 0);
                });
            },
            client, kBackground, screenshot);
        if (HasFatalFailure())
            return;
        goldentest::expectGolden(screenshot, client, kWidth, kHeight, kGolden);
    }
}
