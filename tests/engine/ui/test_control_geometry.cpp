// A control's sprite geometry built from its properties: grid cells, tiling and mirroring of
// the texture rectangle, frames of the animation time, the cross-fade of two frames, the
// rotated hit test, moving with the parent, and rebuilding only after a change.
#include "uitestkit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace uitest;

namespace
{
    // Checks the numbers a control computes for its sprite, without drawing anything. Properties
    // arrive through load() from an XML element or through setters, a changed value marks the
    // geometry dirty, and getQuad() rebuilds it and clears the mark. Tests about marking therefore
    // call getQuad() before the step they examine, so that a later mark can come from that step
    // alone. The parameterised suites derive from the same fixture and run one table row per test.
    // A position is the centre of the rectangle, in screen pixels with y downwards.
    class ControlGeometryTest : public UiTest
    {
    protected:
        // The parsed element lives until the end of the load() statement, so the control must have
        // copied what it needs.
        cProbeControl* loaded(const std::string& attributes)
        {
            cProbeControl* made = control("c");
            made->load(element("<control " + attributes + "/>").get());
            return made;
        }
    };

    // One row: attributes, the expected texture rectangle and the flags. The name becomes part of
    // the test's name, so it must be unique and made of letters, digits or underscores.
    struct sRectCase
    {
        const char* name;
        const char* attributes;
        float u0, v0, u1, v1;
        uint32_t renderType;
    };

    class ControlTextureRectTest : public ControlGeometryTest, public ::testing::WithParamInterface<sRectCase>
    {
    };

    TEST_P(ControlTextureRectTest, TheTextureRectangleFollowsTheProperties)
    {
        const sRectCase& c = GetParam();
        cProbeControl* made = loaded(c.attributes);

        const sControlQuad& quad = made->getQuad();

        EXPECT_FLOAT_EQ(quad.m_uLeft, c.u0);
        EXPECT_FLOAT_EQ(quad.m_vTop, c.v0);
        EXPECT_FLOAT_EQ(quad.m_uRight, c.u1);
        EXPECT_FLOAT_EQ(quad.m_vBottom, c.v1);
        EXPECT_EQ(made->getRenderType(), c.renderType);
    }

    // Mirroring swaps the edges after the cell is chosen: frame 0 of two columns spans u 0 to 0.5,
    // so the left edge becomes 0.5 and the right 0. In Tiled, 100 / 25 gives 4 repeats across and
    // 50 / 25 gives 2 down, and 0x20 with 0x200 added is 0x220.
    INSTANTIATE_TEST_SUITE_P(
        Cases, ControlTextureRectTest,
        ::testing::Values(
            // One cell of a 4 x 2 grid (frame 0).
            sRectCase{"GridCell", "frames_count='8' anim_columns='4' anim_rows='2' anim_length='1'", 0.0f, 0.0f, 0.25f, 0.5f, 0},
            sRectCase{"Whole", "size='100,50'", 0.0f, 0.0f, 1.0f, 1.0f, 0},
            // Repeating texture: the size over the tile, and the repeat flag added to the flags.
            sRectCase{"Tiled", "size='100,50' tile='25,25' RenderType='0x20'", 0.0f, 0.0f, 4.0f, 2.0f, 0x220},
            sRectCase{"MirroredBothWays", "InverceX='1' InverceY='1' anim_columns='2' frames_count='2'", 0.5f, 1.0f, 0.0f, 0.0f, 0},
            // A grid of 0 columns would divide by 0: taken as 1.
            sRectCase{"ZeroColumns", "anim_columns='0' anim_rows='2' frames_count='2'", 0.0f, 0.0f, 1.0f, 0.5f, 0}),
        [](const auto& info) { return std::string(info.param.name); });

    TEST_F(ControlGeometryTest, Frame5OfA4By2Grid)
    {
        cProbeControl* made = loaded("frames_count='8' anim_columns='4' anim_rows='2'");
        // Frames run along the rows: 5 / 4 is row 1 and 5 % 4 is column 1, so u starts at 1/4 and
        // v at 1/2.
        made->setFrame(5);
        EXPECT_EQ(made->getFrame(), 5);

        const sControlQuad& quad = made->getQuad();

        EXPECT_FLOAT_EQ(quad.m_uLeft, 0.25f);
        EXPECT_FLOAT_EQ(quad.m_vTop, 0.5f);
        EXPECT_FLOAT_EQ(quad.m_uRight, 0.5f);
        EXPECT_FLOAT_EQ(quad.m_vBottom, 1.0f);
    }

