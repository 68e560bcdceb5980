// The tournament mission's result dialog on the default layout and on small variants of it, with
// the real game state, string manager and tournament manager, widgets on the offscreen device,
// clicks as SDL events and a desktop that records what reaches the browser.
#include "resultdialogskit.h"

#include "gui/guitext.h"
#include "tournament/friendrow.h"
#include "tournament/tournamentover.h"
#include "ui/guibuttonex.h"
#include "ui/guilist.h"

#include <memory>
#include <string>

namespace
{
    using namespace resultdialogstest;

    // The dialog's corner on the 960 x 640 screen (bounding box 680 x 480, centred).
    constexpr int kLeft = 140;
    constexpr int kTop = 80;

    class TournamentOverTest : public ResultDialogsTest
    {
    protected:
        std::unique_ptr<cTournamentOver> make()
        {
            auto dialog = std::make_unique<cTournamentOver>();
            dialog->show(true);
            return dialog;
        }
        // A click at a point of the dialog's own layout; whether either frame finished it.
        bool clickAt(cTournamentOver& dialog, int x, int y) { return clickOwner(dialog, kLeft + x, kTop + y); }
        static std::wstring textOf(cDialog& dialog, int id)
        {
            auto* text = dynamic_cast<guiText*>(dialog.findObject(id));
            return text ? text->getText() : L"(none)";
        }
        static std::wstring caption(cDialog& dialog, int id)
        {
            auto* button = dynamic_cast<guiButton*>(dialog.findObject(id));
            return button && button->getCaption(0) ? button->getCaption(0)->getText() : L"(none)";
        }
        // The default layout with one replacement.
        void writeLayout(const std::string& from, const std::string& to) { writeData("game/tournament_over.xml", replaced(defaultLayout(), from, to)); }
        static std::string defaultLayout() { return qmtest::readFile(qmtest::builtDataPath("game/tournament_over.xml")); }
    };

    TEST_F(TournamentOverTest, ResultTextsShareBonusAndResumeTerms)
    {
        start();
        auto dialog = make();
        ASSERT_TRUE(dialog->isLoaded());
        EXPECT_EQ(dialog->getPrice(), 20);
        EXPECT_EQ(dialog->getLifes(), 3);
        EXPECT_EQ(dialog->getSecurityStrike(), 1);
        EXPECT_EQ(textOf(*dialog, 103), L"3");
        EXPECT_EQ(textOf(*dialog, 104), L"1");
        EXPECT_EQ(caption(*dialog, 100), L"\u00A9 20");

        // A tenth of the stars, at least one.
        struct sCase { int stars; int bonus; };
        for (const sCase& c : {sCase{0, 1}, sCase{19, 1}, sCase{25, 2}, sCase{100, 10}})
        {
            dialog->setResult(740, c.stars, 12, 0);
            EXPECT_EQ(cTournamentOver::getShareBonus(), c.bonus) << c.stars;
            EXPECT_EQ(caption(*dialog, 105), L"+" + std::to_wstring(c.bonus) + L" \u00A9");
            EXPECT_EQ(caption(*dialog, 106), L"+" + std::to_wstring(c.bonus) + L" \u00A9");
        }
        EXPECT_EQ(textOf(*dialog, 101), L"Score: 740");
        EXPECT_EQ(textOf(*dialog, 102), L"Waves survived: 12");
        EXPECT_TRUE(dialog->findObject(100)->isEnabled());
    }

    TEST_F(TournamentOverTest, TemplatesReplaceEveryPlaceholder)
    {
        start();
        writeLayout("localized=\"1\" string=\"TOURNAMENT_OVER_STARS\"", "localized=\"0\" string=\"%star of %star, %waves waves\"");
        auto dialog = make();
        dialog->setResult(740, 7, 3, 0);
        EXPECT_EQ(textOf(*dialog, 102), L"7 of 7, 3 waves");

        // An empty score template shows the score alone.
        writeLayout("string=\"TOURNAMENT_OVER_SCORE\"", "string=\"\"");
        dialog = make();
        dialog->setResult(740, 7, 3, 0);
        EXPECT_EQ(textOf(*dialog, 101), L"740");
    }

