// The loading bar read from its file, the percentage bar widget with its edge and stencil mask,
// and the radial bar's fan.
#include "guitestkit.h"

#include "controls/radialprogressbar.h"
#include "gfx/gfxsprite.h"
#include "gui/guiimage.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "ui/progressbar.h"

#include <cmath>

namespace
{
    using namespace guitest;

    class ProgressBarsTest : public GuiTest
    {
    protected:
        // Data files are written before the scene starts: the resource manager lists the data
        // folder when it is made.
        void SetUp() override { GuiTest::SetUp(); }

        // Reads the right edge as the width, which holds because the fills in these tests start at
        // 0.
        float fillWidth(gfxSprite* sprite)
        {
            Engine::cRect rect;
            sprite->getRect(rect);
            return rect.right;
        }
    };

    // The middle hint is empty and must be dropped from the tips. The order of the elements
    // matters too: the tip comes second and is later fetched as object 1.
    const char* const kLoadingBar = R"(<progressbar>
  <background><image rect="0,0,960,640" color="FF202040"/></background>
  <tip position="480,500"><hint text="first"/><hint text=""/><hint text="second"/></tip>
  <logo_text rect="0,0,100,20" position="430,100" color="FFFFFFFF"/>
  <progress rect="0,0,400,20" position="280,400" color="FF00FF00"/>
  <frame rect="0,0,10,20" position="270,400" color="FF0000FF"/>
</progressbar>)";

    TEST_F(ProgressBarsTest, LoadingBarSkipsRepeatedPercentagesBelowFullAndCutsByTheFraction)
    {
        // The file has to exist before startGui, which makes the resource manager that lists the
        // data folder.
        writeData("progressbar/progressbar.xml", kLoadingBar);
        startGui();
        cProgressBar bar;
        bar.setVisible(true);
        ASSERT_TRUE(bar.isLoaded());
        EXPECT_EQ(bar.getTips(), (std::vector<std::wstring>{L"first", L"second"}));

        struct sStep
        {
            float fraction;
            int percent;
            float width;
        };
        // A sprite changed behind the bar's back shows which calls were applied.
        const sStep steps[] = {{0.5f, 50, 200.0f}, {0.5f, 50, 7.0f}, {1.0f, 100, 400.0f}, {1.0f, 100, 400.0f}, {0.301f, 31, 120.4f}};
        for (const sStep& step : steps)
        {
            // A width of 7 is planted before each call. If it survives, as in the second step, the
            // call was skipped; at 100 percent the repeated call restores 400. The last step shows
            // the rounding: 0.301 gives 31 percent, but the fill is cut by the fraction itself,
            // 0.301 * 400 = 120.4.
            bar.getProgressSprite()->setRect(Engine::cRect(0, 0, 7, 20));
            bar.setProgress(step.fraction);
            EXPECT_EQ(bar.getPercent(), step.percent) << step.fraction;
            EXPECT_NEAR(fillWidth(bar.getProgressSprite()), step.width, 1e-3f) << step.fraction;
        }

        // The choice is random, so the check accepts either remaining hint but not the empty one.
        bar.showRandomTip();
        auto* tip = dynamic_cast<guiText*>(bar.getGui().getObject(1));
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->getText() == L"first" || tip->getText() == L"second");

        bar.render();
        // The fill was last cut to 120.4 and so runs from 280 to about 400, which keeps x 300
        // inside it. The point at 272 belongs to the frame.
        EXPECT_TRUE(near(at(300, 410), kGreen));
        EXPECT_TRUE(near(at(272, 410), kBlue));

        // Hiding wipes the screen once and draws nothing more.
        bar.setVisible(false);
        bar.render();
        EXPECT_TRUE(near(at(300, 410), kBlack));
        // A hidden bar ignores progress, so the percentage stays at the last applied 31.
        bar.setProgress(0.9f);
        EXPECT_EQ(bar.getPercent(), 31);
    }

    TEST_F(ProgressBarsTest, LoadingBarWithoutItsFileDrawsNothingAndTriesAgainLater)
    {
        // The bar's file is deliberately not written. Every call below has to work without any of
        // the bar's pictures.
        startGui();
        cProgressBar bar;
        bar.setVisible(true);
        EXPECT_FALSE(bar.isLoaded());
        bar.setProgress(0.5f);
        bar.showRandomTip();
        bar.render();
        EXPECT_TRUE(near(at(300, 410), kBlack));
        // Showing the bar again makes another attempt to load, which fails quietly as the file is
        // still absent.
        bar.setVisible(true);
        EXPECT_FALSE(bar.isLoaded());
    }

    TEST_F(ProgressBarsTest, PercentageBarCutsItsFillAndMovesTheEdge)
    {
        startGui();
        guiProgressBar bar(1, node(R"(<slider><bar>
  <image tag="progress" rect="0,0,200,20" position="100,300" color="FF00FF00"/>
  <image tag="edge" rect="0,0,4,30" position="100,295" color="FF0000FF"/>
</bar></slider>)"),
                           "bar");
        // The full width is taken from the progress picture as loaded, and later values are cut
        // from it and not from the current width.
        ASSERT_EQ(bar.getFullWidth(), 200);
        // 37 percent of 200 is 74. The edge moves right by the same amount, 100 + 74 = 174, and
        // keeps its height.
        bar.setValue(37);
        auto* progress = dynamic_cast<guiImage*>(bar.getChild("progress"));
        ASSERT_NE(progress, nullptr);
        EXPECT_FLOAT_EQ(fillWidth(progress->getSprite()), 74.0f);
        EXPECT_FLOAT_EQ(bar.getChild("edge")->getPosition().x, 174.0f);
        EXPECT_FLOAT_EQ(bar.getChild("edge")->getPosition().y, 295.0f);

        // A null name means the element itself is the bar. This one has no pictures, yet it keeps
        // its value and can be drawn.
        guiProgressBar empty(2, node("<bar/>"), nullptr);
        empty.setValue(50);
        empty.draw();
        EXPECT_EQ(empty.getValue(), 50);
    }

    TEST_F(ProgressBarsTest, MaskLetsChildrenThroughOnlyWhereItsAlphaIsAbove136)
    {
        // Alpha 255 in the left quarter, 137 in the second, 136 in the third, 0 in the last.
        writeData("mask.raw", rawImage(200, 20, [](int x, int) -> uint32_t {
                      // Dividing x by 50 picks the quarter. The values 137 and 136 sit on either
                      // side of the limit, so a comparison that is off by one would fail here.
                      const uint32_t alpha[] = {255, 137, 136, 0};
                      return (alpha[x / 50] << 24) | 0xFFFFFF;
                  }));
        startGui();
        guiProgressBar bar(1, node(R"(<bar>
  <image tag="progress" rect="0,0,200,20" position="100,300" color="FF00FF00"/>
  <image tag="mask" texture="mask.raw" rect="0,0,200,20" position="100,300"/>
</bar>)"),
                           nullptr);
        // A full bar covers all four quarters, so only the mask decides which of them turn green.
        bar.setValue(100);
        bar.draw();
        for (int quarter = 0; quarter < 4; ++quarter)
        {
            // The samples are taken in the middle of each quarter, at 125, 175, 225 and 275, away
            // from the borders where the alpha changes.
            const uint32_t pixel = at(125.0f + 50.0f * static_cast<float>(quarter), 310);
            EXPECT_TRUE(near(pixel, quarter < 2 ? kGreen : kBlack)) << "quarter " << quarter << std::hex << " " << pixel;
        }
        EXPECT_FALSE(bar.getChild("mask")->isVisible()) << "the mask itself stays hidden";
    }

    // Radial bars: the fan's vertices.
    struct sPoint
    {
        float x, y;
    };

    // Compares the whole fan in order: the centre first, then the rim. The size is asserted before
    // the loop so that no vertex is read past the end. That assertion leaves only this helper, not
    // the calling test.
    void expectFan(const cRadialProgressBar& bar, std::initializer_list<sPoint> points)
    {
        const auto& vertices = bar.getVertices();
        ASSERT_EQ(vertices.size(), points.size());
        size_t i = 0;
        for (const sPoint& p : points)
        {
            EXPECT_NEAR(vertices[i].m_x, p.x, 0.01f) << "vertex " << i;
            EXPECT_NEAR(vertices[i].m_y, p.y, 0.01f) << "vertex " << i;
            ++i;
        }
    }

    TEST_F(ProgressBarsTest, RadialFanFollowsTheSweepInEitherDirection)
    {
        startGui();
        cRadialProgressBar clockwise(1, node(R"(<p position="100,100" rect="0,0,50,50" clockwise="1" increase="1"/>)"));
        clockwise.setProgress(0.25f);
        // The radius is half the width, 25, and the sweep starts at the top. A quarter turn takes
        // two steps of 45 degrees: the first lands at 100 + 17.68 and 100 - 17.68, the second at
        // the right, as y grows downwards.
        expectFan(clockwise, {{100, 100}, {100, 75}, {117.68f, 82.32f}, {125, 100}});

        cRadialProgressBar counter(1, node(R"(<p position="100,100" rect="0,0,50,50" increase="1"/>)"));
        counter.setProgress(0.25f);
        // The sector now lies left of the top, but its rim is still listed clockwise, from the
        // left end up to the start.
        expectFan(counter, {{100, 100}, {75, 100}, {82.32f, 82.32f}, {100, 75}});

        // Moving the parent moves the fan without changing its shape.
        counter.setOffset(Engine::cVector2(10, 20));
        expectFan(counter, {{110, 120}, {85, 120}, {92.32f, 102.32f}, {110, 95}});
    }

    TEST_F(ProgressBarsTest, ARadialBarFromAnAtlasPlaceHasTheDiameterOfItsWidth)
    {
        startGui();
        // The picture sits at (200, 100) of its page, 50 wide.
        cRadialProgressBar bar(1, node(R"(<p position="100,100" rect="200,100,50,50" clockwise="1" increase="1"/>)"));
        bar.setProgress(0.25f);
        expectFan(bar, {{100, 100}, {100, 75}, {117.68f, 82.32f}, {125, 100}});
    }

    TEST_F(ProgressBarsTest, RadialValueIsTheEmptyShareUnlessIncreasingAndCornersSetTheStep)
    {
        startGui();
        // Without "increase" the bar stores what is left: 0.25 done gives 0.75, a sweep of 270
        // degrees in six steps of 45.
        cRadialProgressBar bar(1, node(R"(<p position="100,100" rect="0,0,50,50" clockwise="1"/>)"));
        bar.setProgress(0.25f);
        EXPECT_FLOAT_EQ(bar.getProgress(), 0.75f);
        EXPECT_EQ(bar.getVertices().size(), 8u); // centre, start, six steps
        // Progress is limited to 0..1 before it is turned round. 1.5 leaves an empty sweep, just
        // the centre and the start, while -1 gives the full turn: eight steps and ten vertices.
        bar.setProgress(1.5f);
        EXPECT_EQ(bar.getVertices().size(), 2u);
        bar.setProgress(-1.0f);
        EXPECT_EQ(bar.getVertices().size(), 10u);

        // A sweep that is not a whole number of steps ends exactly at the end angle.
        cRadialProgressBar fine(1, node(R"(<p position="100,100" rect="0,0,50,50" clockwise="1" increase="1" corners="3"/>)"));
        fine.setProgress(0.5f);
        expectFan(fine, {{100, 100}, {100, 75}, {121.65f, 112.5f}, {100, 125}});

        // Zero corners cannot give a step size, so the rim goes straight from the start to the end
        // with nothing between.
        cRadialProgressBar none(1, node(R"(<p position="100,100" rect="0,0,50,50" clockwise="1" increase="1" corners="0"/>)"));
        none.setProgress(0.5f);
        expectFan(none, {{100, 100}, {100, 75}, {100, 125}});
    }

    TEST_F(ProgressBarsTest, RadialRimEndsWhenTheStepIsBelowTheStartAnglesResolution)
    {
        startGui();
        // Far from zero a float angle cannot take the step: the rim closes at its end at once
        // instead of never ending.
        struct sCase
        {
            const char* element;
            size_t vertices;
        };
        // Neighbouring floats near 1e8 are 8 apart, so adding an eighth of a turn, about 0.785
        // radians, changes nothing. Near 1e6 they are 0.0625 apart, which swallows a step of
        // 1/1024 turn, about 0.006. Three vertices are then the centre, the start and the end.
        const sCase cases[] = {
            {R"(<p position="100,100" rect="0,0,50,50" clockwise="1" increase="1" angle_offset="1e8"/>)", 3u},
            {R"(<p position="100,100" rect="0,0,50,50" increase="1" angle_offset="-3e7"/>)", 3u},
            {R"(<p position="100,100" rect="0,0,50,50" clockwise="1" increase="1" angle_offset="1e6" corners="1024"/>)", 3u},
            // Near zero the step still advances: a full turn keeps its eight steps.
            {R"(<p position="100,100" rect="0,0,50,50" clockwise="1" increase="1" angle_offset="1000"/>)", 10u},
        };
        for (const sCase& c : cases)
        {
            cRadialProgressBar bar(1, node(c.element));
            bar.setProgress(1.0f);
            const auto& vertices = bar.getVertices();
            // The size is asserted first because back() below needs a vertex to read.
            ASSERT_EQ(vertices.size(), c.vertices) << c.element;
            // The last rim vertex lies on the circle.
            EXPECT_NEAR(std::hypot(vertices.back().m_x - 100.0f, vertices.back().m_y - 100.0f), 25.0f, 0.01f) << c.element;
        }
    }

    TEST_F(ProgressBarsTest, RadialBarDrawsItsSectorFromTheTextureAndNothingWithoutOne)
    {
        startGui();
        // A radius of 50 around (200, 200). Half a turn clockwise from the top fills the right
        // side, so x 230 is inside the sector and x 170 is not.
        cRadialProgressBar bar(1, node(R"(<p texture="narrow.raw" position="200,200" rect="0,0,100,100" clockwise="1" increase="1" corners="32"/>)"));
        bar.setProgress(0.5f);
        bar.draw();
        EXPECT_TRUE(near(at(230, 200), kWhite)) << std::hex << at(230, 200);
        EXPECT_TRUE(near(at(170, 200), kBlack));

        // The earlier sector touches the centre that is sampled next, so it has to be cleared away
        // first.
        m_renderer->clear(0, 0, 0, 1);
        cRadialProgressBar plain(1, node(R"(<p position="200,200" rect="0,0,100,100" increase="1"/>)"));
        // A full sweep rules out an empty fan: what keeps the screen black is the missing texture.
        plain.setProgress(1.0f);
        plain.draw();
        EXPECT_TRUE(near(at(200, 200), kBlack));
    }
}