    TEST_F(ControlGeometryTest, FramesOfTheAnimationTime)
    {
        cProbeControl* made = loaded("frames_count='10' anim_columns='10' anim_length='1'");
        // Ten frames in one second last 0.1 s each, so 0.35 falls in frame 3.
        made->setAnimTime(0.35f);
        EXPECT_EQ(made->getFrame(), 3);
        made->getQuad();
        made->setFrame(3); // the present frame: nothing changes
        // Going to the start of frame 3 would give 0.3, so the time within the present frame is
        // kept.
        EXPECT_FLOAT_EQ(made->getAnimTime(), 0.35f);
        EXPECT_FALSE(made->isDirty());

        made->setFrame(7);
        EXPECT_FLOAT_EQ(made->getAnimTime(), 0.7f);
        made->setFrame(40); // held at the length
        EXPECT_FLOAT_EQ(made->getAnimTime(), 1.0f);
        // At the very end 1.0 / 0.1 would be frame 10; the last index, 9, is held instead.
        EXPECT_EQ(made->getFrame(), 9);
        made->setFrame(-3);
        EXPECT_FLOAT_EQ(made->getAnimTime(), 0.0f);
    }

    struct sWrapCase
    {
        bool loop;
        float time;
        float wrapped;
        int frame;
        int clamped;
    };

    class ControlWrapTest : public ControlGeometryTest, public ::testing::WithParamInterface<sWrapCase>
    {
    };

    TEST_P(ControlWrapTest, TimesAndFramesPastTheEndWrapOrHold)
    {
        const sWrapCase& c = GetParam();
        cProbeControl* made = loaded(std::string("frames_count='4' anim_columns='4' anim_length='2' anim_loop='") + (c.loop ? "1" : "0") + "'");
        EXPECT_FLOAT_EQ(made->wrapTime(c.time), c.wrapped);
        EXPECT_EQ(made->clampFrame(c.frame), c.clamped);
    }

    // With 4 frames in 2 s, a loop takes 5.0 to 1.0 and frame 6 to 2, while a single run holds 2.0
    // and frame 3. A time of -0.5 in a loop becomes 1.5, which a plain remainder would leave
    // negative.
    INSTANTIATE_TEST_SUITE_P(Cases, ControlWrapTest,
                             ::testing::Values(sWrapCase{true, 5.0f, 1.0f, 6, 2}, sWrapCase{false, 5.0f, 2.0f, 6, 3},
                                               sWrapCase{true, -0.5f, 1.5f, 3, 3}, sWrapCase{false, -0.5f, 0.0f, 4, 3},
                                               sWrapCase{true, 1.5f, 1.5f, 0, 0}));

    TEST_F(ControlGeometryTest, APastTheEndTimeOfANonLoopingAnimationEndsIt)
    {
        struct cEnding : cProbeControl
        {
            using cProbeControl::cProbeControl;
            void onAnimationEnd() override { ++ends; }
            int ends = 0;
        };
        auto* made = new cEnding("ending", nullptr);
        made->load(element("<c frames_count='4' anim_columns='4' anim_loop='0'/>").get());
        made->setAnimTime(1.5f);
        made->getQuad();
        // One overrun reports one end, and the time is then held at the length of 1 s, which shows
        // the last of the 4 frames.
        EXPECT_EQ(made->ends, 1);
        EXPECT_FLOAT_EQ(made->getAnimTime(), 1.0f);
        EXPECT_EQ(made->getFrame(), 3);
    }

    struct sCrossFadeCase
    {
        float time;
        uint32_t firstAlpha;
        uint32_t secondAlpha;
        float secondULeft;
    };

    class ControlCrossFadeTest : public ControlGeometryTest, public ::testing::WithParamInterface<sCrossFadeCase>
    {
    };

    // The second quad fades in over the first half of a frame and the first fades out over the
    // second half. At 0.4375 s, three quarters through frame 1, the first is at 0.5 x 255, rounded
    // to 128, and the second at 255.
    TEST_P(ControlCrossFadeTest, TwoFramesCrossFadeOverAFrame)
    {
        const sCrossFadeCase& c = GetParam();
        cProbeControl* made = loaded("Visible='1' DoubleAnimRender='1' frames_count='4' anim_columns='4' anim_length='1'");
        made->setAnimTime(c.time);

        EXPECT_EQ(made->getQuad().m_vertices[0].m_color >> 24, c.firstAlpha);
        EXPECT_EQ(made->getSecondQuad().m_vertices[3].m_color >> 24, c.secondAlpha);
        EXPECT_FLOAT_EQ(made->getSecondQuad().m_uLeft, c.secondULeft);
    }

    // Frames of 0.25 s: at a frame's start only the first shows, in its middle both fully.
    INSTANTIATE_TEST_SUITE_P(Cases, ControlCrossFadeTest,
                             ::testing::Values(sCrossFadeCase{0.25f, 255, 0, 0.5f}, sCrossFadeCase{0.375f, 255, 255, 0.5f},
                                               sCrossFadeCase{0.4375f, 128, 255, 0.5f},
                                               // The last frame's next one wraps to the first.
                                               sCrossFadeCase{0.875f, 255, 255, 0.0f}));

