// The movers: the oscillation's window, the flying effect's bulged course that stops one step
// short, and the arc flight's flight, growth and fade, drawn on the real device.
#include "guitestkit.h"

#include "effects/arcflight.h"
#include "effects/flyingeffect.h"
#include "effects/oscillation.h"
#include "effects/shortcountdown.h"
#include "gfx/gfxsprite.h"
#include "gui/guiimage.h"

#include <cmath>

namespace
{
    using namespace guitest;

    TEST(Oscillation, SwingsOnlyInsideItsWindowAndForEverWithoutAnEnd)
    {
        cOscillation shake;
        shake.setBase(10.0f);
        // The first two arguments bound the window at 1 and 2 seconds. The others are the
        // amplitude 3, the damping 0.5 and the angular speed 20 of the formula below.
        shake.setup(1.0f, 2.0f, 3.0f, 0.5f, 20.0f);
        EXPECT_EQ(shake.update(0.5f), 10.0f) << "before the window";
        EXPECT_FALSE(shake.isFinished());
        // The time is now 0.5 + 0.75 = 1.25, yet the expected phase is 0.75 and not 0.25: the
        // whole step that enters the window counts, not just the part of it past 1.
        EXPECT_FLOAT_EQ(shake.update(0.75f), 10.0f + 3.0f * std::exp(-0.5f * 0.75f) * std::sin(20.0f * 0.75f)) << "the phase counts from the window";
        EXPECT_EQ(shake.update(1.0f), 10.0f) << "after the window";
        EXPECT_TRUE(shake.isFinished());

        cOscillation forever;
        forever.setBase(-1.0f);
        // With an end of 0 the start of 5 has no effect either: a hundred steps of 0.25 give a
        // phase of 25, with nothing taken off for the start.
        forever.setup(5.0f, 0.0f, 2.0f, 0.0f, 1.0f);
        float value = 0.0f;
        for (int i = 0; i < 100; ++i)
            value = forever.update(0.25f);
        EXPECT_FLOAT_EQ(value, -1.0f + 2.0f * std::sin(25.0f)) << "an end time of 0 ignores the window";
        EXPECT_EQ(forever.getBase(), -1.0f);
    }

    TEST(ShortCountdown, TicksDownToTheEpsilon)
    {
        cShortCountdown countdown;
        EXPECT_TRUE(countdown.isExpired());
        // Quarter steps are exact in binary: 0.5 falls to 0.25, which is still running, then to 0,
        // which is expired. A third tick must leave 0 and not -0.25.
        countdown.m_timeLeft = 0.5f;
        countdown.tick(0.25f);
        EXPECT_FALSE(countdown.isExpired());
        countdown.tick(0.25f);
        EXPECT_TRUE(countdown.isExpired());
        countdown.tick(0.25f);
        EXPECT_EQ(countdown.m_timeLeft, 0.0f) << "no further ticks once expired";
    }

    class MoversTest : public GuiTest
    {
    protected:
        void SetUp() override
        {
            GuiTest::SetUp();
            startGui();
        }
    };

