// The constructions manager's collision-object list: registration in order, removal of every
// entry of an object by identity, and removals of objects no longer listed.
#include "game/constructions/constructionsmanager.h"

#include "game/collisionobject.h"

#include <gtest/gtest.h>

namespace
{
    class cStill : public iCollisionObject
    {
    public:
        float getRadius() override { return 1.0f; }
        const Engine::cVector2& getPosition() override { return m_position; }
        float getPathOffset() override { return 0.0f; }
        cSplinePath* getPath() override { return nullptr; }
        void attachToPath(cSplinePath*) override {}
        bool canMove() override { return false; }
        void setSpeed(float) override {}
        float getSpeed() override { return 0.0f; }
        float getOwnSpeed() override { return 0.0f; }
        bool isOnPath() override { return false; }
        int getCollisionKind() override { return kCollisionObstacle; }
        int getCrossroadId() override { return 0; }
        void setCrossroadId(int) override {}

        Engine::cVector2 m_position;
    };

    TEST(ConstructionsManager, CollisionObjectsLeaveByIdentityAndRepeatedRemovalsAreHarmless)
    {
        cConstructionsManager manager;
        cStill a, b;
        manager.registerCollisionObject(&a);
        manager.registerCollisionObject(&b);
        manager.registerCollisionObject(&a);
        manager.registerCollisionObject(nullptr);
        ASSERT_EQ(manager.getCollisionObjects().size(), 3u);

        manager.unregisterCollisionObject(&a);
        ASSERT_EQ(manager.getCollisionObjects().size(), 1u) << "every entry of the object goes";
        EXPECT_EQ(manager.getCollisionObjects()[0], &b);
        EXPECT_FALSE(manager.isRegistered(&a));

        // The unit's death, its path end and the manager's clear may all remove it.
        manager.unregisterCollisionObject(&a);
        manager.unregisterCollisionObject(nullptr);
        EXPECT_TRUE(manager.isRegistered(&b));
        EXPECT_EQ(manager.getCollisionObjects().size(), 1u);
    }
}
