// Crossroads: the stretches and branches of the roads through the circle, admission of one
// branch at a time, the manager's operations over all crossroads, and the world's crossroads
// and base approach points handed to the manager.
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/crossroad.h"

#include "game/collisionobject.h"
#include "game/world.h"
#include "motion/path.h"
#include "motion/splinepath.h"

#include "unitsharness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
    // A straight road through the points (the spline's ends are extended by the builder).
    std::unique_ptr<cSplinePath> road(std::initializer_list<Engine::cVector2> points)
    {
        auto path = std::make_unique<cSplinePath>();
        for (const Engine::cVector2& point : points)
            path->addBasePoint(point);
        path->build();
        return path;
    }

    // A collision object put at a road's spline point.
    class cMover : public iCollisionObject
    {
    public:
        explicit cMover(cSplinePath* path, float radius = 5.0f) : m_path(path), m_radius(radius) {}

        void moveTo(unsigned index)
        {
            m_offset = static_cast<float>(index);
            m_path->getPoint(index, m_position);
        }
        // Moves to the point of its road nearest to p.
        void moveNear(const Engine::cVector2& p) { moveTo(m_path->findNearestPoint(p)); }

        float getRadius() override { return m_radius; }
        const Engine::cVector2& getPosition() override { return m_position; }
        float getPathOffset() override { return m_offset; }
        cSplinePath* getPath() override { return m_path; }
        void attachToPath(cSplinePath*) override {}
        bool canMove() override { return true; }
        void setSpeed(float) override {}
        float getSpeed() override { return 0.0f; }
        float getOwnSpeed() override { return 0.0f; }
        bool isOnPath() override { return true; }
        int getCollisionKind() override { return kCollisionPusher; }
        int getCrossroadId() override { return m_crossroadId; }
        void setCrossroadId(int id) override { m_crossroadId = id; }

        int m_crossroadId = 0;

    private:
        cSplinePath* m_path;
        float m_radius;
        float m_offset = 0.0f;
        Engine::cVector2 m_position;
    };

    // Two roads crossing at (0, 0): west to east and north to south; a fork that leaves the
    // west-east road inside the circle; a road that ends inside the circle.
    struct sCross
    {
        std::unique_ptr<cSplinePath> eastward = road({{-200, 0}, {-100, 0}, {100, 0}, {200, 0}});
        std::unique_ptr<cSplinePath> southward = road({{0, -200}, {0, -100}, {0, 100}, {0, 200}});
        std::unique_ptr<cSplinePath> fork = road({{-200, 0}, {-100, 0}, {0, 0}, {100, 100}, {200, 200}});
        std::unique_ptr<cSplinePath> deadEnd = road({{200, 30}, {100, 30}, {30, 5}, {0, 0}});
        std::vector<cSplinePath*> all() { return {eastward.get(), southward.get(), fork.get(), deadEnd.get()}; }
    };

    TEST(Crossroad, StretchesFollowTheRoadsOrderAndShareABranchWhereTheyEnterTogether)
    {
        sCross roads;
        const cCrossroad crossroad(1, 0.0f, 0.0f, 40.0f, roads.all());
        const auto& stretches = crossroad.getStretches();
        ASSERT_EQ(stretches.size(), 3u) << "the road ending inside gives no stretch";
        EXPECT_EQ(stretches[0].path, roads.eastward.get());
        EXPECT_EQ(stretches[1].path, roads.southward.get());
        EXPECT_EQ(stretches[2].path, roads.fork.get());
        EXPECT_EQ(stretches[0].branch, 0);
        EXPECT_EQ(stretches[1].branch, 1);
        EXPECT_EQ(stretches[2].branch, 0) << "the fork enters where the west-east road does";
        for (const auto& stretch : stretches)
        {
            Engine::cVector2 first, before, after;
            ASSERT_TRUE(stretch.path->getPoint(static_cast<unsigned>(stretch.first), first));
            ASSERT_TRUE(stretch.path->getPoint(static_cast<unsigned>(stretch.first - 1), before));
            ASSERT_TRUE(stretch.path->getPoint(static_cast<unsigned>(stretch.after), after));
            EXPECT_LE(std::hypot(first.x, first.y), 40.0f);
            EXPECT_GT(std::hypot(before.x, before.y), 40.0f);
            EXPECT_GT(std::hypot(after.x, after.y), 40.0f);
        }
        // Built twice over the same roads, the records come out the same.
        const cCrossroad again(1, 0.0f, 0.0f, 40.0f, roads.all());
        ASSERT_EQ(again.getStretches().size(), stretches.size());
        for (size_t i = 0; i < stretches.size(); ++i)
            EXPECT_EQ(again.getStretches()[i].first, stretches[i].first);
    }

    TEST(Crossroad, OneBranchAtATimeAndOccupancyNeverBelowZero)
    {
        sCross roads;
        cCrossroad crossroad(1, 0.0f, 0.0f, 40.0f, roads.all());
        cMover east1(roads.eastward.get()), east2(roads.eastward.get()), fork(roads.fork.get());
        cMover south(roads.southward.get()), dead(roads.deadEnd.get());

        // Far away nothing is counted.
        east1.moveNear({-150, 0});
        south.moveNear({0, -150});
        EXPECT_TRUE(crossroad.allows(&east1));
        EXPECT_TRUE(crossroad.allows(&south));
        EXPECT_EQ(crossroad.getOccupancy(), 0);

        // Two of branch 0 inside (the fork shares it), the south road waits.
        for (cMover* mover : {&east1, &east2, &fork})
        {
            mover->moveNear({-30, 0});
            EXPECT_TRUE(crossroad.allows(mover));
        }
        EXPECT_EQ(crossroad.getOccupancy(), 3);
        EXPECT_EQ(east1.getCrossroadId(), 1);
        south.moveNear({0, -30});
        EXPECT_FALSE(crossroad.allows(&south));
        EXPECT_EQ(south.getCrossroadId(), 0);

        // Inside and holding it: still allowed, not counted twice.
        EXPECT_TRUE(crossroad.allows(&east1));
        EXPECT_EQ(crossroad.getOccupancy(), 3);

        // Leaving the circle frees the place; a release frees another.
        east1.moveNear({150, 0});
        EXPECT_TRUE(crossroad.allows(&east1));
        EXPECT_EQ(east1.getCrossroadId(), 0);
        crossroad.release(&east2);
        EXPECT_FALSE(crossroad.allows(&south));
        fork.moveNear({150, 150});
        EXPECT_TRUE(crossroad.allows(&fork));
        EXPECT_EQ(crossroad.getOccupancy(), 0);
        EXPECT_TRUE(crossroad.allows(&south));
        EXPECT_EQ(crossroad.getCurrentBranch(), 1);
        EXPECT_EQ(crossroad.getOccupancy(), 1);

        // A road without a stretch always passes and is not counted.
        dead.moveNear({0, 0});
        EXPECT_TRUE(crossroad.allows(&dead));
        EXPECT_EQ(dead.getCrossroadId(), 0);

        // More leaving than entered.
        crossroad.release(&south);
        crossroad.release(&south);
        crossroad.release(&east1);
        EXPECT_EQ(crossroad.getOccupancy(), 0);
    }

    TEST(Crossroad, ManagerAsksEveryCrossroadAndAnObjectHoldsOneAtATime)
    {
        sCross roads;
        cConstructionsManager manager;
        // Crossroads 1 and 2 over the same spot: the one admitted first is held.
        manager.addCrossroad(0.0f, 0.0f, 40.0f, roads.all());
        manager.addCrossroad(0.0f, 0.0f, 40.0f, roads.all());
        ASSERT_EQ(manager.getCrossroads().size(), 2u);
        EXPECT_EQ(manager.getCrossroads()[1]->getId(), 2);
        const cCrossroad& first = *manager.getCrossroads()[0];
        const cCrossroad& second = *manager.getCrossroads()[1];

        cMover east(roads.eastward.get()), south(roads.southward.get());
        east.moveNear({-30, 0});
        EXPECT_TRUE(manager.crossroadsAllow(&east));
        EXPECT_EQ(east.getCrossroadId(), 1);
        EXPECT_EQ(first.getOccupancy(), 1);
        EXPECT_EQ(second.getOccupancy(), 0) << "holding crossroad 1, it is not counted in 2";

        // Refused by 1, still asked by 2, which admits it.
        south.moveNear({0, -30});
        EXPECT_FALSE(manager.crossroadsAllow(&south));
        EXPECT_EQ(south.getCrossroadId(), 2);
        EXPECT_EQ(second.getOccupancy(), 1);

        // Unregistering releases the crossroad it holds; an unlisted object changes nothing.
        manager.unregisterCollisionObject(&east);
        EXPECT_EQ(first.getOccupancy(), 1);
        manager.registerCollisionObject(&east);
        manager.unregisterCollisionObject(&east);
        EXPECT_EQ(first.getOccupancy(), 0);
        EXPECT_EQ(east.getCrossroadId(), 0);

        EXPECT_TRUE(manager.crossroadsAllow(&south));
        EXPECT_EQ(south.getCrossroadId(), 2);
        manager.releaseCrossroads(&south);
        EXPECT_EQ(second.getOccupancy(), 0);
        EXPECT_EQ(first.getOccupancy(), 0);
        EXPECT_EQ(south.getCrossroadId(), 0);

        // Clear keeps the crossroads with no one inside.
        EXPECT_TRUE(manager.crossroadsAllow(&south));
        EXPECT_EQ(first.getOccupancy(), 1);
        manager.clear();
        ASSERT_EQ(manager.getCrossroads().size(), 2u);
        EXPECT_EQ(first.getOccupancy(), 0);
        manager.clearCrossroads();
        EXPECT_TRUE(manager.getCrossroads().empty());
    }

    class CrossroadsWorldTest : public unitstest::UnitsTest
    {
    };

    TEST_F(CrossroadsWorldTest, TheWorldsCrossroadsAndApproachPointsReachTheManager)
    {
        unitstest::sFixture fixture;
        fixture.paths = "<path id=\"0\" base_index=\"0\">" + unitstest::roadPoints({{-40, 300}, {400, 300}, {960, 360}}) +
                        "</path><path id=\"1\" base_index=\"0\">" + unitstest::roadPoints({{400, -40}, {400, 300}, {400, 700}}) +
                        "</path>";
        fixture.backgroundChildren = "<crossroads><c position=\"400 300\" radius=\"30\"/><c/></crossroads>";
        start(fixture);

        const auto& crossroads = constructions().getCrossroads();
        ASSERT_EQ(crossroads.size(), 2u);
        ASSERT_EQ(crossroads[0]->getStretches().size(), 2u);
        EXPECT_EQ(crossroads[0]->getStretches()[0].branch, 0);
        EXPECT_EQ(crossroads[0]->getStretches()[1].branch, 1);
        EXPECT_EQ(crossroads[1]->getId(), 2);

        // The explosion at (950, 360): 67 points back from the road's point nearest to it.
        unsigned index = 0;
        cPath* path = world().findNearestPath({950, 360}, index, 1e13f);
        ASSERT_NE(path, nullptr);
        ASSERT_GE(index, 67u);
        Engine::cVector2 expected;
        ASSERT_TRUE(path->getPoint(index - 67, expected));
        ASSERT_EQ(constructions().getGoalPoints().size(), 1u);
        EXPECT_EQ(constructions().getGoalPoints()[0].x, expected.x);
        EXPECT_EQ(constructions().getGoalPoints()[0].y, expected.y);

        // Read again, the manager holds the world's points once.
        constructions().loadFromWorld(world());
        EXPECT_EQ(constructions().getGoalPoints().size(), 1u);
        EXPECT_EQ(constructions().getCrossroads().size(), 2u);
    }
}