    TEST_F(MoversTest, TheFlyingEffectBulgesAtHalfTimeAndStopsOneStepShort)
    {
        auto* dialog = node(
            "<dialog><award name=\"award_sparks\" flying_time=\"1\">"
            "<start_position anchor=\"0\" position=\"100,100\"/><middle_position anchor=\"0\" position=\"300,50\"/>"
            "<finish_position anchor=\"0\" position=\"500,300\"/></award></dialog>");
        cFlyingEffect flight(dialog, "award");
        EXPECT_EQ(flight.getFlyingTime(), 1.0f);
        flight.update(0.25f);
        EXPECT_EQ(flight.getCurrentPosition().x, 0.0f) << "nothing moves before the first start";

        // This moves the finish from (500, 300) to (500, 400), so the straight course spans 400
        // across and 300 down.
        flight.setFinishOffset(Engine::cVector2(0, 100));
        flight.start();
        EXPECT_EQ(flight.getCurrentPosition().x, 100.0f);
        // An update places the effect by the time flown so far and then adds its step, so this one
        // shows time 0 and the next two show 0.25 and 0.5.
        flight.update(0.25f);
        EXPECT_NEAR(flight.getCurrentPosition().x, 100.0f, 1e-3f) << "the first update shows the start";
        EXPECT_EQ(flight.getCurrentPosition().y, 100.0f);
        flight.update(0.25f);
        flight.update(0.25f);
        // Halfway along the straight line is (300, 250). The bulge is at its full -210 there, as
        // sin(pi / 2) is 1, and it acts on x alone.
        EXPECT_NEAR(flight.getCurrentPosition().x, 300.0f - 210.0f, 1e-3f) << "midpoint shifted by (-210, 0)";
        EXPECT_NEAR(flight.getCurrentPosition().y, 250.0f, 1e-3f);
        // The first of these updates shows 0.75 and brings the time to the full second; the other
        // nine leave the position alone.
        for (int i = 0; i < 10; ++i)
            flight.update(0.25f);
        // sin(pi * 0.25) equals sin(pi * 0.75), so this is the bulge at three quarters, about
        // -148.5, which puts x near 400 - 148.5 = 251.5.
        const float bulge = -210.0f * std::sin(3.1415927f * 0.25f);
        EXPECT_NEAR(flight.getCurrentPosition().x, 100.0f + 400.0f * 0.75f + bulge, 1e-3f) << "stays one step short";
        EXPECT_NEAR(flight.getCurrentPosition().y, 100.0f + 300.0f * 0.75f, 1e-3f);
        flight.draw();
    }

    TEST_F(MoversTest, TheFlyingEffectStartsAtItsAnchoredStartAndWithoutItsElementStaysInert)
    {
        auto* dialog = node("<dialog><award flying_time=\"2\"><start_position anchor=\"4\" position=\"10,-20\"/></award></dialog>");
        cFlyingEffect flight(dialog, "award");
        flight.start();
        const float w = static_cast<float>(gfxRenderer::getScreenWidth());
        const float h = static_cast<float>(gfxRenderer::getScreenHeight());
        // Anchor 4 measures from the screen's centre, and start() applies it at once, before any
        // update.
        EXPECT_EQ(flight.getCurrentPosition().x, w / 2 + 10.0f);
        EXPECT_EQ(flight.getCurrentPosition().y, h / 2 - 20.0f);
        m_renderer->setCameraOffset(5.0f, 7.0f);
        // Anchor 2 measures inwards from the right and bottom edges, so the point is subtracted,
        // while the camera offset is added.
        const Engine::cVector2 placed = cFlyingEffect::placeByAnchor(Engine::cVector2(10, 20), 2);
        EXPECT_EQ(placed.x, w - 10.0f + 5.0f);
        EXPECT_EQ(placed.y, h - 20.0f + 7.0f);
        m_renderer->setCameraOffset(0.0f, 0.0f);

        // The dialog has no such child, so start, update and draw must all cope with a null effect
        // and leave the position at 0.
        cFlyingEffect missing(dialog, "other");
        EXPECT_EQ(missing.getFlyingTime(), 0.0f);
        EXPECT_EQ(missing.getEffect(), nullptr);
        missing.start();
        missing.update(1.0f);
        missing.draw();
        EXPECT_EQ(missing.getCurrentPosition().x, 0.0f);
    }

    std::string heartElement(const char* extra)
    {
        // The extra attributes land inside the opening tag, hence the space before them. The
        // std::string is needed because two plain character pointers cannot be added.
        return "<dialog><hearts moving_time=\"1\" scaling_time=\"1\" max_scale=\"2\" start_pos=\"100,200\" medal_offset=\"10,20\" " +
               std::string(extra) + ">" + box("heart_image", 0, 0, 20, 20, "FFFF0000") + "</hearts></dialog>";
    }

