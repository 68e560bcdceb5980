// Collision groups: the pressure model's common speed and the pushed obstacle's death speed,
// merging on contact ahead, splitting when a member leaves, and the pusher of a construction.
#include "game/constructions/collisiongroup.h"
#include "game/constructions/constructionsmanager.h"

#include "game/collisionobject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
    // One body plays every role in these tests: the kind passed in makes it a pusher, an obstacle
    // or a wall. Its getters feed the pressure model, while setSpeed and setDeathSpeed only record
    // what the group hands out, so a test can read the result straight from the fields.
    class cBody : public iCollisionObject, public iPushedObstacle
    {
    public:
        cBody(int kind, float ownSpeed, float x = 0.0f) : m_kind(kind), m_ownSpeed(ownSpeed), m_position(x, 0.0f) {}

        // Two bodies touch when their centres are less than 10 + 10 = 20 apart; the positions in
        // the tests are chosen around that sum.
        float getRadius() override { return 10.0f; }
        const Engine::cVector2& getPosition() override { return m_position; }
        // The offset along the path equals x, so path order and position agree although there is
        // no path object.
        float getPathOffset() override { return m_position.x; }
        cSplinePath* getPath() override { return nullptr; }
        void attachToPath(cSplinePath*) override {}
        bool canMove() override { return m_canMove; }
        void setSpeed(float speed) override { m_speed = speed; }
        float getSpeed() override { return m_speed; }
        float getOwnSpeed() override { return m_ownSpeed; }
        bool isOnPath() override { return true; }
        int getCollisionKind() override { return m_kind; }
        int getCrossroadId() override { return 0; }
        void setCrossroadId(int) override {}
        float getPressure() override { return m_pressure; }

        // These values fix the model's numbers: with resistance 2 and living time 7, a pressure p
        // moves the obstacle at livingDistance * p / (2 * 7).
        float getMaxHealth() override { return 500.0f; }
        float getResistance() override { return 2.0f; }
        int getLivingDistance() override { return m_livingDistance; }
        float getLivingTime() override { return 7.0f; }
        void setDeathSpeed(float speed) override { m_deathSpeed = speed; }

        int m_kind;
        float m_ownSpeed;
        Engine::cVector2 m_position;
        float m_pressure = 0.0f;
        bool m_canMove = true;
        // No expected speed is negative, so -1 left here or in the death speed shows that the
        // group never set it.
        float m_speed = -1.0f;
        float m_deathSpeed = -1.0f;
        int m_livingDistance = 50;
    };

    cBody vehicle(float ownSpeed, float pressure, float x = 0.0f)
    {
        cBody body(kCollisionPusher, ownSpeed, x);
        body.m_pressure = pressure;
        return body;
    }

    // A chain 15 apart along +x, front first, merged from the front backwards: each member
    // touches the back of the group ahead of it.
    void chain(cConstructionsManager& manager, const std::vector<cBody*>& frontFirst)
    {
        // Register all bodies before any merge. A spacing of 15 is below the touching distance of
        // 20, while the member after next, 30 away, is out of reach, so each body touches only its
        // neighbours.
        for (size_t i = 0; i < frontFirst.size(); ++i)
        {
            frontFirst[i]->m_position.x = -15.0f * static_cast<float>(i);
            manager.registerCollisionObject(frontFirst[i]);
        }
        // A failed ASSERT leaves only this helper, not the calling test; the caller's check of the
        // member count then shows the incomplete chain.
        for (size_t i = 1; i < frontFirst.size(); ++i)
            ASSERT_TRUE(manager.checkCollisions(frontFirst[i], 1.0f, 0.0f)) << "member " << i;
    }

    TEST(CollisionGroups, PressureSpeedAndDeathSpeed)
    {
        struct sCase
        {
            const char* name;
            std::vector<float> pressures;
            std::vector<float> ownSpeeds;
            int livingDistance;
            bool wallAhead;
            bool hedgehogStuck;
            float speed;
            float deathSpeed;
        };
        // Pressure 10 gives 50 * 10 / 14, about 35.7, which is under the vehicle's own 40, so no
        // cap applies.
        const float slow = 50.0f * 10.0f / 14.0f;
        // The death speed is maximum health * uncapped speed / living distance. In the second case
        // pressure 20 gives about 71.4: the chain is held at 40, yet the obstacle still loses 500
        // * 71.4 / 50, about 714 health a second.
        const sCase cases[] = {
            {"pushed slower than its drive", {10}, {40}, 50, false, false, slow, 500.0f * slow / 50.0f},
            {"capped, death speed uncapped", {20}, {40}, 50, false, false, 40.0f, 500.0f * 2.0f * slow / 50.0f},
            {"pressures add, the slower caps", {10, 10}, {60, 30}, 50, false, false, 30.0f, 500.0f * 2.0f * slow / 50.0f},
            {"a wall stops the chain", {20}, {40}, 50, true, false, 0.0f, 0.0f},
            {"a member that cannot move stops it", {20}, {40}, 50, false, true, 0.0f, 0.0f},
            {"living distance 0 counts as 1", {10}, {40}, 0, false, false, 1.0f * 10.0f / 14.0f, 500.0f * 10.0f / 14.0f},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            cConstructionsManager manager;
            cBody wall(kCollisionEnergyWire, 0.0f);
            wall.m_canMove = false;
            // Its own speed of 0 must not cap the group: only the vehicles' own speeds do, or the
            // first case would stand still.
            cBody hedgehog(kCollisionObstacle, 0.0f);
            hedgehog.m_livingDistance = c.livingDistance;
            hedgehog.m_canMove = !c.hedgehogStuck;
            std::vector<cBody> vehicles;
            for (size_t i = 0; i < c.pressures.size(); ++i)
                vehicles.push_back(vehicle(c.ownSpeeds[i], c.pressures[i]));
            std::vector<cBody*> members;
            if (c.wallAhead)
                members.push_back(&wall);
            members.push_back(&hedgehog);
            // Take the addresses only once the vector is full, since push_back may move its
            // elements and the manager is given these pointers.
            for (cBody& body : vehicles)
                members.push_back(&body);
            chain(manager, members);

            const cCollisionGroup* group = manager.findGroupOf(&hedgehog);
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(group->getMembers().size(), members.size());
            // The speed is common to the whole group, so the obstacle and the wall are given it
            // too.
            for (cBody* member : members)
                EXPECT_NEAR(member->m_speed, c.speed, 1e-3f);
            EXPECT_NEAR(hedgehog.m_deathSpeed, c.deathSpeed, 1e-2f);
            EXPECT_EQ(manager.getPusherOf(nullptr), nullptr);
        }
    }

    TEST(CollisionGroups, OnlyAFrontMemberMergesWithWhatTouchesItAhead)
    {
        cConstructionsManager manager;
        cBody ahead = vehicle(30, 1, 100.0f), front = vehicle(40, 1, 81.0f), back = vehicle(40, 1, 70.0f);
        // The third body stays unregistered for now: at 70 it is 11 behind the front one, and the
        // backward look below could touch it.
        for (cBody* body : {&ahead, &front})
            manager.registerCollisionObject(body);
        EXPECT_EQ(front.m_speed, 40.0f) << "alone it drives at its own speed";

        // 19 apart with radii 10 + 10: touching, but not ahead when looking backwards.
        EXPECT_FALSE(manager.checkCollisions(&front, -1.0f, 0.0f));
        ASSERT_TRUE(manager.checkCollisions(&front, 1.0f, 0.0f));
        // The merged pair takes the slower own speed, 30 rather than 40.
        EXPECT_EQ(front.m_speed, 30.0f);
        manager.registerCollisionObject(&back);
        // 11 apart from the group's back: merges; then it is no longer a front member.
        ASSERT_TRUE(manager.checkCollisions(&back, 1.0f, 0.0f));
        EXPECT_FALSE(manager.checkCollisions(&front, 1.0f, 0.0f));
        const cCollisionGroup* group = manager.findGroupOf(&back);
        ASSERT_EQ(group->getMembers().size(), 3u);
        // A merge appends behind, so the order stays front first: 100, 81, 70.
        EXPECT_EQ(group->getMembers().front(), &ahead);
        EXPECT_EQ(group->getBehind(&ahead), &front);
        EXPECT_EQ(group->getBehind(&back), nullptr);

        // Exactly at the sum of the radii is not touching.
        cBody far = vehicle(40, 1, 50.0f);
        // It stands at 50, exactly 20 behind the last member at 70.
        manager.registerCollisionObject(&far);
        EXPECT_FALSE(manager.checkCollisions(&far, 1.0f, 0.0f));

        // The middle leaves: the front stays, the back goes alone at its own speed.
        manager.unregisterCollisionObject(&front);
        EXPECT_EQ(manager.findGroupOf(&ahead)->getMembers().size(), 1u);
        EXPECT_EQ(manager.findGroupOf(&front), nullptr);
        ASSERT_NE(manager.findGroupOf(&back), nullptr);
        EXPECT_EQ(manager.findGroupOf(&back)->getMembers().size(), 1u);
        // Back from the group's 30 to its own 40, so the split must work out the speed anew.
        EXPECT_EQ(back.m_speed, 40.0f);

        // Emptied groups go with the next update.
        const size_t before = manager.getGroups().size();
        // A time step of 0 is enough, as the clearing does not depend on time passing.
        manager.update(0.0f);
        EXPECT_LT(manager.getGroups().size(), before);
        for (const auto& left : manager.getGroups())
            EXPECT_FALSE(left->empty());
    }
}
