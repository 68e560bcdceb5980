// The GUI manager driven by mouse events pushed through SDL into the input layer: depth order,
// pointer capture and routing, clipping, ids, and children removed or hidden while held.
#include "guitestkit.h"

#include "gui/guibutton.h"
#include "gui/guiobject.h"

#include <algorithm>
#include <vector>

namespace
{
    using namespace guitest;

    // A widget hit by a box, recording what the manager does to it.
    class cProbe : public guiObject
    {
    public:
        // The default depth of 0 asks the manager for an automatic depth; a test that cares about
        // the order passes one of its own.
        cProbe(int id, float left, float top, float right, float bottom, float depth = 0.0f) : guiObject(id), m_box(left, top, right, bottom)
        {
            m_depth = depth;
        }
        void draw() override { ++draws; }
        // The returned id is not what the manager reports: a hidden probe is updated and returns
        // its id here, yet the frame still answers 0. Reported ids come from completed clicks.
        int update(float) override
        {
            ++updates;
            return m_id;
        }
        // The hit test uses the box alone, so setPosition does not move the area that is hit.
        bool isInside(const Engine::cVector2& point) override { return m_box.contains(point); }
        // The result tells the manager whether a click was completed. A press answers false; a
        // release answers true while clickOnRelease is set, and the frame then reports the id.
        bool setPressed(bool down) override
        {
            presses.push_back(down);
            return !down && clickOnRelease;
        }
        void setMouseOver(bool over) override { m_mouseOver = over; }
        void onMouseMove(const Engine::cVector2&) override { ++moves; }
        const Engine::cVector2& getPosition() override { return m_position; }
        void setPosition(const Engine::cVector2& position) override { m_position = position; }
        void reload() override {}

        Engine::cRect m_box;
        Engine::cVector2 m_position;
        int updates = 0;
        int draws = 0;
        int moves = 0;
        bool clickOnRelease = true;
        // True for a press and false for a release, in the order they came. An empty list means
        // the manager never passed the pointer on.
        std::vector<bool> presses;
    };

    // Filled by onRelease, which has no object to write to. It outlives a test and is cleared in
    // SetUp.
    std::vector<int> s_released;
    // Must point to the manager that owns the button before deleteOnRelease can run, as the
    // listener uses it unchecked.
    guiManager* s_closing = nullptr;

    void onRelease(guiButton* button)
    {
        s_released.push_back(button->getId());
    }

    // A listener that closes what it belongs to: the clicked button is deleted during the click.
    void deleteOnRelease(guiButton* button)
    {
        // The button is gone once this call returns, so the listener must not use it afterwards.
        s_closing->deleteObject(button->getId());
    }

    class GuiManagerTest : public GuiTest
    {
    protected:
        void SetUp() override
        {
            GuiTest::SetUp();
            s_released.clear();
            startGui();
        }

        // A button of one box at that place, with a "release" listener.
        guiButton* button(int id, float x, float y, float depth)
        {
            const std::string xml = "<b deep=\"" + std::to_string(depth) + "\"><button>" + box("out", x, y, 100, 50, "FF808080") + "</button></b>";
            auto* made = new guiButton(id, node(xml));
            made->addActionListener("release", onRelease, 0);
            return made;
        }

        // A press and a release at the point over two frames; the ids reported by both.
        std::vector<int> click(guiManager& manager, int x, int y)
        {
            press(x, y);
            const int down = frame(manager);
            release(x, y);
            const int up = frame(manager);
            return {down, up};
        }
    };

    TEST_F(GuiManagerTest, PushedMousePositionsArriveInGameUnits)
    {
        press(123, 45);
        // Only the input layer is brought up to date here, without a manager, so the position is
        // checked before any widget has seen it.
        pump();
        m_input->update();
        Engine::cVector2 at;
        ASSERT_TRUE(isPointerDown(0, &at));
        EXPECT_EQ(at.x, 123.0f);
        EXPECT_EQ(at.y, 45.0f);
    }

    TEST_F(GuiManagerTest, TheHigherDepthTakesTheClickAndTheLowerIsUnhovered)
    {
        guiManager manager;
        guiButton* low = button(1, 100, 100, 1.0f);
        // The two overlap from 150,120 to 200,150, and the click at 160,130 lies in that part. The
        // higher one is added first, so depth has to decide and not the order of adding.
        guiButton* high = button(2, 150, 120, 2.0f);
        manager.add(high);
        manager.add(low);
        EXPECT_EQ(click(manager, 160, 130), (std::vector<int>{0, 2}));
        EXPECT_FALSE(low->isMouseOver());
        EXPECT_FALSE(low->isPressed());
        EXPECT_EQ(s_released, (std::vector<int>{2}));
        // Outside the top one only the lower one answers.
        EXPECT_EQ(click(manager, 110, 110), (std::vector<int>{0, 1}));
        EXPECT_EQ(s_released, (std::vector<int>{2, 1}));
    }

