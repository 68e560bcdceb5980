// The tournament reward dialog on the default notification layout and damaged variants of it:
// what it shows, the share box, and what taking and closing pay into the real game state and
// profile.
#include "resultdialogskit.h"

#include "common/xmldocuments.h"
#include "controls/suppliescontrol.h"
#include "gui/guitext.h"
#include "tournament/rewarditem.h"
#include "tournament/rewardsline.h"
#include "tournament/tournamentwin.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

#include <climits>
#include <memory>
#include <string>

namespace
{
    using namespace resultdialogstest;

    // The dialog's corner on the 960 x 640 screen (bounding box 600 x 460, centred).
    constexpr int kWinLeft = 180;
    constexpr int kWinTop = 90;
    // The share box and the take button in the dialog's layout.
    constexpr int kBoxX = 60, kBoxY = 400;
    constexpr int kTakeX = 486, kTakeY = 406;

    sTournamentEventData record(int rank, int rankUp, int stars = 25, int coins = 300)
    {
        sTournamentEventData data;
        data.urank = rank;
        data.place = 1;
        data.reward.stars = stars;
        data.reward.coins = coins;
        data.reward.rangUp = rankUp;
        data.reward.supply[0] = 2;
        data.reward.supply[4] = 1;
        return data;
    }

    class TournamentWinTest : public ResultDialogsTest
    {
    protected:
        void SetUp() override
        {
            ResultDialogsTest::SetUp();
            start();
        }

        std::unique_ptr<cTournamentWin> make(const sTournamentEventData& data, const std::string& layout = "")
        {
            const std::string text = layout.empty() ? defaultLayout() : layout;
            m_layout = std::make_unique<Engine::cXML>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
            auto dialog = std::make_unique<cTournamentWin>(m_layout.get(), data);
            dialog->show(true);
            return dialog;
        }
        static std::string defaultLayout() { return qmtest::readFile(qmtest::builtDataPath("game/tournament_notification.xml")); }

        bool clickAt(cTournamentWin& dialog, int x, int y) { return clickOwner(dialog, kWinLeft + x, kWinTop + y); }
        static std::wstring textOf(cDialog& dialog, int id)
        {
            auto* text = dynamic_cast<guiText*>(dialog.findObject(id));
            return text ? text->getText() : L"(none)";
        }
        // The count shown by the item of the first line, empty when the item is hidden.
        static std::wstring item(cDialog& dialog, int line, int type)
        {
            auto* rewards = dynamic_cast<cRewardsLine*>(dialog.findObject(line));
            cRewardItem* entry = rewards ? rewards->getItem(type) : nullptr;
            if (!entry || !entry->isVisible())
                return L"";
            auto* count = dynamic_cast<guiText*>(entry->getChild("count"));
            return count ? count->getText() : L"(no count)";
        }

        std::unique_ptr<Engine::cXML> m_layout;
    };

    TEST_F(TournamentWinTest, ShowsTheRewardRankAndShareBonus)
    {
        auto dialog = make(record(3, 5));
        ASSERT_TRUE(dialog->isLoaded());
        // 10 % of 25 stars is 2.5: 2.
        EXPECT_EQ(dialog->getSocialBonus(), 2);
        EXPECT_EQ(item(*dialog, 1001, cRewardsLine::kStars), L"25");
        EXPECT_EQ(item(*dialog, 1001, cRewardsLine::kCoins), L"300");
        EXPECT_EQ(item(*dialog, 1001, cRewardsLine::kRankRise), L"+5");
        EXPECT_EQ(item(*dialog, 1001, cRewardsLine::kShareBonus), L"2");
        EXPECT_EQ(item(*dialog, 1002, cRewardsLine::kFirstSupply), L"2");
        EXPECT_EQ(item(*dialog, 1002, cRewardsLine::kFirstSupply + 1), L"");
        EXPECT_EQ(item(*dialog, 1002, cRewardsLine::kFirstSupply + 4), L"1");
        // Rank 3 rising by 5 stops at the top rank; 15 without a rise stays.
        EXPECT_EQ(dialog->getNewRank(), 1);
        EXPECT_EQ(textOf(*dialog, 1003), L"Your rank: 1");
        EXPECT_EQ(textOf(*dialog, 1004), L"Marshal");
        auto bottom = make(record(15, 0));
        EXPECT_EQ(bottom->getNewRank(), 15);
        EXPECT_EQ(textOf(*bottom, 1003), L"Your rank: 15");
        EXPECT_EQ(textOf(*bottom, 1004), L"Recruit");
        EXPECT_EQ(item(*bottom, 1001, cRewardsLine::kRankRise), L"");
        ownerFrame(*dialog);
    }

