// Tabbed controls: pages before any selection, selection by name (the slot told the previous
// page), a tab click (nobody told), a content click that wins over a tab under it, and a disabled
// page that can still be selected.
#include "uitestkit.h"

#include "gui/guibutton.h"
#include "ui/tabbedcontrol.h"

#include <vector>

namespace
{
    using namespace uitest;

    // Builds a control with two pages from XML and checks which page is active after selections by
    // name and after clicks. Each page pairs a content button with a tab button, and the tab's
    // group, 0 or 1, shows whether its page is selected. Clicks go through the input device and
    // the control's update over two frames, as real ones would. Outcomes are seen in the active
    // index, in drawn pixels, in the indices the listener collected and in two click counters that
    // are reset for each test.
    constexpr uint32_t kTabOff = 0xFF404040;
    constexpr uint32_t kTabOn = 0xFF00C000;
    constexpr uint32_t kContent = 0xFF0000C0;

    // A page: a content button of 200 x 100 at (x, 100) and a tab of 80 x 30 at (tabX, 20),
    // grey in group 0 and green in group 1.
    std::string pageLayout(int x, int tabX)
    {
        // This look sits outside any group element and so serves as group 0; the green one is
        // wrapped in group 1 below. Both share one rectangle, so switching state changes the
        // colour but not the clickable area.
        const std::string tab = "<out position=\"" + std::to_string(tabX) + ",20\" rect=\"0,0,80,30\" color=\"FF404040\"/>";
        const std::string tabOn = "<out position=\"" + std::to_string(tabX) + ",20\" rect=\"0,0,80,30\" color=\"FF00C000\"/>";
        return "<page><button tag=\"content\"><button><out position=\"" + std::to_string(x) +
               ",100\" rect=\"0,0,200,100\" color=\"FF0000C0\"/></button></button>"
               "<button tag=\"tab_button\"><button>" +
               tab + "<group group_id=\"1\">" + tabOn + "</group></button></button></page>";
    }

    // The page-changed slot's end.
    struct sListener
    {
        // Receives the index of the page that was active before the change, with -1 standing for
        // none. The second argument is not recorded.
        void onPageChanged(int previous, uint32_t) { told.push_back(previous); }
        std::vector<int> told;
    };

    int s_contentClicks = 0;
    void onContentReleased(guiButton*) { ++s_contentClicks; }
    int s_tabClicks = 0;
    void onTabReleased(guiButton*) { ++s_tabClicks; }

    class TabbedControlTest : public UiTest
    {
    protected:
        void SetUp() override
        {
            UiTest::SetUp();
            startGui();
            // The listeners are plain functions, so their counters live outside the fixture and
            // would carry clicks over from one test to the next.
            s_contentClicks = 0;
            s_tabClicks = 0;
        }

        // Pages "a" (tab at x 10) and "b" (tab at x 100), both with content at (300, 100).
        cTabbedControlBase* make()
        {
            auto* control = new cTabbedControlBase(1, node("<tabs deep=\"5\"/>"));
            // The fixture holds the control from here on; m_a and m_b are plain pointers for
            // reaching the pages and are not deleted by the fixture.
            m_control.reset(control);
            m_a = new cTabbedControlPageBase(1, control, "a");
            m_a->load(node(pageLayout(300, 10)));
            m_b = new cTabbedControlPageBase(2, control, "b");
            m_b->load(node(pageLayout(300, 100)));
            control->addPage(m_a);
            control->addPage(m_b);
            control->m_onPageChanged.connect(&m_listener, &sListener::onPageChanged);
            // Both pages report to the same counter, so a content click that reached the wrong
            // page would be counted too.
            for (cTabbedControlPageBase* page : {m_a, m_b})
                page->addActionListener("content", "release", onContentReleased, 0);
            return control;
        }

        void TearDown() override
        {
            // The control goes first, while the base fixture is still set up. It also has to go
            // before m_listener, which is connected to it and, being declared later, would
            // otherwise be destroyed earlier.
            m_control.reset();
            UiTest::TearDown();
        }

        std::unique_ptr<cTabbedControlBase> m_control;
        cTabbedControlPageBase* m_a = nullptr;
        cTabbedControlPageBase* m_b = nullptr;
        sListener m_listener;
    };

