// Spline paths: the end extension and the sampling, too few base points, fractional indexes
// (with negative and non-finite ones), directions, nearest points and rebuilding; the samples
// kept match every parameter sampled one by one.
#include "motion/splinepath.h"

#include "mathutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
    using Engine::cVector2;

    // Returns a path that is already built along the x axis, with y 0 throughout, so the expected
    // samples can be worked out by hand. Calling build() on the result extends it a second time.
    cSplinePath straightPath()
    {
        cSplinePath path(3);
        path.addBasePoint({0, 0});
        path.addBasePoint({100, 0});
        path.addBasePoint({200, 0});
        EXPECT_TRUE(path.build());
        return path;
    }

    TEST(SplinePath, ThreeBasePointsAreExtendedAndSampledAboutHalfAUnitApart)
    {
        const cSplinePath path = straightPath();
        const auto& base = path.getBasePoints();
        ASSERT_EQ(base.size(), 5u);
        // Each end gains one point that continues the spacing of its neighbours: 0 - 100 = -100
        // and 200 + 100 = 300. With them the first segment, -100, 0, 100, 200, starts at (-100 + 4
        // * 0 + 100) / 6 = 0, so the curve begins on the first point given.
        const float xs[] = {-100, 0, 100, 200, 300};
        for (size_t i = 0; i < 5; ++i)
        {
            EXPECT_EQ(base[i].x, xs[i]);
            EXPECT_EQ(base[i].y, 0.0f);
        }
        const unsigned count = path.getPointsCount();
        // The points are evenly spaced, so x grows by 100 * 0.0005 = 0.05 per parameter step and a
        // sample is kept after 0.5 to 0.55 units. Over 200 units that makes between 200 / 0.55 =
        // 363 and 200 / 0.5 = 400 samples; the bounds leave a little room on both sides.
        ASSERT_GT(count, 360u);
        ASSERT_LT(count, 410u);
        cVector2 first;
        cVector2 last;
        ASSERT_TRUE(path.getPoint(0, first));
        ASSERT_TRUE(path.getPoint(count - 1, last));
        EXPECT_NEAR(first.x, 0.0f, 1e-4f);
        // The end of the curve gets no sample of its own, so the last one kept may fall up to one
        // spacing short of 200.
        EXPECT_NEAR(last.x, 200.0f, 0.6f);
        for (unsigned i = 1; i < count; ++i)
        {
            cVector2 a;
            cVector2 b;
            path.getPoint(i - 1, a);
            path.getPoint(i, b);
            ASSERT_GE(b.x - a.x, 0.5f) << i;
            ASSERT_LT(b.x - a.x, 0.6f) << i;
            ASSERT_EQ(b.y, 0.0f);
        }
        EXPECT_FALSE(path.getPoint(count, first));
    }

    TEST(SplinePath, TwoBasePointsLeaveAnEmptySpline)
    {
        cSplinePath path;
        path.addBasePoint({0, 0});
        path.addBasePoint({10, 10});
        // A segment takes four base points. Three points become five and give two segments, while
        // two stay two and give none, yet the build still reports success: the sample count is
        // what tells an empty spline apart.
        EXPECT_TRUE(path.build());
        EXPECT_EQ(path.getBasePointsCount(), 2u) << "no extension below three points";
        EXPECT_EQ(path.getPointsCount(), 0u);
        cVector2 out(7, 7);
        EXPECT_FALSE(path.getPointAt(0.0f, out));
        EXPECT_EQ(out.x, 7.0f);
        // Without samples these answers are fallbacks: 0 comes back as an index although there is
        // no point 0 to read.
        EXPECT_EQ(path.getDirectionAt(0), 0.0f);
        EXPECT_EQ(path.findNearestPoint({1, 1}), 0u);
        EXPECT_EQ(path.findNearestPointFrom({1, 1}, 5), 0u);
    }

    TEST(SplinePath, FractionalIndexesInterpolateAndAnswerFalseOutsideTheSpline)
    {
        const cSplinePath path = straightPath();
        const float count = static_cast<float>(path.getPointsCount());
        cVector2 p1;
        cVector2 p2;
        cVector2 lastPoint;
        path.getPoint(1, p1);
        path.getPoint(2, p2);
        path.getPoint(path.getPointsCount() - 1, lastPoint);
        cVector2 out;
        ASSERT_TRUE(path.getPointAt(1.25f, out));
        EXPECT_NEAR(out.x, p1.x + (p2.x - p1.x) * 0.25f, 1e-4f);
        // With 380 samples this would be index 379.5: its whole part is the last sample, and there
        // is no sample 380 to blend towards.
        ASSERT_TRUE(path.getPointAt(count - 0.5f, out));
        EXPECT_EQ(out.x, lastPoint.x) << "the neighbour of the last point is itself";
        // Cutting off the fraction turns -0.5 into 0, so the sign has to be tested on the float
        // itself. NaN fails every ordered comparison, and infinity or 1e30 does not fit an
        // unsigned index, so these too must be refused before the conversion.
        const float refused[] = {count, count + 3.0f, -0.5f, -1.0f, -1.5f, std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 1e30f};
        for (float index : refused)
        {
            cVector2 untouched(-7, -7);
            EXPECT_FALSE(path.getPointAt(index, untouched)) << index;
            EXPECT_EQ(untouched.x, -7.0f) << index;
        }
    }

    TEST(SplinePath, DirectionsUseTheSegmentEndingAtTheIndex)
    {
        cSplinePath path;
        path.addBasePoint({0, 0});
        path.addBasePoint({0, 100});
        path.addBasePoint({100, 100});
        path.build();
        const unsigned count = path.getPointsCount();
        cVector2 p0, p1, pa, pb;
        path.getPoint(0, p0);
        path.getPoint(1, p1);
        path.getPoint(count - 2, pa);
        path.getPoint(count - 1, pb);
        // No segment ends at sample 0, so it borrows the one from 0 to 1 and shares its direction
        // with sample 1.
        EXPECT_FLOAT_EQ(path.getDirectionAt(0), std::atan2(p1.y - p0.y, p1.x - p0.x));
        EXPECT_FLOAT_EQ(path.getDirectionAt(1), path.getDirectionAt(0));
        // Here y grows downwards, so a step of (0, +) gives atan2(+, 0), a quarter turn. The
        // tolerance covers the slight bend already present in the first segment.
        EXPECT_NEAR(path.getDirectionAt(0), 1.5707964f, 0.02f) << "downwards at the start";
        EXPECT_FLOAT_EQ(path.getDirectionAt(1000000), std::atan2(pb.y - pa.y, pb.x - pa.x));
        EXPECT_NEAR(path.getDirectionAt(count - 1), 0.0f, 0.02f) << "to the right at the end";
    }

    TEST(SplinePath, NearestPointsByFullScanAndByLocalWalk)
    {
        const cSplinePath path = straightPath();
        // All samples lie 30 below or above the target by the same amount, so x alone decides.
        // They are 0.5 to 0.55 apart, which puts the nearest within about 0.28 of x = 50.
        const unsigned at50 = path.findNearestPoint({50, 30});
        cVector2 p;
        path.getPoint(at50, p);
        EXPECT_NEAR(p.x, 50.0f, 0.3f);
        EXPECT_EQ(path.findNearestPointFrom({50, 30}, 0), at50) << "walks forwards";
        // Sample 300 lies at x of 150 or more, past the target. On a straight line the distance
        // falls steadily towards x = 50, so the local walk meets no other minimum and has to agree
        // with the full scan.
        EXPECT_EQ(path.findNearestPointFrom({50, 30}, 300), at50) << "walks backwards";
        EXPECT_EQ(path.findNearestPointFrom({50, 30}, 100000), at50) << "a start beyond the end begins at the last point";
    }

    TEST(SplinePath, RebuildKeepsTheBasePointsWhileBuildExtendsThemAgain)
    {
        cSplinePath path = straightPath();
        cSplinePath again = straightPath();
        // The path came back built with five base points, so this second build adds one more at
        // each end and makes seven.
        ASSERT_TRUE(again.build());
        EXPECT_EQ(again.getBasePointsCount(), 7u);
        EXPECT_GT(again.getPointsCount(), path.getPointsCount()) << "a further run is appended";

        cSplinePath edited(3);
        edited.addBasePoint({0, 0});
        edited.addBasePoint({100, 0});
        edited.addBasePoint({200, 0});
        // Rebuilding a path that was not built before gives the samples build() gives, but the two
        // end points do not stay in the base points. That is why repeating it changes neither
        // count.
        ASSERT_TRUE(edited.rebuild());
        const unsigned count = edited.getPointsCount();
        ASSERT_TRUE(edited.rebuild());
        EXPECT_EQ(edited.getBasePointsCount(), 3u);
        EXPECT_EQ(edited.getPointsCount(), count);
        EXPECT_EQ(count, path.getPointsCount());
        for (unsigned i = 0; i < count; i += 37)
        {
            cVector2 a, b;
            edited.getPoint(i, a);
            path.getPoint(i, b);
            EXPECT_EQ(a.x, b.x);
        }
    }

    TEST(SplinePath, BasePointEditsIgnoreIndexesOutOfRange)
    {
        cSplinePath path;
        EXPECT_EQ(path.insertBasePoint({5, 5}), 0);
        path.addBasePoint({100, 0});
        // The list is (5, 5), (100, 0) and the nearest to (90, 0) is index 1, so the new point
        // goes to 2. The next insert, (6, 6), is nearest to index 0 and goes to 1, which leaves
        // (5, 5), (6, 6), (100, 0), (90, 0).
        EXPECT_EQ(path.insertBasePoint({90, 0}), 2) << "after the nearest point";
        EXPECT_EQ(path.insertBasePoint({6, 6}), 1);
        path.setBasePoint(7, 1, 1);
        path.removeBasePoint(7);
        ASSERT_EQ(path.getBasePointsCount(), 4u);
        path.setBasePoint(0, 1, 2);
        EXPECT_EQ(path.getBasePoints()[0].y, 2.0f);
        path.removeBasePoint(0);
        EXPECT_EQ(path.getBasePoints()[0].x, 6.0f);
        path.addBasePoint({50, 50});
        cVector2 out(3, 3);
        // Segment 1 would need base points 1 to 4, but the list ends at 3, so the output keeps its
        // value.
        path.evaluateSegment(1, 0.5f, out);
        EXPECT_EQ(out.x, 3.0f) << "no four base points from segment 1";
        path.evaluateSegment(0, 0.0f, out);
        // At parameter 0 the four points weigh 1, 4, 1 and 0 sixths, so (50, 50) has no part in
        // it: (6 + 400 + 90) / 6 = 82.67.
        EXPECT_NEAR(out.x, (6.0f + 4.0f * 100.0f + 90.0f) / 6.0f, 1e-4f);
        path.clear();
        EXPECT_EQ(path.getBasePointsCount(), 0u);
    }

    // Every parameter of every segment evaluated and kept by the spacing rule: the samples the
    // build must keep, bit for bit.
    std::vector<cVector2> samplesOneByOne(const std::vector<cVector2>& controls)
    {
        std::vector<cVector2> kept;
        // Adding 4 on the left keeps the unsigned arithmetic from wrapping when there are fewer
        // than four points. The inner parameter is summed in float, and its rounding is part of
        // the expected result: multiplying a counter by 0.0005f could give other bits.
        for (size_t s = 0; s + 4 <= controls.size(); ++s)
            for (float t = 0.0f; t <= 1.0f; t += 0.0005f)
            {
                const cVector2* q = &controls[s];
                const Engine::sPoint2 p = Engine::bSplinePointOf({q[0].x, q[0].y}, {q[1].x, q[1].y}, {q[2].x, q[2].y}, {q[3].x, q[3].y}, t);
                // The comparison is with the last sample kept, also across a segment's start, so
                // the joint between two segments is not stored twice. A move of 0.5 on either axis
                // is enough. A NaN difference compares false, so once a NaN is the last sample
                // kept, nothing follows it.
                if (kept.empty() || std::fabs(p.x - kept.back().x) >= 0.5f || std::fabs(p.y - kept.back().y) >= 0.5f)
                    kept.push_back({p.x, p.y});
            }
        return kept;
    }

    TEST(SplinePath, KeepsTheSamplesOfEveryParameterEvaluatedOneByOne)
    {
        const float inf = std::numeric_limits<float>::infinity();
        const float nan = std::numeric_limits<float>::quiet_NaN();
        struct sCase
        {
            const char* name;
            std::vector<cVector2> points;
        };
        // At 3e7 neighbouring floats are 2 apart, so the samples there move in jumps larger than
        // the spacing. The repeated point hardly moves at all and leaves a single sample.
        std::vector<sCase> cases = {
            {"a bend", {{0, 0}, {100, 0}, {150, 80}, {150, 300}}},
            {"steps just under and over the spacing", {{0, 0}, {0.4f, 0.1f}, {0.9f, 0.2f}, {1.4f, 0.7f}, {1.5f, 0.71f}}},
            {"one point repeated", {{7, 7}, {7, 7}, {7, 7}, {7, 7}}},
            {"a road turning back on itself", {{0, 0}, {300, 10}, {0, 20}, {300, 30}, {0, 40}}},
            {"far coordinates", {{1e5f, -1e5f}, {1e5f + 40, -1e5f + 3}, {1e5f + 80, -1e5f - 50}, {1e5f + 90, -1e5f}}},
            {"coordinates beyond any screen", {{3e7f, 0}, {3e7f + 1000, 10}, {3e7f + 2000, 0}, {3e7f + 2500, 90}}},
            {"a point at infinity", {{0, 0}, {50, 0}, {inf, 10}, {100, 20}}},
            {"a point not a number", {{0, 0}, {50, 0}, {nan, 10}, {100, 20}}},
        };
        // Roads as a level holds them (up to 200 units between base points), wiggles far smaller
        // than the spacing, on a screen and far off it (where rounding leaves less room).
        std::mt19937 random(95);
        // The fixed seed makes a run repeatable with the same standard library. Two origins, three
        // scales and six roads add 36 cases of 13 points each.
        for (float origin : {500.0f, -20000.0f})
            for (float scale : {200.0f, 2.0f, 0.3f})
                for (int road = 0; road < 6; ++road)
                {
                    std::uniform_real_distribution<float> step(-scale, scale);
                    std::vector<cVector2> points{{step(random) + origin, step(random) + 300.0f}};
                    for (int i = 0; i < 12; ++i)
                        points.push_back({points.back().x + step(random), points.back().y + step(random)});
                    cases.push_back({"random road", points});
                }
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            cSplinePath path;
            for (const cVector2& point : c.points)
                path.addBasePoint(point);
            ASSERT_TRUE(path.build());
            // The base points are read after the build, so the reference works on the extended
            // list, the same controls the path sampled.
            const std::vector<cVector2> expected = samplesOneByOne(path.getBasePoints());
            ASSERT_EQ(path.getPointsCount(), expected.size());
            for (unsigned i = 0; i < expected.size(); ++i)
            {
                cVector2 p;
                ASSERT_TRUE(path.getPoint(i, p));
                // Bit for bit, so that a sample that is not a number compares too.
                ASSERT_EQ(std::memcmp(&p.x, &expected[i].x, sizeof(float)), 0) << i;
                ASSERT_EQ(std::memcmp(&p.y, &expected[i].y, sizeof(float)), 0) << i;
            }
        }
    }
}
