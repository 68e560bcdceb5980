// The more-games view on layouts written by the tests over the default art: pages of a 3 x 2
// grid with their marker, a drag to the second page, taps on and between icons (no address is
// configured, so nothing opens or is reported), a scheme of 0 x 0, and the back button; then the
// shipped view from the main menu's button, paged back and forth and closed by the back key.
#include "extrastestkit.h"

#include "../../common/recordingreports.h"

#include "common/backrequest.h"
#include "controls/pagemarker.h"
#include "controls/slidepage.h"
#include "mainmenu/moregames.h"

#include <string>
#include <tuple>
#include <vector>

namespace
{
    using namespace extrastest;
    using progresstest::cScopedReports;

    // A 3 x 2 grid of 120-unit cells 40 apart on 960 x 640: the first page's cells start at
    // (260, 180); each icon is a 64 x 64 picture at its cell's corner.
    constexpr int kLeft = 260, kTop = 180, kPitch = 160;
    // The back button's middle.
    constexpr int kBackX = 20 + 60, kBackY = 20 + 22;

    std::string layout(int games, const char* scheme = "3 2")
    {
        std::string list;
        for (int i = 0; i < games; ++i)
            list += "<game id=\"game" + std::to_string(i) + "\" name=\"Game" + std::to_string(i) +
                    " more\"><images><icon texture=\"icon_star\" position=\"0,0\"/></images>"
                    "<texts><label font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" localized=\"0\" string=\"Game\" size=\"120,20\" position=\"60,90\"/></texts></game>";
        return std::string("<moregames><background texture=\"background_menu\" position=\"0,0\"/>") +
               "<btnback><button><out texture=\"button_blue_s_out\" position=\"20,20\"/><pressed texture=\"button_blue_s_pressed\" position=\"20,20\"/></button></btnback>"
               "<title font=\"fonts/regular_24.fnt\" texture=\"fonts/regular_24.png\" localized=\"0\" string=\"More games\" size=\"400,40\" position=\"480,40\"/>"
               "<game_selector icons_scheme=\"" + scheme + "\" icons_delta=\"40,40\" icon_size=\"120,120\" next_page_offset=\"100\" y_offset=\"0\" slider_threshold=\"50\">"
               "<page_marker position_y=\"600\" delta=\"28\"><marker texture=\"page_dot\" hotspot=\"10,10\"/></page_marker></game_selector>"
               "<gameslist>" + list + "</gameslist></moregames>";
    }

    class MoreGamesTest : public MenuExtrasTest
    {
    protected:
        void writeFixtures() override
        {
            for (int games : {2, 6, 7})
                writeData(file(games, "3 2"), layout(games, "3 2"));
            writeData(file(3, "0 0"), layout(3, "0 0"));
        }

        void TearDown() override
        {
            m_view.reset();
            MenuExtrasTest::TearDown();
        }

        static std::string file(int games, const std::string& scheme)
        {
            return "mainmenu/moregames_" + std::to_string(games) + "_" + scheme.substr(0, 1) + ".xml";
        }

        cMoregames& make(int games, const char* scheme = "3 2")
        {
            m_view = std::make_unique<cMoregames>(file(games, scheme).c_str());
            m_view->activate(true);
            return *m_view;
        }

        // One frame of the owner: the view's input, then its drawing. Whether it is done.
        bool step()
        {
            beginFrame();
            const bool done = m_view->processInput(1.0f / 60.0f);
            m_view->draw();
            m_renderer->flush();
            return done;
        }

        // A press held over a frame and released in place.
        bool tap(int x, int y)
        {
            press(x, y);
            bool done = step();
            done = step() || done;
            release(x, y);
            done = step() || done;
            return step() || done;
        }

        std::unique_ptr<cMoregames> m_view;
    };

    // The main menu's button (its middle) and, on the shipped layout at 960 x 640, the pictures
    // of the first game of each page: cells of 220 x 180, 30 apart, the grid of 720 x 384
    // centred; each picture 128 x 128, 46 in from its cell's left.
    constexpr int kMoreGamesX = 20 + 90, kMoreGamesY = 92 + 28;
    constexpr int kFirstPictureX = 120 + 46 + 64, kFirstPictureY = 128 + 64;

    class ShippedMoreGamesTest : public MenuExtrasTest
    {
    protected:
        // A drag across the screen at the grid's height, then menu frames until the pages rest.
        void dragMenu(int fromX, int toX)
        {
            press(fromX, 300);
            menuFrame();
            menuFrame();
            move(toX, 300);
            menuFrame();
            release(toX, 300);
            cMoregames* view = m_menu->getMoreGames();
            for (int i = 0; i < 240 && view && (i < 2 || view->getSlider().getDirection() != cSlidePage::kNoTurn); ++i)
                menuFrame();
        }
    };

    TEST_F(ShippedMoreGamesTest, TheMenuButtonOpensTwoPagesThatTheDotsFollowAndATapOpensNothing)
    {
        cScopedReports reports;
        enterMenu();
        menuFrame();
        clickMenu(kMoreGamesX, kMoreGamesY);
        cMoregames* view = m_menu->getMoreGames();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isActive());
        EXPECT_EQ(view->getGames().size(), 8u);
        EXPECT_EQ(view->getPageCount(), 2);
        ASSERT_NE(view->getPageMarker(), nullptr);
        EXPECT_EQ(view->getPageMarker()->m_pageCount, 2);
        menuFrame();
        EXPECT_EQ(view->findGameAt(Engine::cVector2(kFirstPictureX, kFirstPictureY)), 0);

