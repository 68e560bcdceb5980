// The tracking person over a tournament manager the test fills: the participant above the
// player, the bar's share of the rival's score, passing participants, the top of the standings,
// a rival without points, the same score twice, and no standings or no layout at all.
#include "widgetskit.h"

#include "gfx/gfxfont.h"
#include "gfx/gfxwebsprite.h"
#include "tournament/tournamenteventmanager.h"
#include "tournament/trackingperson.h"

#include <memory>

namespace
{
    using namespace tournamentwidgetstest;

    constexpr int kPlayer = 99;

    std::string pictureOf(int id) { return "http://127.0.0.1:9/avatar_" + std::to_string(id) + ".png"; }

    class TrackingPersonTest : public WidgetsTest
    {
    protected:
        void SetUp() override
        {
            WidgetsTest::SetUp();
            startWidgets();
            m_manager = std::make_unique<cTournamentEventManager>();
            m_manager->m_player.id = kPlayer;
        }

        void TearDown() override
        {
            m_manager.reset();
            WidgetsTest::TearDown();
        }

        void add(int id, int score)
        {
            sTournamentParticipant entry;
            entry.id = id;
            entry.score = score;
            entry.user.avatar = pictureOf(id);
            m_manager->m_users[id] = entry;
        }

        std::unique_ptr<cTrackingPerson> person() { return std::make_unique<cTrackingPerson>(element("hud"), "tracking_person"); }

        // The overlay's width over the full bar's.
        static float share(cTrackingPerson& tracking)
        {
            Engine::cRect rect;
            tracking.getBarOverlay()->getRect(rect);
            return rect.right / tracking.getBarRect().right;
        }

        std::unique_ptr<cTournamentEventManager> m_manager;
    };

    TEST_F(TrackingPersonTest, TheBarShowsTheScoreAsAShareOfTheRivalsAndPassingMovesUp)
    {
        for (const auto& [id, score] : {std::pair{1, 900}, {2, 500}, {3, 300}, {4, 200}, {kPlayer, 100}})
            add(id, score);
        std::unique_ptr<cTrackingPerson> tracking = person();
        ASSERT_NE(tracking->getBarOverlay(), nullptr);
        ASSERT_GT(tracking->getBarRect().right, 0.0f);
        tracking->start();
        EXPECT_EQ(tracking->getRivalIndex(), 3) << "the participant just above the player";
        EXPECT_EQ(tracking->getRivalScore(), 200);
        EXPECT_EQ(tracking->getAvatarUrl(), pictureOf(4));
        EXPECT_EQ(share(*tracking), 0.0f);
        EXPECT_EQ(tracking->getScoreFont()->getText(), L"0");

        tracking->setScore(50);
        EXPECT_FLOAT_EQ(share(*tracking), 0.25f);
        EXPECT_EQ(tracking->getScoreFont()->getText(), L"50");

        // The bar fills from its left end: a quarter of it drawn over the back (points read
        // inside the offscreen window's 800 pixels).
        clearFrame();
        tracking->draw();
        const float left = 620 + 64;
        const uint32_t filled = at(left + 20, 472);
        const uint32_t empty = at(left + 100, 472);
        EXPECT_GT((filled >> 8) & 0xFF, 0x70u) << std::hex << filled;
        EXPECT_LT((empty >> 8) & 0xFF, 0x60u) << std::hex << empty;

        // The same score again changes nothing, even with another rival score.
        tracking->setRivalScore(100);
        tracking->setScore(50);
        EXPECT_FLOAT_EQ(share(*tracking), 0.25f);
        tracking->setRivalScore(200);

        // One score passes two participants.
        tracking->setScore(350);
        EXPECT_EQ(tracking->getRivalIndex(), 1);
        EXPECT_EQ(tracking->getRivalScore(), 500);
        EXPECT_EQ(tracking->getAvatarUrl(), pictureOf(2));
        EXPECT_FLOAT_EQ(share(*tracking), 0.7f);

        // At the top the player's own picture shows and the last rival's score stays the goal.
        tracking->setScore(950);
        EXPECT_EQ(tracking->getRivalIndex(), -1);
        EXPECT_EQ(tracking->getRivalScore(), 500);
        EXPECT_EQ(tracking->getAvatarUrl(), pictureOf(kPlayer));
        EXPECT_FLOAT_EQ(share(*tracking), 1.0f);
    }

    TEST_F(TrackingPersonTest, ReachingTheFirstEntryShowsThePlayersOwnPicture)
    {
        for (const auto& [id, score] : {std::pair{1, 900}, {2, 500}, {kPlayer, 100}})
            add(id, score);
        std::unique_ptr<cTrackingPerson> tracking = person();
        tracking->start();
        ASSERT_EQ(tracking->getRivalIndex(), 1);
        tracking->setScore(600);
        EXPECT_EQ(tracking->getRivalIndex(), 0);
        EXPECT_EQ(tracking->getRivalScore(), 500) << "kept";
        EXPECT_EQ(tracking->getAvatarUrl(), pictureOf(kPlayer));
        EXPECT_FLOAT_EQ(share(*tracking), 1.0f);
    }

    TEST_F(TrackingPersonTest, ARivalWithoutPointsFillsTheBar)
    {
        // The player is not among the standings: the last entry is the one to chase.
        add(1, 0);
        std::unique_ptr<cTrackingPerson> tracking = person();
        tracking->start();
        EXPECT_EQ(tracking->getRivalIndex(), 0);
        EXPECT_EQ(tracking->getRivalScore(), 0);
        tracking->setScore(10);
        EXPECT_FLOAT_EQ(share(*tracking), 1.0f);
    }

    TEST_F(TrackingPersonTest, WithoutStandingsThereIsNoRivalAndScoresChangeNothing)
    {
        std::unique_ptr<cTrackingPerson> tracking = person();
        tracking->start();
        EXPECT_EQ(tracking->getRivalIndex(), -1);
        EXPECT_EQ(tracking->getRivalScore(), 0);
        EXPECT_TRUE(tracking->getAvatarUrl().empty()) << "no picture asked for";
        EXPECT_EQ(share(*tracking), 0.0f);
        EXPECT_EQ(tracking->getScoreFont()->getText(), L"0");
        tracking->setScore(120);
        EXPECT_EQ(tracking->getScore(), 0);
        EXPECT_EQ(tracking->getScoreFont()->getText(), L"0");
        tracking->draw();

        // A later start that finds standings brings the widget to life.
        add(1, 400);
        tracking->start();
        tracking->setScore(100);
        EXPECT_FLOAT_EQ(share(*tracking), 0.25f);

        // Without any manager it stays empty as well.
        m_manager.reset();
        tracking->start();
        EXPECT_EQ(tracking->getRivalIndex(), -1);
        tracking->setScore(5);
        EXPECT_EQ(tracking->getScore(), 0);
    }

    TEST_F(TrackingPersonTest, TheElementPlacesItsPartsAndALayoutWithoutItGivesNone)
    {
        // The parts are moved by the element's position.
        std::unique_ptr<cTrackingPerson> placed = person();
        EXPECT_POINT(placed->getBarBackground()->getPosition(), Engine::cVector2(680, 460));
        EXPECT_POINT(placed->getAvatar()->getPosition(), Engine::cVector2(620, 444));

        add(1, 400);
        cTrackingPerson tracking(element("hud"), "no_such_element");
        EXPECT_EQ(tracking.getBarOverlay(), nullptr);
        tracking.start();
        tracking.setScore(100);
        tracking.draw();
        cTrackingPerson none(nullptr, "tracking_person");
        none.start();
        none.draw();
    }
}