    TEST_F(GuiManagerTest, ReleasingAfterSlidingOffIsNoClickAndPressesNothingElse)
    {
        guiManager manager;
        guiButton* first = button(1, 100, 100, 0.0f);
        guiButton* second = button(2, 300, 100, 0.0f);
        manager.add(first);
        manager.add(second);
        press(120, 120);
        EXPECT_EQ(frame(manager), 0);
        EXPECT_TRUE(first->isPressed());
        EXPECT_EQ(first->getCurrentLayer(), first->getPressedLayer());
        // Slide onto the other button and release there.
        move(320, 120);
        EXPECT_EQ(frame(manager), 0);
        EXPECT_FALSE(first->isMouseOver());
        EXPECT_FALSE(second->isMouseOver()) << "the held pointer stays with the first button";
        // A held button shows its pressed look only while the pointer is on it; once the pointer
        // slides off it looks normal again.
        EXPECT_EQ(first->getCurrentLayer(), first->getNormalLayer());
        release(320, 120);
        EXPECT_EQ(frame(manager), 0);
        EXPECT_FALSE(second->isPressed());
        EXPECT_TRUE(s_released.empty());
        // Sliding back on before releasing gives a normal click.
        press(120, 120);
        frame(manager);
        // This point is outside both buttons, but the hold is kept, so coming back and releasing
        // on the first button completes the click.
        move(400, 300);
        frame(manager);
        move(130, 125);
        EXPECT_EQ(frame(manager), 0);
        release(130, 125);
        EXPECT_EQ(frame(manager), 1);
        EXPECT_EQ(s_released, (std::vector<int>{1}));
    }

    // A widget takes the pointer from the press through the frame of its release (where the
    // click completes, and what lies under it must not act), and no longer once it is up: what
    // follows the resting pointer (a hover) sees it again.
    TEST_F(GuiManagerTest, APressIsTakenThroughItsReleaseAndNotAfter)
    {
        guiManager manager;
        manager.add(new cProbe(1, 0, 0, 200, 200));
        struct sStep
        {
            const char* what;
            int id;
            bool taken;
        };
        // One press, release and rest in turn. The id is reported in the frame of the release, and
        // the pointer counts as taken in that frame too; in the third frame no event arrives and
        // it is free.
        for (const sStep& step : {sStep{"press", 0, true}, sStep{"release", 1, true}, sStep{"rest", 0, false}})
        {
            SCOPED_TRACE(step.what);
            // The std::string makes this a comparison of the text; two char pointers would be
            // compared by address.
            if (step.what == std::string("press"))
                press(100, 100);
            else if (step.what == std::string("release"))
                release(100, 100);
            // Filled by the frame with whether the manager took the pointer, and checked against
            // the blocked state of pointer 0; the two must agree at each step.
            bool captured = false;
            EXPECT_EQ(frame(manager, 1.0f / 60.0f, &captured), step.id);
            EXPECT_EQ(isPointerBlocked(0), step.taken);
            EXPECT_EQ(captured, step.taken);
        }
    }

    TEST_F(GuiManagerTest, ADisabledChildBlocksThePointerButIsNeitherHoveredNorPressed)
    {
        guiManager manager;
        auto* below = new cProbe(1, 0, 0, 200, 200, 1.0f);
        auto* disabled = new cProbe(2, 50, 50, 150, 150, 2.0f);
        manager.add(below);
        manager.add(disabled);
        manager.setObjectEnabled(2, false);
        EXPECT_FALSE(disabled->isEnabled());
        press(100, 100);
        // The frame is run by hand: input first, then the pointers, then the manager, which works
        // on the pointer state the two steps before it have set. No time passes in it.
        pump();
        m_input->update();
        updatePointers();
        EXPECT_EQ(manager.update(0.0f), 0);
        EXPECT_TRUE(isPointerBlocked(0));
        // The disabled child is the one that captures the pointer. That is what keeps the press
        // from falling through to the probe below, although the disabled child itself records no
        // press.
        EXPECT_EQ(manager.getCaptured(), disabled);
        release(100, 100);
        EXPECT_EQ(frame(manager), 0);
        EXPECT_FALSE(disabled->isMouseOver());
        EXPECT_TRUE(disabled->presses.empty());
        EXPECT_TRUE(below->presses.empty());
        // The lower probe is not even told of pointer movement while the disabled one covers it.
        EXPECT_EQ(below->moves, 0);
    }

