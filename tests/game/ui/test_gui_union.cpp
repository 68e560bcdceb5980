// The container widget: a screen file read through the resource manager builds its tree in the
// order of element names, places children inside itself or against the screen, re-places them
// when the logical screen size changes, culls children off screen, and finds them by name.
#include "uitestkit.h"

#include "gui/guibutton.h"
#include "gui/guiimage.h"
#include "gui/guimanager.h"
#include "ui/configurableguiunion.h"
#include "ui/guibuttonex.h"

#include <set>

namespace
{
    using namespace uitest;

    class GuiUnionTest : public UiTest
    {
    };

    Engine::cVector2 screenPosition(guiUnion& u)
    {
        Engine::cVector2 p;
        u.getScreenPosition(p);
        return p;
    }

    TEST_F(GuiUnionTest, AScreenFileBuildsItsTreeInTheOrderOfElementNames)
    {
        startScreens({"screen.xml"});
        guiUnion screen(1);
        loadScreen(screen, "screen.xml");

        // Ids follow the element names: button, button, checkbox, configurable_union, image,
        // union; the element no builder knows is skipped.
        struct sExpected
        {
            int id;
            const char* name;
        };
        const sExpected expected[] = {{1, "ok"}, {2, "ok"}, {3, "agree"}, {4, "shop"}, {5, "background"}, {6, "panel"}};
        const auto& children = screen.getChildren().getObjects();
        ASSERT_EQ(children.size(), std::size(expected));
        for (size_t i = 0; i < children.size(); ++i)
        {
            EXPECT_EQ(children[i]->getId(), expected[i].id) << "drawn in place " << i;
            EXPECT_EQ(screen.getChildName(expected[i].id), expected[i].name);
        }
        EXPECT_NE(dynamic_cast<guiCheckBox*>(screen.getChild("agree")), nullptr);
        EXPECT_NE(dynamic_cast<guiImage*>(screen.getChild("background")), nullptr);
        EXPECT_FALSE(screen.hasChild("ghost"));
        EXPECT_EQ(screen.getChildName(99), "");
        EXPECT_EQ(screen.getNextChildId(), 7);

        // Two children with one tag: both are built, the name finds the smaller id.
        EXPECT_EQ(screen.getChildId("ok"), 1);
        EXPECT_EQ(screen.getChild(std::string("ok")), screen.getChildren().getObject(1));
        EXPECT_EQ(screen.getChildId(static_cast<const char*>(nullptr)), 0);

        // The configurable union builds through its factory: no check box there.
        auto* shop = dynamic_cast<cConfigurableGuiUnion*>(screen.getChild("shop"));
        ASSERT_NE(shop, nullptr);
        EXPECT_TRUE(shop->hasChild("buy"));
        EXPECT_FALSE(shop->hasChild("never"));
        EXPECT_EQ(shop->getPriority(), 7);

        // The document was given back: the resource manager no longer holds it.
        std::set<std::string> names;
        m_resources->getResourceNames(names);
        EXPECT_EQ(names.count("screens/screen.xml"), 0u);
    }

    TEST_F(GuiUnionTest, NestedUnionsArePlacedInsideTheirParentOrAgainstTheScreen)
    {
        startScreens({"screen.xml"});
        guiUnion screen(1);
        loadScreen(screen, "screen.xml");

        // "autocenter": the 400 x 300 screen's middle sits on the middle of the 800 x 600 screen.
        EXPECT_POINT(screenPosition(screen), Engine::cVector2(200, 150));
        EXPECT_EQ(screen.getAnchor(), 4);
        // A relative child union is converted into the parent's box (anchor 2 from the
        // bottom-right corner) and follows the parent's corner.
        auto* shop = static_cast<guiUnion*>(screen.getChild("shop"));
        EXPECT_EQ(shop->getAnchor(), 0);
        EXPECT_POINT(shop->getPosition(), Engine::cVector2(400, 300));
        EXPECT_POINT(screenPosition(*shop), Engine::cVector2(540, 420));
        auto* panel = static_cast<guiUnion*>(screen.getChild("panel"));
        EXPECT_POINT(screenPosition(*panel), Engine::cVector2(200, 250));
        // The panel's children are not relative ("all_children_relative" 0), whatever the
        // inner union's own element says: it counts against the screen.
        auto* inner = static_cast<guiUnion*>(panel->getChild("inner"));
        ASSERT_NE(inner, nullptr);
        EXPECT_FALSE(inner->isAnchorRelativeParent());
        EXPECT_POINT(screenPosition(*inner), Engine::cVector2(-15, -5));
    }