        // Dragged left the second page comes, its first game where the first page's was; dragged
        // right the first page is back. The dots follow the page.
        for (const auto& [from, to, page, game] : {std::tuple{700, 260, 1, 6}, std::tuple{260, 700, 0, 0}})
        {
            dragMenu(from, to);
            EXPECT_EQ(view->getSlider().getCurrentPage(), page) << from << " to " << to;
            EXPECT_EQ(view->getPageMarker()->m_currentPage, page);
            EXPECT_EQ(view->findGameAt(Engine::cVector2(kFirstPictureX, kFirstPictureY)), game);
        }

        // No game has a store address: a tap on one opens and reports nothing, and the view stays.
        clickMenu(kFirstPictureX, kFirstPictureY);
        menuFrame();
        EXPECT_EQ(m_menu->getMoreGames(), view);
        std::vector<std::string> events;
        for (const auto& event : reports.events())
            events.push_back(event.name);
        EXPECT_EQ(events, (std::vector<std::string>{"show_mainmenu", "show_moregames"}));

        // The back key closes the view and is used up: the shell asks nothing about quitting.
        typeEscape();
        menuFrame();
        EXPECT_EQ(m_menu->getMoreGames(), nullptr);
        EXPECT_FALSE(backPressed);
    }

    TEST_F(MoreGamesTest, SevenGamesTakeTwoPagesAndTheSeventhOpensTheSecond)
    {
        cMoregames& view = make(7);
        EXPECT_EQ(view.getPageCount(), 2);
        EXPECT_TRUE(view.hasPages());
        ASSERT_NE(view.getPageMarker(), nullptr);
        EXPECT_EQ(view.getPageMarker()->m_pageCount, 2);
        step();
        const auto& games = view.getGames();
        EXPECT_POINT(games[4]->m_position, Engine::cVector2(kLeft + kPitch, kTop + kPitch));
        EXPECT_POINT(games[6]->m_position, Engine::cVector2(kLeft + 440 + 100, kTop)) << "one page width and the page gap on";
        EXPECT_EQ(games[0]->m_name, "Game0") << "the first word";

        // A drag to the left turns to the second page, where the seventh game is first.
        press(700, 400);
        step();
        step();
        move(300, 400);
        step();
        release(300, 400);
        for (int i = 0; i < 120 && (view.getSlider().isAnimating() || view.getSlider().getCurrentPage() == 0); ++i)
            step();
        for (int i = 0; i < 120 && view.getSlider().isAnimating(); ++i)
            step();
        EXPECT_EQ(view.getSlider().getCurrentPage(), 1);
        EXPECT_EQ(view.getPageMarker()->m_currentPage, 1);
        EXPECT_POINT(games[6]->m_position, Engine::cVector2(kLeft, kTop));
        EXPECT_EQ(view.findGameAt(Engine::cVector2(kLeft + 30, kTop + 30)), 6);
    }

    TEST_F(MoreGamesTest, SixGamesFitOnePageWithoutAMarker)
    {
        cMoregames& view = make(6);
        EXPECT_EQ(view.getPageCount(), 1);
        EXPECT_FALSE(view.hasPages());
        EXPECT_EQ(view.getPageMarker(), nullptr);
        step();
    }

    TEST_F(MoreGamesTest, TapsOnAndBetweenIconsOpenAndReportNothingWithoutAnAddress)
    {
        cScopedReports reports;
        cMoregames& view = make(6);
        ASSERT_EQ(reports.events().size(), 1u);
        EXPECT_EQ(reports.events()[0].name, "show_moregames");
        step();
        EXPECT_EQ(view.findGameAt(Engine::cVector2(kLeft + kPitch + 30, kTop + 30)), 1);
        EXPECT_EQ(view.findGameAt(Engine::cVector2(kLeft + 100, kTop + 30)), -1) << "between two icons";
        EXPECT_TRUE(view.getGames()[1]->m_url.empty());
        EXPECT_FALSE(tap(kLeft + kPitch + 30, kTop + 30));
        EXPECT_FALSE(tap(kLeft + 100, kTop + 30));
        EXPECT_EQ(reports.events().size(), 1u) << "nothing opened, nothing reported";
    }

    TEST_F(MoreGamesTest, ASchemeOfZeroCountsAsOneByOne)
    {
        cMoregames& view = make(3, "0 0");
        EXPECT_EQ(view.getColumns(), 1);
        EXPECT_EQ(view.getRows(), 1);
        EXPECT_EQ(view.getPageCount(), 3);
        step();
        EXPECT_POINT(view.getGames()[0]->m_position, Engine::cVector2(420, 260));
    }

    TEST_F(MoreGamesTest, BackFinishesTheViewAndAnInactiveOneIsDone)
    {
        cMoregames& view = make(2);
        EXPECT_FALSE(step());
        EXPECT_TRUE(tap(kBackX, kBackY));
        view.activate(false);
        EXPECT_TRUE(step());
    }
}