    TEST_F(GuiManagerTest, AHiddenChildIsUpdatedButNeverHitOrDrawn)
    {
        guiManager manager;
        auto* hidden = new cProbe(7, 0, 0, 500, 500);
        manager.add(hidden);
        manager.setObjectVisible(7, false);
        EXPECT_EQ(click(manager, 10, 10), (std::vector<int>{0, 0}));
        // One update for each of the two frames of the click. Being hidden stops the hits and the
        // drawing, but not the updates.
        EXPECT_EQ(hidden->updates, 2);
        EXPECT_EQ(hidden->draws, 0);
        EXPECT_TRUE(hidden->presses.empty());
    }

    TEST_F(GuiManagerTest, TheClipRectangleKeepsOutsidePointersFromEveryChild)
    {
        guiManager manager;
        auto* probe = new cProbe(3, 0, 0, 400, 400);
        manager.add(probe);
        const Engine::cRect clip(0, 0, 100, 100);
        manager.setClipRect(&clip);
        // The point 150,50 lies inside the probe's box but outside the clip rectangle, so the
        // press does not reach it. The updates go on regardless.
        EXPECT_EQ(click(manager, 150, 50), (std::vector<int>{0, 0}));
        EXPECT_TRUE(probe->presses.empty());
        EXPECT_EQ(probe->updates, 2);
        EXPECT_EQ(click(manager, 50, 50), (std::vector<int>{0, 3}));
        // Null takes the clipping away, and the same point now gives a click.
        manager.setClipRect(nullptr);
        EXPECT_EQ(click(manager, 150, 50), (std::vector<int>{0, 3}));
    }

    TEST_F(GuiManagerTest, AChildWithIdZeroIsClickedButNeverReported)
    {
        guiManager manager;
        guiButton* zero = button(0, 100, 100, 0.0f);
        manager.add(zero);
        // A frame answers 0 when nothing was clicked, so a child with the id 0 cannot be told from
        // that by the result. Its listener is the only way to notice the click.
        EXPECT_EQ(click(manager, 120, 120), (std::vector<int>{0, 0}));
        EXPECT_EQ(s_released, (std::vector<int>{0})) << "its listener still sees the click";
    }

    TEST_F(GuiManagerTest, RemovingOrHidingTheHeldChildFreesThePointer)
    {
        for (bool hide : {true, false})
        {
            SCOPED_TRACE(hide ? "hidden" : "removed");
            guiManager manager;
            auto* below = new cProbe(1, 0, 0, 300, 300, 1.0f);
            auto* top = new cProbe(2, 0, 0, 300, 300, 2.0f);
            manager.add(below);
            manager.add(top);
            press(50, 50);
            frame(manager);
            ASSERT_EQ(manager.getCaptured(), top);
            // removeObject hands the child back to the caller instead of deleting it. Keeping it
            // here owns it until the round ends, while a hidden child stays with the manager.
            std::unique_ptr<guiObject> removed;
            if (hide)
                manager.setObjectVisible(2, false);
            else
                removed.reset(manager.removeObject(2));
            // The capture ends at once, not at the next frame, so the manager never holds a
            // pointer to a child that was taken out.
            EXPECT_EQ(manager.getCaptured(), nullptr);
            if (hide)
            {
                EXPECT_FALSE(top->isMouseOver());
            }
            // The button is still down, and its pointer is free again, so the next frame gives it
            // to the probe that is now on top at that point.
            move(60, 60);
            frame(manager);
            EXPECT_EQ(manager.getCaptured(), below);
            EXPECT_TRUE(below->isMouseOver());
            // The pointer has to be up again before the next round makes a new manager and presses
            // anew.
            release(60, 60);
            frame(manager);
        }
    }