    TEST_F(GuiUnionTest, ClicksReachTheScreenAndImagesDrawOverButtons)
    {
        startScreens({"screen.xml"});
        guiUnion screen(1);
        loadScreen(screen, "screen.xml");

        EXPECT_EQ(click(screen, 250, 175), 1);
        EXPECT_EQ(click(screen, 350, 175), 2);
        // Clicks inside the configurable union go to its handler, never up through the screen.
        EXPECT_EQ(click(screen, 580, 445), 0);
        // The image (later element name) covers the button; the child union draws over both.
        m_renderer->clear(0, 0, 0, 1);
        screen.draw();
        EXPECT_TRUE(near(at(250, 175), 0xFF202020));

        // Visible but disabled: children drawn, neither updated nor clicked.
        screen.setEnabled(false);
        EXPECT_EQ(click(screen, 250, 175), 0);
        screen.setEnabled(true);
        EXPECT_EQ(click(screen, 250, 175), 1);
    }

    TEST_F(GuiUnionTest, KeysOfTheElementPlaceTheUnion)
    {
        startGui();
        struct sCase
        {
            const char* element;
            Engine::cVector2 screenPosition;
            int anchor;
        };
        const sCase cases[] = {
            // "autocenter" wins over "anchor" and "position".
            {"<u anchor=\"2\" position=\"5,5\" autocenter=\"1\" size=\"100,50\"/>", {350, 275}, 4},
            {"<u anchor=\"2\" position=\"5,5\" size=\"100,50\"/>", {745, 570}, 2},
            // Pairs take any single separator; the word true is not a boolean.
            {"<u position=\"1.5;2\" autocenter=\"true\"/>", {1.5f, 2}, 0},
            {"<u position=\"10,10\" size=\"20,20\" hotspot=\"0,0\"/>", {10, 10}, 0},
            // Placed inside the parent: the position counts from the origin.
            {"<u anchor_relative_parent=\"1\" anchor=\"2\" position=\"10,10\" size=\"20,20\"/>", {0, 0}, 2},
        };
        for (const sCase& c : cases)
        {
            guiUnion u(1);
            u.load(node(c.element));
            EXPECT_POINT(screenPosition(u), c.screenPosition) << c.element;
            EXPECT_EQ(u.getAnchor(), c.anchor) << c.element;
        }

        // The hotspot returns to the middle on a load without "hotspot".
        guiUnion u(1);
        Engine::cVector2 hotspot;
        u.load(node("<u size=\"100,50\" hotspot=\"10,10\"/>"));
        EXPECT_POINT(u.getHotspot(hotspot), Engine::cVector2(10, 10));
        u.load(node("<u size=\"61,41\"/>"));
        EXPECT_POINT(u.getHotspot(hotspot), Engine::cVector2(30, 20));

        // Without a size every anchor kind of a relative child converts to the same point.
        guiUnion empty(2);
        std::string children;
        for (int anchor = 0; anchor <= 8; ++anchor)
            children += "<image anchor=\"" + std::to_string(anchor) + "\" rect=\"0,0,4,4\"/>";
        empty.load(node("<u position=\"30,40\">" + children + "</u>"));
        EXPECT_POINT(screenPosition(empty), Engine::cVector2(30, 40));
        for (guiObject* child : empty.getChildren().getObjects())
        {
            EXPECT_POINT(child->getPosition(), Engine::cVector2(0, 0));
            EXPECT_POINT(child->getOffset(), Engine::cVector2(30, 40));
        }
    }

