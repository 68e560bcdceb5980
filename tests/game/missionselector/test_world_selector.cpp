// The world selector on tables of worlds: pages and page dots, the stored page, the opening of
// the next world and the unreached worlds, icon scaling, and taps that choose a world.
#include "selectiontestkit.h"

#include "common/gamestate.h"
#include "controls/pagemarker.h"
#include "controls/slidepage.h"
#include "missionselector/worldicon.h"
#include "missionselector/worldselector.h"

namespace
{
    using namespace selectiontest;

    // Each case writes a table of worlds and a game state, builds a cWorldSelector from a small
    // XML layout, calls show() and reads back its pages, icons and texts. The content has to be
    // written before startState(), and stored values such as the last page or the mission states
    // before show(), which works out from them which worlds are open. frame() then stands in for
    // the shell's loop and passes on what the update returned: 1 once a tap has chosen a world,
    // otherwise 0. The game state is shared between the test and the selector, so a choice is
    // checked on both sides.
    class WorldSelectorTest : public SelectionTest
    {
    protected:
        // A screen file whose "world_selector" has these attributes.
        Engine::iXML* layout(const std::string& attributes)
        {
            // The attributes are pasted into the opening tag as they are, so a case must pass
            // whole name="value" pairs. The counter's string holds a %s on purpose, next to the
            // two %d that get filled.
            return node("<selectionmanager><world_selector " + attributes +
                        "><info_stars font=\"fonts/regular_24.fnt\" texture=\"fonts/regular_24.png\" string=\"%d/%d %s\"/>"
                        "<page_marker position_y=\"560\" delta=\"28\"/></world_selector></selectionmanager>");
        }

        // The order matters: the worlds' files replace those of the default content, and the state
        // is started only when they are in place.
        void start(int worlds, int missions)
        {
            startSelectionContent();
            writeWorlds(worlds, missions);
            startState();
        }

        // One frame of the selector: its update, then its drawing. What the update returned.
        int frame(cWorldSelector& selector)
        {
            // The result is kept until after the drawing, so a frame that chooses a world is still
            // drawn and flushed like the others.
            const int result = selector.update(1.0f / 60.0f);
            selector.draw();
            m_renderer->flush();
            return result;
        }
    };

    TEST_F(WorldSelectorTest, PagesFollowTheIconsPerPageAndTheStoredPageIsClamped)
    {
        struct Case
        {
            int worlds;
            const char* perPage;
            int storedPage;
            int pages;
            unsigned page;
            bool marker;
        };
        // Pages are the worlds divided by the icons per page, rounded up: 10 worlds at 3 a page
        // give 4 pages, so a stored page 9 is cut to the last index, 3. Two worlds fit one page,
        // and a single page gets no marker.
        const Case cases[] = {
            {10, "3", 0, 4, 0, true},
            {10, "3", 9, 4, 3, true},
            {2, "3", 0, 1, 0, false},
            // No icons a page, or fewer, count as one: a page per world.
            {4, "0", 2, 4, 2, true},
            {4, "-2", 0, 4, 0, true},
        };
        // Ten worlds cover the largest case; the loop then rewrites the table with each case's own
        // count.
        start(10, 2);
        for (const Case& c : cases)
        {
            writeWorldsTable(c.worlds);
            // The stored page is set before the selector is built and shown, since it decides the
            // page that opens.
            m_state->setInt("last_selected_page", c.storedPage);
            cWorldSelector selector(layout(std::string("icons_per_page=\"") + c.perPage + "\" icons_delta=\"300\""));
            selector.show();
            SCOPED_TRACE(std::to_string(c.worlds) + " worlds, " + c.perPage + " a page");
            EXPECT_EQ(selector.getSlidePage()->m_pageCount, c.pages);
            EXPECT_EQ(selector.getPage(), c.page);
            // The selector and its slide page each report a current page, and the two must agree
            // after the clamping.
            EXPECT_EQ(selector.getSlidePage()->getCurrentPage(), static_cast<int>(c.page));
            EXPECT_EQ(selector.isMarkerShown(), c.marker);
            EXPECT_EQ(selector.getPageMarker() != nullptr, c.marker);
            frame(selector);
        }
    }