    TEST_F(TabbedControlTest, BeforeAnySelectionOnlyTheTabsShow)
    {
        cTabbedControlBase& tabs = *make();
        EXPECT_EQ(tabs.getActivePageIndex(), -1);
        frame(tabs);
        // The probe points used throughout: (40, 30) lies in a's tab, x 10 to 90; (130, 30) in b's
        // tab, x 100 to 180; (400, 150) in the content area, x 300 to 500 and y 100 to 200.
        EXPECT_TRUE(near(at(40, 30), kTabOff));
        EXPECT_TRUE(near(at(130, 30), kTabOff));
        EXPECT_TRUE(near(at(400, 150), kBlack)) << "no content while no page is active";
    }

    TEST_F(TabbedControlTest, SelectingByNameTellsThePreviousPage)
    {
        cTabbedControlBase& tabs = *make();
        tabs.selectPage("a");
        tabs.selectPage("b");
        EXPECT_EQ(tabs.getActivePageIndex(), 1);
        EXPECT_FALSE(m_a->isActive());
        // The first selection had no page before it, hence -1; the second left page "a", whose
        // index is 0 although its id is 1.
        EXPECT_EQ(m_listener.told, (std::vector<int>{-1, 0}));
        EXPECT_EQ(m_a->getTabButton()->getState(), 0);
        EXPECT_EQ(m_b->getTabButton()->getState(), 1);
        frame(tabs);
        EXPECT_TRUE(near(at(40, 30), kTabOff));
        EXPECT_TRUE(near(at(130, 30), kTabOn));
        EXPECT_TRUE(near(at(400, 150), kContent));

        tabs.selectPage("nobody");
        EXPECT_EQ(tabs.getActivePageIndex(), -1) << "an unknown name leaves every page inactive";
    }

    TEST_F(TabbedControlTest, ATabClickSelectsItsPageAndTellsNobody)
    {
        cTabbedControlBase& tabs = *make();
        tabs.selectPage("a");
        // Selecting by name has already told the listener once, so that entry is dropped to leave
        // only what the clicks cause.
        m_listener.told.clear();
        click(tabs, 130, 30);
        EXPECT_EQ(tabs.getActivePageIndex(), 1);
        EXPECT_EQ(m_b->getTabButton()->getState(), 1);
        click(tabs, 130, 30);
        EXPECT_EQ(tabs.getActivePageIndex(), 1) << "the active page's tab keeps it active";
        EXPECT_FALSE(m_a->isActive());
        EXPECT_TRUE(m_listener.told.empty());
    }

    TEST_F(TabbedControlTest, AContentClickWinsOverTheTabUnderIt)
    {
        cTabbedControlBase& tabs = *make();
        tabs.selectPage("b");
        // b's content moves over its own tab (100..180 x 20..50).
        m_b->getChildren().setObjectPosition(m_b->getChildId("content"), Engine::cVector2(50, 0));
        // Page b is already active, so a click reaching its tab would not change the index; only a
        // listener on the tab can reveal it.
        m_b->getTabButton()->addActionListener("release", onTabReleased, 0);
        click(tabs, 130, 30);
        // An extra frame with no new input, to catch a tab release that was merely delayed.
        frame(tabs);
        EXPECT_EQ(s_contentClicks, 1);
        EXPECT_EQ(s_tabClicks, 0) << "the tab under the content did not fire, not even a frame later";
        m_b->getChildren().setObjectPosition(m_b->getChildId("content"), Engine::cVector2(300, 100));
        click(tabs, 130, 30);
        EXPECT_EQ(s_tabClicks, 1) << "uncovered, the tab takes clicks again";
    }

    TEST_F(TabbedControlTest, ADisabledPageIgnoresClicksButCanStillBeSelected)
    {
        cTabbedControlBase& tabs = *make();
        tabs.selectPage("a");
        m_a->setPageEnabled(false);
        // Both pages have content at this point, so a zero count shows that neither the disabled
        // page nor the inactive one behind it took the click.
        click(tabs, 400, 150);
        EXPECT_EQ(s_contentClicks, 0);
        // Moving to b first makes the next click on a's tab a real change of page.
        click(tabs, 130, 30);
        EXPECT_EQ(tabs.getActivePageIndex(), 1);
        click(tabs, 40, 30);
        EXPECT_EQ(tabs.getActivePageIndex(), 0) << "the disabled page's tab still switches to it";
        // Being selected again does not enable the page: its content still ignores clicks.
        click(tabs, 400, 150);
        EXPECT_EQ(s_contentClicks, 0);
    }
}