    TEST_F(GuiUnionTest, ANewLogicalScreenSizeReplacesTheTreeAtTheNextDraw)
    {
        startScreens({"screen.xml"});
        guiUnion screen(1);
        loadScreen(screen, "screen.xml");
        guiObject* ok = screen.getChild("ok");
        EXPECT_POINT(ok->getOffset(), Engine::cVector2(200, 150));

        m_renderer->init(20000, 960, 640);
        EXPECT_POINT(ok->getOffset(), Engine::cVector2(200, 150));
        screen.draw();
        EXPECT_POINT(ok->getOffset(), Engine::cVector2(280, 170));
        auto* shop = static_cast<guiUnion*>(screen.getChild("shop"));
        EXPECT_POINT(screenPosition(*shop), Engine::cVector2(620, 440));
    }

    TEST_F(GuiUnionTest, WithOptimizationChildrenOffScreenAreNotDrawn)
    {
        startGui();
        for (bool optimise : {true, false})
        {
            guiUnion u(1);
            u.load(node(std::string("<u size=\"100,100\" hotspot=\"0,0\" with_optimization=\"") + (optimise ? "1" : "0") + "\"/>"));
            auto* probe = new cCountingWidget(u.getNextChildId());
            u.addChild(probe, "probe");
            struct sPlace
            {
                Engine::cVector2 position;
                bool onScreen;
            };
            const sPlace places[] = {{{801, 0}, false}, {{0, 601}, false}, {{-101, 0}, false}, {{0, -101}, false},
                                     {{800, 600}, true}, {{-100, -100}, true}, {{400, 300}, true}};
            for (const sPlace& place : places)
            {
                const int before = probe->draws;
                u.setPosition(place.position);
                u.draw();
                EXPECT_EQ(probe->draws - before, (place.onScreen || !optimise) ? 1 : 0) << place.position.x << "," << place.position.y;
            }
            u.setVisible(false);
            u.draw();
            EXPECT_EQ(probe->draws, optimise ? 3 : 7);
        }
    }

    TEST_F(GuiUnionTest, NestingBeyondTheLimitBuildsNoMoreChildren)
    {
        startGui();
        std::string text;
        for (int i = 0; i < 300; ++i)
            text += "<union>";
        for (int i = 0; i < 300; ++i)
            text += "</union>";
        guiUnion root(1);
        root.load(node(text));
        int depth = 1;
        for (guiUnion* u = &root; !u->getChildren().getObjects().empty(); ++depth)
            u = static_cast<guiUnion*>(u->getChildren().getObjects().front());
        EXPECT_EQ(depth, guiUnion::kMaxNesting + 1);
        root.draw();
        // A later load starts counting afresh.
        guiUnion again(2);
        again.load(node("<u><union><image/></union></u>"));
        EXPECT_EQ(static_cast<guiUnion*>(again.getChild("union"))->getChildren().getObjects().size(), 1u);
    }

    TEST_F(GuiUnionTest, ChildrenAreRemovedShownAndSwitchedByName)
    {
        startScreens({"screen.xml"});
        guiUnion screen(1);
        loadScreen(screen, "screen.xml");

        screen.setChildVisible("ok", false);
        EXPECT_FALSE(screen.getChildren().getObject(1)->isVisible());
        EXPECT_EQ(click(screen, 250, 175), 0);

        guiObject* taken = screen.removeChild(2);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(screen.getChildName(2), "");
        EXPECT_EQ(screen.getChildren().getObject(2), nullptr);
        delete taken;
        EXPECT_EQ(screen.removeChild(2), nullptr);

        screen.setActive(false);
        EXPECT_FALSE(screen.isVisible());
        EXPECT_FALSE(screen.isEnabled());
        screen.setActive(true);
        EXPECT_TRUE(screen.isEnabled());

        screen.removeAllChildren();
        EXPECT_TRUE(screen.getChildren().getObjects().empty());
        EXPECT_FALSE(screen.hasChild("ok"));
        EXPECT_EQ(screen.getNextChildId(), 1);
    }
}