    TEST_F(WorldSelectorTest, WithoutItsNodeTheDefaultsApplyAndNoMarkerIsBuilt)
    {
        start(4, 2);
        // The layout has no world_selector node, so there is no page_marker either: four worlds at
        // one a page give four pages, yet no marker.
        cWorldSelector selector(node("<selectionmanager/>"));
        selector.show();
        EXPECT_EQ(selector.getIconsPerPage(), 1);
        EXPECT_EQ(selector.getSlidePage()->m_pageCount, 4);
        EXPECT_FALSE(selector.isMarkerShown());
        EXPECT_EQ(selector.getPageMarker(), nullptr);
        frame(selector);
    }

    TEST_F(WorldSelectorTest, ReachingEveryMissionOpensTheNextWorldAndUnreachedWorldsAreMarked)
    {
        start(3, 2);
        // States 2 and 1 both count as reached, so world 0 is complete. show() then opens world 1
        // by raising its first mission from 0 to 1, leaves the second at 0 and stores 2 unlocked
        // worlds.
        setState(0, 0, 2);
        setState(0, 1, 1);
        cWorldSelector selector(layout("icons_per_page=\"3\""));
        selector.show();
        ASSERT_EQ(selector.getIcons().size(), 3u);
        EXPECT_EQ(selector.getIcons()[0]->getState(), cWorldIcon::kOpen);
        EXPECT_EQ(selector.getIcons()[1]->getState(), cWorldIcon::kOpen);
        EXPECT_EQ(getState(1, 0), 1);
        EXPECT_EQ(getState(1, 1), 0);
        EXPECT_EQ(m_state->getInt("unlocked_worlds", 0), 2);
        // World 2: no mission reached and no stars.
        EXPECT_EQ(selector.getIcons()[2]->getState(), cWorldIcon::kUnreached);
        // Stars on one of its missions count as reached.
        m_state->setInt("world_2_mission_1_stars", 1);
        // A selector already shown takes in changed state only through another show(). The icons
        // are fetched again after each call instead of being kept across it.
        selector.show();
        EXPECT_EQ(selector.getIcons()[2]->getState(), cWorldIcon::kOpen);
        // The star counter's placeholders are filled; the rest stays as written.
        m_state->setInt("world_0_stars", 4);
        selector.show();
        // The 4 is the world's own stored total; no mission of world 0 has stars set here.
        EXPECT_EQ(selector.getIcons()[0]->getStarsText(), L"4/12 %s");
    }

    TEST_F(WorldSelectorTest, IconsShrinkAwayFromTheCentreOnlyWithAZeroScale)
    {
        start(3, 2);
        // With three icons 300 apart, the middle one sits at the centre, x 480, and the others 300
        // to either side. A zero scale of 0 turns the shrinking off; 400 makes it depend on the
        // distance from the centre.
        for (const char* zero : {"0", "400"})
        {
            cWorldSelector selector(layout(std::string("icons_per_page=\"3\" icons_delta=\"300\" icon_zero_scale=\"") + zero + "\""));
            selector.show();
            frame(selector);
            const auto& icons = selector.getIcons();
            EXPECT_FLOAT_EQ(icons[1]->getPosition().x, 480.0f);
            EXPECT_FLOAT_EQ(icons[1]->getScale(), 1.0f);
            if (std::string(zero) == "0")
                EXPECT_FLOAT_EQ(icons[0]->getScale(), 1.0f);
            else
            {
                EXPECT_LT(icons[0]->getScale(), 1.0f);
                // Both outer icons are 300 from the centre, so they must shrink by the same
                // amount.
                EXPECT_FLOAT_EQ(icons[0]->getScale(), icons[2]->getScale());
            }
        }
    }