    struct sHitCase
    {
        float angle;
        float x, y;
        bool inside;
    };

    class ControlHitTest : public ControlGeometryTest, public ::testing::WithParamInterface<sHitCase>
    {
    };

    // The unturned rectangle runs from 150 to 250 and 75 to 125, edges included. At 90 degrees the
    // sides swap to 175 to 225 and 50 to 150.
    TEST_P(ControlHitTest, PointsInsideTheRotatedRectangle)
    {
        const sHitCase& c = GetParam();
        cProbeControl* made = control("hit");
        made->setPosition(cVector2(200.0f, 100.0f));
        made->setSize(cVector2(100.0f, 50.0f));
        made->setAngle(c.angle);
        EXPECT_EQ(made->isInside(cVector2(c.x, c.y)), c.inside);
    }

    // At 45 degrees the long side points up and right. The offset (30, -30) lies 42.4 along it,
    // within 50, but (30, 30) lies 42.4 along the short side, beyond 25.
    INSTANTIATE_TEST_SUITE_P(Cases, ControlHitTest,
                             ::testing::Values(sHitCase{0, 150, 75, true}, sHitCase{0, 250, 125, true}, sHitCase{0, 250.5f, 100, false},
                                               sHitCase{0, 200, 126, false}, sHitCase{90, 200, 149, true}, sHitCase{90, 249, 100, false},
                                               sHitCase{90, 224, 100, true}, sHitCase{45, 230, 70, true}, sHitCase{45, 230, 130, false}));