    TEST_F(MoversTest, TheArcFlightFliesToTheMedalThenGrowsAndFades)
    {
        cArcFlight hearts(node(heartElement("max_arc=\"0,-100\" angle_step=\"90\"")), "hearts");
        ASSERT_NE(hearts.getImage(), nullptr);
        EXPECT_EQ(hearts.getState(), cArcFlight::kWaiting);
        hearts.update(0.5f);
        EXPECT_EQ(hearts.getState(), cArcFlight::kWaiting);

        hearts.flyTo(Engine::cVector2(310, 420));
        EXPECT_EQ(hearts.getTarget().x, 300.0f) << "aims at the point less the medal offset";
        EXPECT_EQ(hearts.getTarget().y, 400.0f);
        // The position comes from the time before the step, so the image is still at its start,
        // while the angle already includes the step: 90 * 0.5 = 45.
        hearts.update(0.5f);
        EXPECT_EQ(hearts.getCurrentPosition().x, 100.0f);
        EXPECT_EQ(hearts.getAngle(), 45.0f);
        // Halfway from (100, 200) to (300, 400) is (200, 300), and the arc of (0, -100) counts in
        // full there.
        hearts.update(0.5f);
        EXPECT_NEAR(hearts.getCurrentPosition().x, 200.0f, 1e-3f);
        EXPECT_NEAR(hearts.getCurrentPosition().y, 300.0f - 100.0f, 1e-3f) << "the arc at its height halfway";
        EXPECT_EQ(hearts.getImage()->getPosition().x, hearts.getCurrentPosition().x);
        // The two updates before used up the moving_time of 1, so this one finds the flight over
        // and turns to the fade.
        hearts.update(0.5f);
        EXPECT_EQ(hearts.getState(), cArcFlight::kFading);

        // Half a second into the fade: scale 1.5, alpha 0.5.
        hearts.update(0.5f);
        // A step of 0 shows the state reached by the update before without moving time on.
        hearts.update(0.0f);
        EXPECT_EQ(hearts.getAngle(), 0.0f);
        EXPECT_FLOAT_EQ(hearts.getScale(), 1.5f);
        EXPECT_FLOAT_EQ(hearts.getImage()->getSprite()->getAlpha(), 0.5f);
        hearts.draw();
        const Engine::sSpriteVertex* v = hearts.getImage()->getSprite()->getDrawState().m_vertices;
        EXPECT_NEAR(v[3].m_x - v[0].m_x, 30.0f, 1e-3f) << "drawn at 1.5 times its 20 units";
        EXPECT_NEAR(v[0].m_x, hearts.getCurrentPosition().x, 1e-3f);
        // The sample at 28 lies inside the grown 30 units but outside the plain 20, so it depends
        // on the scaling. Red at half alpha over black gives 0x80.
        EXPECT_TRUE(near(at(hearts.getCurrentPosition().x + 28, hearts.getCurrentPosition().y + 28), 0xFF800000, 8));

        // This brings the fade to its scaling_time of 1, and the short step after it goes past the
        // end.
        hearts.update(0.5f);
        hearts.update(0.1f);
        EXPECT_EQ(hearts.getState(), cArcFlight::kWaiting) << "back to the start when the fade ends";
        EXPECT_EQ(hearts.getCurrentPosition().x, 100.0f);
        EXPECT_EQ(hearts.getImage()->getSprite()->getAlpha(), 1.0f);
    }

    TEST_F(MoversTest, AnArcFlightWithoutItsElementDrawsNothing)
    {
        cArcFlight none(node("<dialog/>"), "hearts");
        EXPECT_EQ(none.getState(), cArcFlight::kNotLoaded);
        EXPECT_EQ(none.getImage(), nullptr);
        none.flyTo(Engine::cVector2(1, 1));
        none.update(0.5f);
        none.draw();
        EXPECT_EQ(m_renderer->getQueuedQuads(), 0u);
        cArcFlight defaults(node(heartElement("")), "hearts");
        EXPECT_FLOAT_EQ(defaults.getScale(), 1.0f);
        // The medal offset makes the target (-10, -20), so x halfway is 100 - 55 - 210 = -165.
        defaults.flyTo(Engine::cVector2(0, 0));
        defaults.update(0.5f);
        defaults.update(0.5f);
        EXPECT_NEAR(defaults.getCurrentPosition().x, 100.0f + (-10.0f - 100.0f) * 0.5f - 210.0f, 1e-3f) << "the default arc (-210, 0)";
        EXPECT_EQ(defaults.getAngle(), 46.0f) << "46 degrees a second by default";
    }
}
