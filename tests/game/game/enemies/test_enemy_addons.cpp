// A unit's add-ons on the headless harness: the shadow read from its "aircraft" description,
// animated parts and effects made from its description, tinted with the unit, and kept on the
// unit at its heading as it moves.
#include "unitsharness.h"

#include "game/enemies/aircraftshadow.h"
#include "game/enemies/animparts.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/enemies/smoke.h"

#include "effects/emitters/emitter.h"
#include "gfx/gfxanimation.h"

namespace
{
    using namespace unitstest;

    // A road straight down the field: units head at 90 degrees, towards +y.
    const std::string kRoadDown = "<path id=\"0\" base_index=\"0\">" + roadPoints({{300, -40}, {300, 200}, {300, 400}, {300, 700}}) + "</path>";
    const std::string kPicture = "texture=\"quad.raw\" rect=\"0,0,4,4\" hotspot=\"2,2\"";

    class EnemyAddOnsTest : public UnitsTest
    {
    protected:
        void startUnits(const std::string& units)
        {
            sFixture fixture;
            fixture.units = units;
            fixture.paths = kRoadDown;
            fixture.effects = {"exhaust"};
            start(fixture);
        }
    };

    TEST_F(EnemyAddOnsTest, PartsAndEffectsFromTheDescriptionRideOnTheUnitAtItsHeading)
    {
        startUnits("<plane internal_id=\"6\" kind=\"2\" speed=\"600\" health=\"100\" freeze_color=\"FF00FF00\">"
                   "<base " + kPicture + "/><aircraft altitude=\"40\" shadow_color=\"80000000\"/>"
                   "<animations><part position=\"10,0\" " + kPicture + "/><part position=\"0,-5\" " + kPicture + "/></animations>"
                   "<effects><effect name=\"exhaust\" position=\"-10,0\"/><effect name=\"unknown\"/></effects></plane>");
        cEnemyBase* plane = enemies().spawnUnit(6, 0xFFFF0000, 0, 0.0f);
        ASSERT_NE(plane, nullptr);
        ASSERT_TRUE(plane->getShadow()->isLoaded());
        EXPECT_EQ(plane->getShadow()->getAltitude(), 40.0f);
        ASSERT_EQ(plane->getAnimParts().size(), 2u);
        ASSERT_EQ(plane->getEffects().size(), 2u);
        EXPECT_EQ(plane->getAnimParts()[0]->getAnimation()->getColor(), 0xFFFF0000u) << "parts take the unit's tint";
        EXPECT_EQ(plane->getEffects()[1]->getEffect(), nullptr) << "an effect the catalogue lacks stays inert";

        step(30);
        const Engine::cVector2 at = plane->getPosition();
        ASSERT_GT(at.y, 0.0f);
        EXPECT_NEAR(plane->getAngle(), 1.5707963f, 0.01f);
        // (10, 0) in the unit's frame lies 10 units down the field; (0, -5) 5 units to its right.
        EXPECT_NEAR(plane->getAnimParts()[0]->getWorldPosition().x, at.x, 0.2f);
        EXPECT_NEAR(plane->getAnimParts()[0]->getWorldPosition().y, at.y + 10.0f, 0.2f);
        EXPECT_NEAR(plane->getAnimParts()[1]->getWorldPosition().x, at.x + 5.0f, 0.2f);
        EXPECT_NEAR(plane->getAnimParts()[1]->getWorldPosition().y, at.y, 0.2f);
        const Engine::cVector2* exhaust = plane->getEffects()[0]->getEffect()->getPosition();
        ASSERT_NE(exhaust, nullptr);
        EXPECT_NEAR(exhaust->x, at.x, 0.2f);
        EXPECT_NEAR(exhaust->y, at.y - 10.0f, 0.2f);
        plane->draw();

        // The freeze tints the parts with the body; its end gives them the unit's colour back.
        enemies().m_frozen = true;
        step();
        EXPECT_EQ(plane->getAnimParts()[1]->getAnimation()->getColor(), 0xFF00FF00u);
        enemies().m_frozen = false;
        step();
        EXPECT_EQ(plane->getAnimParts()[1]->getAnimation()->getColor(), 0xFFFF0000u);
    }

    TEST_F(EnemyAddOnsTest, AGroundUnitHasAnInertShadowAndNoAddOns)
    {
        startUnits("<soldier internal_id=\"0\" kind=\"0\" speed=\"60\" health=\"100\"><base " + kPicture + "/></soldier>");
        cEnemyBase* soldier = enemies().spawnUnit(0, 0xFFFFFFFF, 0, 0.0f);
        ASSERT_NE(soldier, nullptr);
        EXPECT_FALSE(soldier->getShadow()->isLoaded());
        EXPECT_TRUE(soldier->getAnimParts().empty());
        EXPECT_TRUE(soldier->getEffects().empty());
        step(10);
        soldier->draw();
    }
}