    TEST_F(TournamentOverTest, EachSharePaysOncePerResult)
    {
        start();
        auto dialog = make();
        dialog->setResult(500, 25, 5, 0);
        const int stars = m_state->getStars();

        // The share button opens the feed and keeps the dialog; its completion pays 2 stars once.
        EXPECT_FALSE(clickAt(*dialog, 452, 346));
        EXPECT_TRUE(dialog->isShown());
        ASSERT_EQ(m_browser->opened.size(), 1u);
        EXPECT_EQ(m_browser->opened[0].rfind("https://www.social.example/dialog/feed?", 0), 0u) << m_browser->opened[0];
        EXPECT_EQ(m_state->getStars(), stars + 2);
        EXPECT_FALSE(clickAt(*dialog, 452, 346));
        EXPECT_EQ(m_browser->opened.size(), 2u);
        EXPECT_EQ(m_state->getStars(), stars + 2);

        // The tweet carries the player's place (first among the tournament's participants).
        EXPECT_FALSE(clickAt(*dialog, 588, 346));
        ASSERT_EQ(m_browser->opened.size(), 3u);
        EXPECT_NE(m_browser->opened[2].find("place%201%20in"), std::string::npos) << m_browser->opened[2];
        EXPECT_EQ(m_state->getStars(), stars + 4);
        onTwitterShared(true);
        onFacebookShared(1);
        EXPECT_EQ(m_state->getStars(), stars + 4);

        // A failed share pays nothing; a new result pays again.
        dialog->setResult(500, 100, 5, 0);
        onFacebookShared(0);
        onTwitterShared(false);
        EXPECT_EQ(m_state->getStars(), stars + 4);
        onFacebookShared(1);
        onTwitterShared(true);
        EXPECT_EQ(m_state->getStars(), stars + 24);
    }

    TEST_F(TournamentOverTest, ResumeCloseAndBack)
    {
        start();
        // Resume without a callback still finishes, and the dialog stays shown for its host.
        auto dialog = make();
        dialog->setResult(500, 0, 5, 0);
        EXPECT_TRUE(clickAt(*dialog, 520, 228));
        EXPECT_TRUE(dialog->isShown());

        int resumed = 0;
        dialog = make();
        dialog->setResult(500, 0, 5, 0);
        dialog->setResumeCallback([](void* data) { ++*static_cast<int*>(data); }, &resumed);
        EXPECT_TRUE(clickAt(*dialog, 520, 228));
        EXPECT_EQ(resumed, 1);

        // Close hides and finishes; so does the back key.
        dialog = make();
        dialog->setResult(500, 0, 5, 0);
        EXPECT_TRUE(clickAt(*dialog, 340, 432));
        EXPECT_FALSE(dialog->isShown());
        EXPECT_EQ(resumed, 1);
        dialog = make();
        typeEscape();
        ownerFrame(*dialog);
        EXPECT_TRUE(ownerFrame(*dialog) || !dialog->isShown());
        EXPECT_FALSE(dialog->isShown());
    }

    TEST_F(TournamentOverTest, MissingPartsOfTheLayout)
    {
        start();
        // No resume terms: nothing to offer, the button stays disabled and a click does nothing.
        writeLayout("<resume_survival_settings price=\"20\" lifes=\"3\" security_strike=\"1\"/>", "");
        auto dialog = make();
        EXPECT_EQ(dialog->getPrice(), 0);
        EXPECT_EQ(dialog->getLifes(), 0);
        EXPECT_EQ(dialog->getSecurityStrike(), 0);
        dialog->setResult(500, 0, 5, 0);
        EXPECT_FALSE(dialog->findObject(100)->isEnabled());
        EXPECT_FALSE(clickAt(*dialog, 520, 228));
        EXPECT_TRUE(dialog->isShown());

        // No Twitter button: the result skips it.
        std::string layout = defaultLayout();
        const size_t from = layout.find("<btntwitter>");
        const size_t to = layout.find("</btntwitter>") + std::string("</btntwitter>").size();
        writeData("game/tournament_over.xml", layout.erase(from, to - from));
        dialog = make();
        EXPECT_EQ(dialog->findObject(106), nullptr);
        dialog->setResult(500, 30, 5, 0);
        EXPECT_EQ(caption(*dialog, 105), L"+3 \u00A9");
    }

    TEST_F(TournamentOverTest, WithoutItsLayoutTheDialogFinishesOnItsFirstStep)
    {
        start({"game/tournament_over.xml"});
        auto dialog = make();
        EXPECT_FALSE(dialog->isLoaded());
        dialog->setResult(500, 30, 5, 0);
        dialog->refreshRanking();
        EXPECT_TRUE(ownerFrame(*dialog));
        EXPECT_FALSE(dialog->isShown());
    }

    TEST_F(TournamentOverTest, RankingListsTheStandingsWithThePlayersRow)
    {
        start();
        auto dialog = make();
        dialog->refreshRanking();
        auto* list = dynamic_cast<guiList*>(dialog->findObject(107));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getItemCount(), 3u);
        // 900 (the player), 500, 100: rows 1 to 3 in that order, places 1 to 3.
        for (int i = 0; i < 3; ++i)
        {
            auto* row = dynamic_cast<cFriend*>(list->getItem(i));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->getId(), i + 1);
            EXPECT_EQ(row->getPlace(), i + 1);
            EXPECT_EQ(row->isPlayer(), i == 0) << i;
        }
        EXPECT_EQ(dynamic_cast<cFriend*>(list->getItem(1))->getUserId(), 7);

        // Refreshing again rebuilds, never doubles.
        m_manager->m_users.erase(7);
        dialog->refreshRanking();
        EXPECT_EQ(list->getItemCount(), 2u);
        ownerFrame(*dialog);
    }
}