    TEST_F(WorldSelectorTest, ATapChoosesAnOpenWorldAndStoresThePageWhileOtherWorldsAnswerWithANotice)
    {
        start(3, 2);
        cToolTip* tips = startToolTip();
        // Only the first of world 0's two missions is reached, so show() does not open world 1 and
        // its icon stays unreached for the first tap.
        setState(0, 0, 1);
        cWorldSelector selector(layout("icons_per_page=\"3\" icons_delta=\"300\""));
        selector.show();
        frame(selector);
        // Icons at x 180, 480, 780 on y 320; world 1 is unreached: it says why it stays shut.
        int result = 0;
        // A tap spans several frames and the choice may come in any of them, so result holds on to
        // a 1. frame() stands left of the || so that it still runs after that; the other way
        // round, the remaining frames would be skipped.
        tap(480, 320, [&] { result = frame(selector) || result; });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(m_state->getCurrentWorld(), 0);
        EXPECT_TRUE(tips->isQueued(26));
        // The first notice is cleared so that the idle check after the next tap speaks for that
        // tap alone.
        tips->clearQueue();

        // The state is set straight on the icon, without another show(). A world in this state can
        // still be chosen, unlike an unreached or coming-soon one.
        selector.getIcons()[1]->setState(cWorldIcon::kNotAllLevels);
        // Page 5 does not exist here. It is stored so that the 0 found after the tap must have
        // been written by the choice.
        m_state->setInt("last_selected_page", 5);
        result = 0;
        tap(480, 320, [&] { result = frame(selector) || result; });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(selector.getCurrentWorld(), 1);
        EXPECT_EQ(m_state->getCurrentWorld(), 1);
        EXPECT_EQ(m_state->getInt("last_selected_page", -1), 0);
        EXPECT_TRUE(tips->isIdle()) << "a chosen world needs no notice";

        selector.getIcons()[0]->setState(cWorldIcon::kComingSoon);
        result = 0;
        tap(180, 320, [&] { result = frame(selector) || result; });
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(tips->isQueued(27));
        // The two refusals have separate notices: 27 for a coming-soon world, 26 for an unreached
        // one.
        EXPECT_FALSE(tips->isQueued(26));
    }

    TEST_F(WorldSelectorTest, OpenAllWorldsOpensEveryWorldAndItsMissions)
    {
        start(3, 2);
        cWorldSelector selector(layout("icons_per_page=\"3\""));
        selector.show();
        // A negative state, set after show(), checks that opening all worlds raises any lower
        // value to 1 and not just 0.
        setState(2, 1, -1);
        selector.openAllWorlds();
        EXPECT_EQ(m_state->getInt("unlocked_worlds", 0), 3);
        for (int w = 0; w < 3; ++w)
        {
            EXPECT_EQ(selector.getIcons()[w]->getState(), cWorldIcon::kOpen);
            for (int m = 0; m < 2; ++m)
                EXPECT_EQ(getState(w, m), 1) << w << " " << m;
        }
    }

    TEST_F(WorldSelectorTest, TheTournamentWorldIsLeftOutWhileOtherComingSoonWorldsKeepTheirIcons)
    {
        // start() does not fit here because the world numbers have a gap, so the test writes both
        // tables and the world files itself, again before startState().
        startSelectionContent();
        // Worlds 0, 1, a coming-soon world 2 and the tournament world 300 (coming soon, last).
        std::string configs = "<game_configs><worlds>";
        std::string worlds = "<worlds_description><worlds>";
        for (int number : {0, 1, 2, 300})
        {
            const std::string n = std::to_string(number);
            configs += "<world world_number=\"" + n + "\" is_coming_soon=\"" + (number >= 2 ? "1" : "0") +
                       "\"><range first_mission=\"0\" last_mission=\"2\"/></world>";
            worlds += "<world world_number=\"" + n + "\" shop_number=\"0\" path=\"game/world_" + n + ".xml\">"
                      "<title string=\"W" + n + "\"/><icon texture=\"world_icon_0\" hotspot=\"120,90\"/></world>";
            writeData("game/world_" + n + ".xml", "<world><mission money_finish=\"1 2 3\"/><mission money_finish=\"1 2 3\"/></world>");
        }
        writeData("game/game_configs.xml", configs + "</worlds></game_configs>");
        writeData("game/worlds.xml", worlds + "</worlds></worlds_description>");
        startState();
        // Both missions of world 1 are reached, so the next world in line to open is the
        // coming-soon world 2.
        setState(1, 0, 2);
        setState(1, 1, 2);
        cWorldSelector selector(layout("icons_per_page=\"3\""));
        selector.show();
        // The coming-soon world 2 keeps its icon; the tournament world has none.
        EXPECT_EQ(selector.getIcons().size(), 3u);
        // Three icons at three a page fill exactly one page; an icon for world 300 would have made
        // a second.
        EXPECT_EQ(selector.getSlidePage()->m_pageCount, 1);
        frame(selector);
    }
}