    TEST_F(TournamentWinTest, ClosingWithTheBoxTickedPaysTheBonusOpensSuppliesAndShares)
    {
        ASSERT_FALSE(cSuppliesControl::isSupplyAvailable(4));
        const int stars = m_state->getStars();
        const int coins = m_state->getCoins();
        const int repairs = getSupplyCount(0);
        auto dialog = make(record(3, 1));

        EXPECT_TRUE(clickAt(*dialog, kTakeX, kTakeY));
        EXPECT_FALSE(dialog->isShown());
        EXPECT_EQ(m_state->getStars(), stars + 27);
        EXPECT_EQ(m_state->getCoins(), coins + 300);
        EXPECT_EQ(getSupplyCount(0), repairs + 2);
        // A kind the player never had is opened first, then filled.
        EXPECT_TRUE(cSuppliesControl::isSupplyAvailable(4));
        EXPECT_EQ(getSupplyCount(4), 1);
        ASSERT_EQ(m_browser->opened.size(), 1u);

        // The state was saved: a fresh game state reads the new balances.
        gamestatetest::endGameState(m_state);
        startState();
        EXPECT_EQ(m_state->getStars(), stars + 27);
        EXPECT_EQ(m_state->getCoins(), coins + 300);

        // Once paid, further steps pay nothing again.
        EXPECT_TRUE(ownerFrame(*dialog));
        EXPECT_EQ(m_state->getStars(), stars + 27);
    }

    TEST_F(TournamentWinTest, TakenAsItOpensItsClosingAddsOnlyTheSharingBonus)
    {
        const int stars = m_state->getStars();
        const int coins = m_state->getCoins();
        auto dialog = make(record(3, 1));
        dialog->takeReward();
        dialog->takeReward();
        EXPECT_EQ(m_state->getStars(), stars + 25);
        EXPECT_EQ(m_state->getCoins(), coins + 300);

        EXPECT_TRUE(clickAt(*dialog, kTakeX, kTakeY));
        EXPECT_EQ(m_state->getStars(), stars + 27);
        EXPECT_EQ(m_state->getCoins(), coins + 300);
        EXPECT_EQ(m_browser->opened.size(), 1u);
    }

    TEST_F(TournamentWinTest, UntickingHidesTheBonusAndPostsNothing)
    {
        const int stars = m_state->getStars();
        auto dialog = make(record(3, 1));
        EXPECT_FALSE(clickAt(*dialog, kBoxX, kBoxY));
        EXPECT_EQ(item(*dialog, 1001, cRewardsLine::kShareBonus), L"");
        EXPECT_FALSE(clickAt(*dialog, kBoxX, kBoxY));
        EXPECT_EQ(item(*dialog, 1001, cRewardsLine::kShareBonus), L"2");
        EXPECT_FALSE(clickAt(*dialog, kBoxX, kBoxY));

        EXPECT_TRUE(clickAt(*dialog, kTakeX, kTakeY));
        EXPECT_EQ(m_state->getStars(), stars + 25);
        EXPECT_TRUE(m_browser->opened.empty());
    }

    TEST_F(TournamentWinTest, DamagedLayoutsStillPayTheRewardOnce)
    {
        // No share box, no first line, no percentage: 0 % bonus, nothing shared, paid on closing.
        std::string layout = defaultLayout();
        layout = replaced(layout, " social_percent_bonus=\"10\"", "");
        const size_t from = layout.find("<rewardsline1");
        const size_t to = layout.find("</rewardsline1>") + std::string("</rewardsline1>").size();
        layout.erase(from, to - from);
        const size_t box = layout.find("<btnshare>");
        layout.erase(box, layout.find("</btnshare>") + std::string("</btnshare>").size() - box);
        const int stars = m_state->getStars();
        auto dialog = make(record(3, 1), layout);
        EXPECT_EQ(dialog->getSocialBonus(), 0);
        EXPECT_TRUE(clickAt(*dialog, kTakeX, kTakeY));
        EXPECT_EQ(m_state->getStars(), stars + 25);
        EXPECT_TRUE(m_browser->opened.empty());

        // No "tournament_win" at all: the first step pays and finishes.
        dialog = make(record(3, 1), "<tournament_notification/>");
        EXPECT_FALSE(dialog->isLoaded());
        EXPECT_TRUE(ownerFrame(*dialog));
        EXPECT_FALSE(dialog->isShown());
        EXPECT_EQ(m_state->getStars(), stars + 50);
        EXPECT_TRUE(ownerFrame(*dialog));
        EXPECT_EQ(m_state->getStars(), stars + 50);

        // A damaged record: nothing wraps and nothing negative is paid.
        sTournamentEventData damaged = record(INT_MIN, INT_MAX, INT_MAX, -50);
        damaged.reward.supply[0] = INT_MAX;
        const int coins = m_state->getCoins();
        dialog = make(damaged);
        EXPECT_EQ(dialog->getNewRank(), 1);
        EXPECT_EQ(dialog->getSocialBonus(), INT_MAX / 10);
        EXPECT_TRUE(clickAt(*dialog, kTakeX, kTakeY));
        EXPECT_EQ(m_state->getStars(), INT_MAX);
        EXPECT_EQ(m_state->getCoins(), coins);
        EXPECT_EQ(getSupplyCount(0), INT_MAX);
        // One of the fifth kind for each of the three payments of this case.
        EXPECT_EQ(getSupplyCount(4), 3);
    }
}