    TEST_F(ControlGeometryTest, TheQuadsCornersAreRotatedAboutThePositionInTheColour)
    {
        cProbeControl* made = control("q");
        made->setPosition(cVector2(200.0f, 100.0f));
        made->setSize(cVector2(100.0f, 50.0f));
        made->setColor(DXColor(1.0f, 0.0f, 0.0f, 0.5f));
        made->setAngle(90.0f);

        const sControlQuad& quad = made->getQuad();

        // Top-left (-50, -25) turns to (-25, 50) on a y-down screen.
        const float expected[4][2] = {{175, 150}, {175, 50}, {225, 150}, {225, 50}};
        // The corners come in the order top-left, top-right, bottom-left, bottom-right of the
        // unturned quad. An alpha of 0.5 becomes 0x80.
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(quad.m_vertices[i].m_x, expected[i][0], 1e-3f) << i;
            EXPECT_NEAR(quad.m_vertices[i].m_y, expected[i][1], 1e-3f) << i;
            EXPECT_EQ(quad.m_vertices[i].m_color, 0x80FF0000u);
        }
    }

    TEST_F(ControlGeometryTest, TheColourTakesTheTopLevelAncestorsAlpha)
    {
        cProbeView* top = view("top");
        top->showNow();
        cProbeControl* child = control("child", top);
        top->fadeOut();
        // The alpha falls by 3.3 a second: 1 - 0.15 x 3.3 = 0.505, times 255 is 128.8, so 129 is
        // expected.
        stepViews(0.15f); // about half-way
        EXPECT_EQ(child->getQuad().m_vertices[0].m_color >> 24, static_cast<uint32_t>(std::lround((1.0f - 0.15f * 3.3f) * 255.0f)));
    }

    TEST_F(ControlGeometryTest, OnlyAChangedValueMarksTheGeometry)
    {
        cProbeControl* made = control("d");
        made->setAngle(30.0f);
        EXPECT_TRUE(made->isDirty());
        made->getQuad();
        EXPECT_FALSE(made->isDirty());
        made->setAngle(30.0f);
        made->setColor(made->getColor());
        EXPECT_FALSE(made->isDirty());
        made->setAniblend(true); // a plain setter stores without marking
        EXPECT_FALSE(made->isDirty());
        made->setTargetAlpha(0.5f);
        EXPECT_TRUE(made->isDirty());
        EXPECT_FLOAT_EQ(made->getColor().a, 0.5f);
    }

    TEST_F(ControlGeometryTest, MovingAParentMovesAndMarksItsChildren)
    {
        cProbeControl* parent = control("parent");
        cProbeControl* child = control("child", parent);
        cProbeControl* grandchild = control("grandchild", child);
        view("plain", parent); // a plain view has no position and is passed over
        // The child is placed first, because its move shifts the grandchild too; the other way
        // round the grandchild would not stand at 7.
        child->setPosition(cVector2(5.0f, 6.0f));
        grandchild->setPosition(cVector2(7.0f, 8.0f));
        child->getQuad();
        grandchild->getQuad();

        parent->setPosition(cVector2(10.0f, 0.0f));

        // Children keep screen positions and get the parent's difference added: 5 + 10 = 15 and 7
        // + 10 = 17.
        EXPECT_FLOAT_EQ(child->getPosition().x, 15.0f);
        EXPECT_FLOAT_EQ(child->getPosition().y, 6.0f);
        EXPECT_FLOAT_EQ(grandchild->getPosition().x, 17.0f);
        EXPECT_TRUE(child->isDirty());
        EXPECT_TRUE(grandchild->isDirty());
        // With no size set the quad is 1 x 1, so its left edge is 15 - 0.5.
        EXPECT_FLOAT_EQ(child->getQuad().m_vertices[0].m_x, 14.5f);
    }

    TEST_F(ControlGeometryTest, ACopyTakesThePropertiesWithAColourOfItsOwn)
    {
        cProbeControl* original = loaded("Visible='1' position='10,20' size='30,40' angle='15' color='0x80FF0000' deep='3'");
        original->setAnimTime(0.5f);
        auto* copy = new cProbeControl(*original, "copy");

        EXPECT_FLOAT_EQ(copy->getPosition().y, 20.0f);
        EXPECT_FLOAT_EQ(copy->getAngle(), 15.0f);
        EXPECT_FLOAT_EQ(copy->getDeep(), 3.0f);
        EXPECT_FLOAT_EQ(copy->getAnimTime(), 0.5f);
        EXPECT_TRUE(copy->isDirty());
        // Changing the copy's alpha must not reach the original, which would happen if they shared
        // one colour.
        copy->setTargetAlpha(1.0f);
        EXPECT_EQ(original->getColor().toArgb(), 0x80FF0000u);
        EXPECT_EQ(copy->getColor().toArgb(), 0xFFFF0000u);
    }

    TEST_F(ControlGeometryTest, TasksRunInOrderAndThoseThatFinishAreDropped)
    {
        cProbeControl* made = control("tasks");
        std::vector<std::string> ran;
        int repeats = 0;
        // A task that returns true is finished and removed; false keeps it for the next run.
        made->addTask([&](cControl*) { ran.push_back("once"); return true; });
        made->addTask(cControl::Task()); // empty: ignored
        made->addTask([&](cControl* c) {
            ran.push_back(c == made ? "again" : "wrong control");
            return ++repeats == 2;
        });

        // The first run gives "once" and "again", the second "again", and the third finds no task
        // left.
        made->runTasks();
        made->runTasks();
        made->runTasks();
        EXPECT_EQ(ran, (std::vector<std::string>{"once", "again", "again"}));
    }

    TEST_F(ControlGeometryTest, ControlPropertiesComeFromTheElement)
    {
        cProbeControl* made = loaded("Visible='1' position='10,20' size='30,40' angle='15' color='0x8000FF00' alpha='0.25' "
                                     "RenderType='0x21' yaw='90' pitch='-45' scale='1,2,3' LightingEnable='1' LightTable='2' "
                                     "AmbientColor='0xFF102030' Power='4' AnimBlendTime='0.3' IsAniblend='1' deep='7'");
        EXPECT_TRUE(made->isVisibleInTree());
        EXPECT_FLOAT_EQ(made->getPosition().x, 10.0f);
        EXPECT_FLOAT_EQ(made->getSize().y, 40.0f);
        EXPECT_FLOAT_EQ(made->getAngle(), 15.0f);
        EXPECT_EQ(made->getColor().toArgb() & 0xFFFFFF, 0x00FF00u);
        EXPECT_FLOAT_EQ(*made->getTargetAlpha(), 0.25f);
        EXPECT_EQ(made->getRenderType(), 0x21u);
        // Yaw and pitch are written in degrees and kept in radians, while angle stays in degrees.
        EXPECT_NEAR(made->getYaw(), 1.5707963f, 1e-6f);
        EXPECT_NEAR(made->getPitch(), -0.7853982f, 1e-6f);
        EXPECT_FLOAT_EQ(made->getScale().z, 3.0f);
        EXPECT_TRUE(made->getLightingEnable());
        EXPECT_EQ(made->getLightTable(), 2);
        EXPECT_EQ(made->getAmbientColor().toArgb(), 0xFF102030u);
        EXPECT_FLOAT_EQ(made->getPower(), 4.0f);
        EXPECT_FLOAT_EQ(made->getAnimBlendTime(), 0.3f);
        EXPECT_TRUE(made->getAniblend());
        EXPECT_FLOAT_EQ(made->getDeep(), 7.0f);

        // A later load without angles leaves the radians as they are.
        made->load(element("<control Visible='1' deep='7'/>").get());
        // Converting the stored value again would turn 1.57 into 0.027.
        EXPECT_NEAR(made->getYaw(), 1.5707963f, 1e-6f);
    }
}
