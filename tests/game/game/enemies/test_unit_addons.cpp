// A unit's add-ons over the real renderer and exploding manager: the flying unit's shadow read
// back from the device below the unit, animated parts placed in the owner's frame, and effects
// fixed on a unit following it (or staying inert without an effect).
#include "game/enemies/aircraftshadow.h"
#include "game/enemies/animparts.h"
#include "game/enemies/smoke.h"

#include "effectstestkit.h"

#include "effects/emitters/matrix.h"
#include "gfx/gfxanimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace effectstest;

namespace
{
    constexpr float kQuarterTurn = 1.5707963f;

    class UnitAddOnsTest : public EffectsTest
    {
    protected:
        // A 16 x 4 red bar with its hot spot in the middle, on a white frame.
        void startScene()
        {
            writeData("bar.raw", rawImage(16, 4, [](int, int) { return kRed; }));
            writeEffect("particles/square.ember", squareEffect(kBlue));
            writeCatalogue("<effect name=\"exhaust\" filename=\"particles/square.ember\" loop=\"-1\"/>");
            start();
            m_renderer->clear(1, 1, 1, 1);
        }

        static std::string bar(const std::string& name, const std::string& attributes = "")
        {
            return "<" + name + " texture=\"bar.raw\" rect=\"0,0,16,4\" hotspot=\"8,2\" " + attributes + "/>";
        }
    };
}

TEST_F(UnitAddOnsTest, AShadowLiesAltitudeUnitsBelowTheUnitTintedByItsColourAndTurnedAndScaledLikeIt)
{
    startScene();
    struct sCase
    {
        const char* shadowColour;
        uint32_t drawn;
    };
    // No colour: the unit's picture untinted; a half-transparent black: grey over the white frame.
    for (const sCase& c : {sCase{"", kRed}, sCase{" shadow_color=\"80000000\"", 0xFF7F7F7F}})
    {
        SCOPED_TRACE(c.shadowColour);
        auto unit = parseNode("<fighter>" + bar("base") + "<aircraft altitude=\"40\" altitude_lower=\"25\"" + c.shadowColour + "/></fighter>");
        cAircraftShadow shadow("base");
        shadow.load(unit.get());
        ASSERT_TRUE(shadow.isLoaded());
        EXPECT_EQ(shadow.getAltitudeMax(), 40.0f);
        EXPECT_EQ(shadow.getAltitudeMin(), 25.0f);
        m_renderer->clear(1, 1, 1, 1);
        // Turned a quarter and doubled, the bar stands 32 units tall and 8 wide round (200, 240).
        shadow.draw(200, 200, kQuarterTurn, 2.0f);
        EXPECT_TRUE(near(at(200, 240 + 12), c.drawn, 4)) << std::hex << at(200, 252);
        EXPECT_TRUE(near(at(200 + 12, 240), kWhite)) << std::hex << at(212, 240);
        EXPECT_TRUE(near(at(200, 200), kWhite)) << std::hex << at(200, 200);
    }
}

TEST_F(UnitAddOnsTest, AUnitWithoutAnAircraftChildHasAnInertShadow)
{
    startScene();
    auto unit = parseNode("<tank>" + bar("base") + "</tank>");
    cAircraftShadow shadow("base");
    shadow.load(unit.get());
    EXPECT_FALSE(shadow.isLoaded());
    EXPECT_EQ(shadow.getPicture(), nullptr);
    shadow.update(1.0f);
    shadow.draw(200, 200, 0.0f, 1.0f);
    EXPECT_TRUE(near(at(200, 200), kWhite));

    // An interceptor's shadow is the element's own picture.
    auto interceptor = parseNode("<plane texture=\"bar.raw\" rect=\"0,0,16,4\" hotspot=\"8,2\"><aircraft altitude=\"30\"/></plane>");
    cAircraftShadow own("");
    own.load(interceptor.get());
    ASSERT_TRUE(own.isLoaded());
    own.draw(300, 300, 0.0f, 1.0f);
    EXPECT_TRUE(near(at(300, 330), kRed)) << std::hex << at(300, 330);
}

TEST_F(UnitAddOnsTest, APartTurnsWithItsOwnerAroundTheOwnersPosition)
{
    startScene();
    auto element = parseNode(bar("part", "position=\"10,0\""));
    cAnimParts part(element.get());
    EXPECT_EQ(part.getOffset().x, 10.0f);
    const Engine::cVector2 owner(100, 50);
    struct sCase
    {
        float angle;
        float x, y;
    };
    for (const sCase& c : {sCase{0.0f, 110, 50}, sCase{kQuarterTurn, 100, 60}, sCase{2 * kQuarterTurn, 90, 50}})
    {
        SCOPED_TRACE(c.angle);
        part.setPlacement(owner, c.angle, cMatrix(c.angle));
        EXPECT_NEAR(part.getWorldPosition().x, c.x, 1e-4f);
        EXPECT_NEAR(part.getWorldPosition().y, c.y, 1e-4f);
        EXPECT_EQ(part.getAngle(), c.angle);
    }
    // Drawn where it was placed last, at its angle: the bar lies across at (90, 50), its red
    // tinted green to black.
    part.setColor(kGreen);
    part.draw(1.0f);
    EXPECT_TRUE(near(at(90 + 6, 50), kBlack)) << std::hex << at(96, 50);
    EXPECT_TRUE(near(at(90, 50 + 6), kWhite)) << std::hex << at(90, 56);
}

TEST_F(UnitAddOnsTest, AnEffectOnAUnitFollowsItsPlaceAndHeadingAndAnUnknownOneIsInert)
{
    startScene();
    auto exhaust = parseNode("<effect name=\"exhaust\" position=\"-10,0\"/>");
    cSmoke smoke(exhaust.get(), Engine::cVector2(300, 300));
    ASSERT_NE(smoke.getEffect(), nullptr);
    EXPECT_EQ(smoke.getName(), "exhaust");
    smoke.setPlacement(Engine::cVector2(300, 300), cMatrix(kQuarterTurn));
    smoke.setAngle(kQuarterTurn);
    ASSERT_NE(smoke.getEffect()->getPosition(), nullptr);
    EXPECT_NEAR(smoke.getEffect()->getPosition()->x, 300.0f, 1e-4f);
    EXPECT_NEAR(smoke.getEffect()->getPosition()->y, 290.0f, 1e-4f);
    smoke.draw();

    auto unknown = parseNode("<effect name=\"nothing\" position=\"3,4\"/>");
    cSmoke inert(unknown.get(), Engine::cVector2(0, 0));
    EXPECT_EQ(inert.getEffect(), nullptr);
    inert.setPlacement(Engine::cVector2(1, 1), cMatrix(0.0f));
    inert.setAngle(1.0f);
    inert.draw();
}

TEST_F(UnitAddOnsTest, WithoutTheExplodingManagerAnEffectOnAUnitIsInert)
{
    startScene();
    setExplodingManager(nullptr);
    auto exhaust = parseNode("<effect name=\"exhaust\"/>");
    cSmoke smoke(exhaust.get(), Engine::cVector2(0, 0));
    EXPECT_EQ(smoke.getEffect(), nullptr);
    smoke.draw();
}
