// Roads: links and their counts in any order of deletion, the random choice at a fork, the
// nearest following road, bridges and the editor's parallel fork.
#include "motion/path.h"

#include "random.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    using Engine::cVector2;

    // A built road through three points.
    std::unique_ptr<cPath> road(cVector2 a, cVector2 b, cVector2 c)
    {
        auto path = std::make_unique<cPath>(3);
        path->addBasePoint(a);
        path->addBasePoint(b);
        path->addBasePoint(c);
        // build() comes after all base points are added. It makes the row of points that
        // getPoint() and the indices in these tests refer to, and extends the three base points to
        // five.
        path->build();
        return path;
    }

    TEST(Path, LinksAreCountedAndUndoneWhicheverPathGoesFirst)
    {
        auto main = road({0, 0}, {100, 0}, {200, 0});
        auto next = road({200, 0}, {300, 0}, {400, 0});
        EXPECT_EQ(main->getId(), -1);
        EXPECT_EQ(main->getBaseIndex(), 0);
        main->addNextPath(next.get());
        // The same road is linked twice on purpose: each link counts, and one removal takes back
        // just one of them.
        main->addNextPath(next.get());
        EXPECT_EQ(next->getLinkCount(), 2);
        EXPECT_TRUE(main->isLinkedTo(next.get()));
        main->removeNextPath(next.get());
        EXPECT_EQ(next->getLinkCount(), 1);
        EXPECT_TRUE(main->isLinkedTo(next.get()));
        // The following road deleted first: the other no longer lists it.
        next.reset();
        EXPECT_TRUE(main->getNextPaths().empty());
        auto later = road({200, 0}, {300, 0}, {400, 0});
        main->addNextPath(later.get());
        // The opposite order: deleting the road that holds the link must lower the count of the
        // road it leads to, which lives on.
        main.reset();
        EXPECT_EQ(later->getLinkCount(), 0);
    }

    TEST(Path, AForkIsChosenByTheSharedGeneratorAndContinuesAtTheNearestPoint)
    {
        auto main = road({0, 0}, {100, 0}, {200, 0});
        auto up = road({0, -10}, {100, -10}, {200, -10});
        auto down = road({0, 10}, {100, 10}, {200, 10});
        // A marker value, to show that a call that finds no road leaves the output index alone.
        unsigned out = 12345;
        EXPECT_EQ(main->chooseNextPath(5, out), nullptr) << "no following roads";
        main->addNextPath(up.get());
        main->addNextPath(down.get());
        // The points count is one past the last valid index, so no road is chosen even though two
        // follow.
        EXPECT_EQ(main->chooseNextPath(main->getPointsCount(), out), nullptr);
        EXPECT_EQ(out, 12345u);
        for (unsigned seed : {1u, 2u, 3u, 4u})
        {
            // Seeding twice with the same value lets the test see the number chooseNextPath() is
            // about to draw. With two following roads its remainder by 2 picks the road, in the
            // order they were linked.
            Engine::srand15(seed);
            const int draw = Engine::rand15();
            Engine::srand15(seed);
            cPath* chosen = main->chooseNextPath(100, out);
            EXPECT_EQ(chosen, draw % 2 == 0 ? up.get() : down.get()) << seed;
            cVector2 from, to;
            main->getPoint(100, from);
            chosen->getPoint(out, to);
            // The roads run side by side, so the nearest point has almost the same x as the point
            // left behind.
            EXPECT_NEAR(to.x, from.x, 0.3f);
        }
        unsigned nearestIndex = 0;
        auto closer = road({0, 3}, {100, 3}, {200, 3});
        main->addNextPath(closer.get());
        // No draw is made here: the road 3 units away wins over the two that are 10 away.
        EXPECT_EQ(main->findNearestOnNextPaths(100, nearestIndex), closer.get());
        cVector2 p;
        cVector2 from;
        main->getPoint(100, from);
        closer->getPoint(nearestIndex, p);
        EXPECT_NEAR(p.x, from.x, 0.3f);
    }

    TEST(Path, BridgesRecordWithinFiftyUnitsDownTheWholeGraphAndAreInclusive)
    {
        auto main = road({0, 0}, {100, 0}, {200, 0});
        auto next = road({0, 60}, {100, 60}, {200, 60});
        main->addNextPath(next.get());
        // Exit 60 units from every point of the main road but on the following one.
        main->addBridge(50, 40, 150, 60);
        // The bridge was added through the main road but reaches the following one. Its exit at y
        // 60 is too far from the main road, while the following road has the enter point 20 units
        // away and the exit right on it.
        EXPECT_TRUE(main->getBridges().empty());
        ASSERT_EQ(next->getBridges().size(), 1u);
        // Just within 50 units still counts; the order of enter and exit does not matter.
        main->addBridge(140, 49.9f, 60, 0);
        ASSERT_EQ(main->getBridges().size(), 1u);
        EXPECT_EQ(next->getBridges().size(), 1u) << "the exit lies 60 units from the following road";
        const cPath::sBridge bridge = main->getBridges()[0];
        // The enter point was given at x 140 and the exit at x 60, so the indices must have been
        // put in rising order.
        EXPECT_LT(bridge.first, bridge.last);
        cVector2 p;
        main->getPoint(bridge.first, p);
        EXPECT_NEAR(p.x, 60.0f, 0.3f);
        main->getPoint(bridge.last, p);
        EXPECT_NEAR(p.x, 140.0f, 0.3f);
        EXPECT_TRUE(main->isOnBridge(static_cast<float>(bridge.first)));
        EXPECT_TRUE(main->isOnBridge(static_cast<float>(bridge.last)));
        // Positions are fractional, so even a hundredth of an index outside the range is off the
        // bridge.
        EXPECT_FALSE(main->isOnBridge(static_cast<float>(bridge.first) - 0.01f));
        EXPECT_FALSE(main->isOnBridge(static_cast<float>(bridge.last) + 0.01f));
        // Near an end: within 50 units of either end point.
        const auto indexAt = [&](float x) { return static_cast<float>(main->findNearestPoint({x, 0})); };
        EXPECT_FALSE(main->isNearBridgeEnd(indexAt(0))) << "60 units before the bridge";
        EXPECT_TRUE(main->isNearBridgeEnd(indexAt(100))) << "its middle, 40 units from both ends";
        EXPECT_TRUE(main->isNearBridgeEnd(indexAt(185))) << "45 units past the exit";
        EXPECT_FALSE(main->isNearBridgeEnd(indexAt(195))) << "55 units past the exit";
        auto plain = road({0, 0}, {100, 0}, {200, 0});
        EXPECT_FALSE(plain->isNearBridgeEnd(120.0f));
    }

    TEST(Path, ForkingInParallelAddsTwoRoadsTwentyUnitsEitherSide)
    {
        cPath empty;
        // A path without points has nothing to run parallel to, so the call reports failure.
        EXPECT_FALSE(empty.forkParallel());
        auto main = road({0, 0}, {100, 0}, {200, 0});
        main->setId(4);
        ASSERT_TRUE(main->forkParallel());
        ASSERT_EQ(main->getNextPaths().size(), 2u);
        // The caller has to delete the two new roads. Declared after main, these pointers are
        // destroyed before it, and each road takes itself out of main's list as it goes.
        std::unique_ptr<cPath> left(main->getNextPaths()[0]);
        std::unique_ptr<cPath> right(main->getNextPaths()[1]);
        EXPECT_EQ(left->getLinkCount(), 1);
        EXPECT_EQ(right->getLinkCount(), 1);
        ASSERT_EQ(left->getBasePointsCount(), 5u) << "the extended base points of the built road";
        for (unsigned i = 0; i < 5; ++i)
        {
            // The road runs along x at y 0, so a sideways shift of 20 changes only y: +20 for the
            // first road, -20 for the second.
            EXPECT_NEAR(left->getBasePoints()[i].y, 20.0f, 1e-3f) << i;
            EXPECT_NEAR(right->getBasePoints()[i].y, -20.0f, 1e-3f) << i;
            EXPECT_NEAR(left->getBasePoints()[i].x, main->getBasePoints()[i].x, 1e-3f) << i;
        }
        EXPECT_GT(left->getPointsCount(), 0u);
        EXPECT_FALSE(main->forkParallel()) << "it has following roads now";
    }
}