    TEST_F(GuiManagerTest, EqualDepthsKeepTheOrderOfAddingBeyondThirtyTwoChildren)
    {
        guiManager manager;
        for (int i = 1; i <= 40; ++i)
            manager.add(new cProbe(i, 0, 0, 1, 1, 0.5f));
        manager.add(new cProbe(100, 0, 0, 1, 1, 0.25f));
        manager.add(new cProbe(101, 0, 0, 1, 1)); // automatic depth: below every explicit one
        // The list runs from the lowest depth to the highest, so index 0 is drawn below the
        // others. The automatic child, added last, still comes first, followed by the one with
        // 0.25.
        const auto& objects = manager.getObjects();
        ASSERT_EQ(objects.size(), 42u);
        EXPECT_EQ(objects[0]->getId(), 101);
        EXPECT_FLOAT_EQ(objects[0]->getDepth(), 0.00001f);
        EXPECT_EQ(objects[1]->getId(), 100);
        // The forty children of depth 0.5 fill the places from index 2 on, with their ids still
        // rising in the order they were added.
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(objects[i + 2]->getId(), i + 1);
        // Two children of one id: the lower depth is found.
        manager.add(new cProbe(5, 0, 0, 1, 1, 0.1f));
        EXPECT_FLOAT_EQ(manager.getObject(5)->getDepth(), 0.1f);
        // Only the child that getObject finds is deleted, the one at depth 0.1. The first child
        // with id 5 remains, and the next lookup finds it at 0.5.
        manager.deleteObject(5);
        EXPECT_FLOAT_EQ(manager.getObject(5)->getDepth(), 0.5f);
        EXPECT_EQ(manager.getObject(999), nullptr);
    }

    TEST_F(GuiManagerTest, AddingKeepsTheStableSortOrderEvenAfterADepthChangedInPlace)
    {
        // The order each add leaves must be that of a stable sort by depth of all the children
        // in the order they were added, also when a child's depth was changed after its adding.
        guiManager manager;
        // Keeps the order of adding, which the manager's sorted list no longer shows. The manager
        // owns the children, so these pointers are only good while it lives.
        std::vector<guiObject*> added;
        const float depths[] = {0.5f, 0.2f, 0.5f, 0.0f, 0.9f, 0.2f, 0.5f, 0.0f, 0.1f, 0.9f};
        int id = 1;
        auto addOne = [&](float depth) {
            auto* child = new cProbe(id++, 0, 0, 1, 1, depth);
            manager.add(child);
            added.push_back(child);
            std::vector<guiObject*> want = added;
            // The depths are read after the add, so children made with depth 0 take part with
            // whatever depth the manager has given them. Equal depths keep their order of adding.
            std::stable_sort(want.begin(), want.end(), [](const guiObject* a, const guiObject* b) { return a->getDepth() < b->getDepth(); });
            EXPECT_EQ(manager.getObjects(), want) << "after adding child " << child->getId();
        };
        for (float depth : depths)
            addOne(depth);
        // The second child goes from 0.2 to 0.95 and now belongs behind those of depth 0.9. An add
        // that only looked for a place for the new child in the old list would leave it where it
        // was.
        added[1]->setDepth(0.95f); // out of order until the next add sorts again
        for (float depth : {0.5f, 0.3f})
            addOne(depth);
    }

    TEST_F(GuiManagerTest, DeactivatingForgetsThePointerSoNoChildStaysHeld)
    {
        guiManager manager;
        auto* probe = new cProbe(4, 0, 0, 100, 100);
        manager.add(probe);
        press(10, 10);
        frame(manager);
        ASSERT_EQ(manager.getCaptured(), probe);
        // Forgetting the pointer sends no release to the probe, which is why its list below holds
        // two presses in a row and no false between them.
        manager.deactivateAll();
        EXPECT_EQ(manager.getCaptured(), nullptr);
        // The pointer is still down: the next frame sees it as a fresh press.
        frame(manager);
        EXPECT_EQ(probe->presses, (std::vector<bool>{true, true}));
    }

    TEST_F(GuiManagerTest, AButtonDeletedByItsOwnClickIsStillReported)
    {
        guiManager manager;
        s_closing = &manager;
        guiButton* closing = button(9, 100, 100, 0.0f);
        // The usual listener is taken off, so the click runs only the one that deletes the button.
        closing->removeActionListener("release", onRelease);
        closing->addActionListener("release", deleteOnRelease, 0);
        manager.add(closing);
        manager.add(button(8, 400, 100, 0.0f));
        // The button is destroyed while the manager is still handling its release. The id 9 is
        // reported all the same, so it cannot be read from the button after the listeners have
        // run.
        EXPECT_EQ(click(manager, 120, 120), (std::vector<int>{0, 9}));
        EXPECT_EQ(manager.getObject(9), nullptr);
        EXPECT_EQ(manager.getCaptured(), nullptr);
        // A second click shows that the manager goes on working with the children it has left.
        EXPECT_EQ(click(manager, 420, 120), (std::vector<int>{0, 8}));
        // The manager ends with this test, so the shared pointer must not keep its address.
        s_closing = nullptr;
    }
}
