// Flight ramps and figures, and the crash-point search on the units' harness: ramp ends and their
// saved records, a turn of nothing, an orbit along its own offset, and where findAimPoint puts
// the point for each request, near a road's ends and on a short road.
#include "unitsharness.h"

#include "../../../engine/xml/bytefile.h"

#include "game/aircraft/airmaneuvers.h"
#include "game/aircraft/serialisabletween.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "motion/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

namespace
{

    // A bare flyer over the figures: position, heading and a constant angular speed.
    class cFlyer : public cAirManeuvers
    {
    public:
        // The figures read and move the flyer through these overrides, so a test sets and checks
        // the public fields directly. getAngle returns a reference to m_angle, so a figure can
        // change the heading through it as well as through setAngle.
        const Engine::cVector2& getPosition() override { return m_position; }
        void setPosition(const Engine::cVector2& point) override { m_position = point; }
        float& getAngle() override { return m_angle; }
        void setAngle(float angle) override { m_angle = angle; }
        // The argument is ignored. At 1 rad/s, a step of 0.5 s turns the flyer by 0.5 rad.
        float getSpeed(float) override { return m_speed; }

        Engine::cVector2 m_position;
        float m_angle = 0.0f;
        float m_speed = 1.0f;
    };

    // Builds a tween record by hand: the raw bytes of four floats in the order begin, end,
    // duration, time, 16 bytes in all. It checks nothing, so it can also build the records that a
    // load has to refuse.
    std::string record(float begin, float end, float duration, float time)
    {
        const float values[4] = {begin, end, duration, time};
        return std::string(reinterpret_cast<const char*>(values), sizeof(values));
    }
}

// With a duration of zero there is no time to ramp over, so the two types must each pick an end:
// the linear one stays at 2, the exponential one jumps to 8.
TEST(FlightRamps, ZeroDurationsGiveTheLinearBeginAndTheExponentialEnd)
{
    cLinearTween linear(2.0f, 8.0f, 0.0f);
    cExpoTween expo(2.0f, 8.0f, 0.0f);
    EXPECT_FLOAT_EQ(linear.step(0.5f), 2.0f);
    EXPECT_FLOAT_EQ(expo.step(0.5f), 8.0f);
    // step adds to the time already run. One second of two gives 5; five more would run to 6 s,
    // past the duration, and the value must stop at 10.
    cLinearTween half(0.0f, 10.0f, 2.0f);
    EXPECT_FLOAT_EQ(half.step(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(half.step(5.0f), 10.0f) << "held at the end";
    EXPECT_TRUE(half.isFinished());
    // The curve 1 - 2^(-10 t / d) gives 1 - 2^-1 = 0.5 at a tenth of the duration, hence 5 out of
    // 10.
    cExpoTween eased(0.0f, 10.0f, 1.0f);
    EXPECT_NEAR(eased.step(0.1f), 10.0f * 0.5f, 1e-4f) << "half way after a tenth";
}

TEST(FlightRamps, EachRampComesBackFromItsRecordAndABadRecordChangesNothing)
{
    // Both ramps are stepped before the save, so their times (1.5 and 0.25) differ from the zero
    // of a fresh tween and a lost time field would show.
    cLinearTween linear(1.0f, 3.0f, 4.0f);
    linear.step(1.5f);
    cExpoTween expo(-5.0f, 7.0f, 2.0f);
    expo.step(0.25f);
    for (cSerializableTween* saved : {static_cast<cSerializableTween*>(&linear), static_cast<cSerializableTween*>(&expo)})
    {
        qmtest::cByteFile file;
        saved->save(&file);
        qmtest::cByteFile back(file.bytes());
        // Loading into the plain base type shows that both ramps share one record layout. The
        // comparisons are exact, because a saved float must come back unchanged.
        cSerializableTween loaded;
        ASSERT_TRUE(loaded.loadRecord(&back));
        EXPECT_EQ(loaded.begin, saved->begin);
        EXPECT_EQ(loaded.end, saved->end);
        EXPECT_EQ(loaded.duration, saved->duration);
        EXPECT_EQ(loaded.time, saved->time);
    }
    // One fault per record: a byte too short, an end that is not a number, an infinite duration, a
    // negative duration, a time of 4 past a duration of 3, and a negative time.
    const std::string bad[] = {record(1, 2, 3, 1).substr(0, 15), record(1, NAN, 3, 1), record(1, 2, INFINITY, 1),
                               record(1, 2, -1, 0), record(1, 2, 3, 4), record(1, 2, 3, -1)};
    for (const std::string& bytes : bad)
    {
        // The ramp starts with values that no bad record holds together, so even one field taken
        // over before the refusal would be noticed. A load has to check the whole record before it
        // changes anything.
        cLinearTween kept(9.0f, 10.0f, 1.0f);
        qmtest::cByteFile file(bytes);
        kept.load(&file);
        EXPECT_FALSE(kept.begin != 9.0f || kept.end != 10.0f || kept.duration != 1.0f || kept.time != 0.0f);
    }
}

TEST(FlightFigures, ANullTurnNeitherTurnsNorMovesAndAnOrbitAlongItsOffsetStaysPut)
{
    cFlyer flyer;
    flyer.m_position = Engine::cVector2(10, 20);
    flyer.m_angle = 0.3f;
    // With nothing left to turn, turnAndFly must not move the flyer either, though 0.1 s at speed
    // 50 would otherwise carry it 5 units. The checks are exact for that reason.
    flyer.setPendingTurn(0.0f);
    flyer.turnAndFly(0.1f, 50.0f);
    EXPECT_EQ(flyer.m_position.x, 10.0f);
    EXPECT_EQ(flyer.m_position.y, 20.0f);
    EXPECT_EQ(flyer.m_angle, 0.3f);

    // Heading straight along the offset from the centre: no sense to circle in.
    const Engine::cVector2 centre(100, 100);
    // The offset runs from the centre to the flyer: (100, 100) + (0, 70) = (100, 170). It points
    // along +y, the same way as a heading of pi / 2, so the heading favours neither side to circle
    // to.
    const Engine::cVector2 offset(0, 70);
    flyer.m_position = Engine::cVector2(100, 170);
    flyer.m_angle = std::numbers::pi_v<float> / 2.0f;
    const Engine::cVector2 out = flyer.orbit(0.1f, centre, 1.0f, offset);
    EXPECT_FLOAT_EQ(out.x, 0.0f);
    EXPECT_FLOAT_EQ(out.y, 70.0f);
    EXPECT_FLOAT_EQ(flyer.m_position.x, 100.0f);
    EXPECT_FLOAT_EQ(flyer.m_position.y, 170.0f);
    EXPECT_FLOAT_EQ(flyer.m_angle, std::numbers::pi_v<float> / 2.0f);

    // Heading across the offset: a step of w dt around the centre, heading along the move.
    flyer.m_angle = std::numbers::pi_v<float>;
    // Heading pi points to -x, across an offset at angle pi / 2, which picks the sense in which
    // that angle grows. One step adds 1.0 * 0.1 rad at the same radius, so x becomes about 100 -
    // 70 * sin(0.1) = 93.
    const Engine::cVector2 turned = flyer.orbit(0.1f, centre, 1.0f, offset);
    EXPECT_NEAR(turned.getAngle(), std::numbers::pi_v<float> / 2.0f + 0.1f, 1e-4f);
    EXPECT_NEAR(turned.length(), 70.0f, 1e-3f);
    // The cosine is exactly -1 at pi, so a larger value shows that the heading has followed the
    // move round the circle.
    EXPECT_GT(std::cos(flyer.m_angle), -1.0f);
    EXPECT_LT(flyer.m_position.x, 100.0f) << "moved the way it heads";

    // A pending quarter turn to the left is made at w dt a step while moving on.
    flyer.m_position = Engine::cVector2(0, 0);
    flyer.m_angle = 0.0f;
    // From heading 0, a target straight up the y axis needs a turn of pi / 2, about 1.571 rad.
    // aimTurnAt just stores it; turnAndFly then works it off step by step.
    flyer.aimTurnAt(Engine::cVector2(0, 100));
    EXPECT_NEAR(flyer.getPendingTurn(), std::numbers::pi_v<float> / 2.0f, 1e-5f);
    flyer.turnAndFly(0.5f, 10.0f);
    EXPECT_NEAR(flyer.m_angle, 0.5f, 1e-5f);
    // The move uses the heading from before the turn: 10 * 0.5 = 5 along x. Turning first would
    // give 5 * cos(0.5), about 4.39, well outside the tolerance.
    EXPECT_NEAR(flyer.m_position.x, 5.0f, 1e-4f);
    EXPECT_NEAR(flyer.getPendingTurn(), std::numbers::pi_v<float> / 2.0f - 0.5f, 1e-5f);
}

namespace
{
    using unitstest::UnitsTest;

    // A long road (about 1,900 points) and a short one (under 193).
    const std::string kRoads =
        "<path id=\"0\" base_index=\"0\">" + unitstest::roadPoints({{-40, 300}, {400, 300}, {960, 300}}) + "</path>"
        "<path id=\"1\" base_index=\"0\">" + unitstest::roadPoints({{100, 500}, {130, 500}, {160, 500}}) + "</path>";

    // The speed of 0 keeps a unit where it was put. The health is 100 + id (soldier 100, tank 102,
    // motorcycle 101), so a plan's power tells which unit the search chose.
    std::string unit(const std::string& name, int id, int kind)
    {
        return "<" + name + " internal_id=\"" + std::to_string(id) + "\" kind=\"" + std::to_string(kind) +
               "\" speed=\"0\" health=\"" + std::to_string(100 + id) + "\" money=\"1\" self_radius=\"8\" path_deviation=\"0\"/>";
    }

    class AimPointTest : public UnitsTest
    {
    protected:
        // Starts the harness with four unit types, one for each kind from 0 to 3, and with the
        // given roads. An empty string gives a mission without roads.
        void begin(const std::string& paths)
        {
            unitstest::sFixture fixture;
            fixture.units = unit("soldier", 0, 0) + unit("moto", 1, 3) + unit("tank", 2, 1) + unit("fighter", 6, 2);
            fixture.paths = paths;
            start(fixture);
        }

        cSplinePath* road(int index) { return (*enemies().getPaths())[index].get(); }

        // Puts a unit on a road; the tests give the offset in road points, counted from the start.
        // The null check does not stop the test, so callers go on to use the result as it is.
        cEnemyBase* put(int id, int path, float offset)
        {
            cEnemyBase* unit = enemies().spawnUnit(id, 0xFFFFFFFF, path, offset);
            EXPECT_NE(unit, nullptr);
            return unit;
        }

        // The index is narrowed to unsigned, so it must not be negative. The -1 marker in the case
        // table below has to be dealt with before this is called.
        Engine::cVector2 point(int path, long long index)
        {
            Engine::cVector2 p;
            EXPECT_TRUE(road(path)->getPoint(static_cast<unsigned>(index), p));
            return p;
        }

        // Tests that look at the coefficients fill these first with a value other than zero, which
        // separates a copied set from the zeros of a plan that found nothing.
        cArray<float, 11> m_coefficients;
    };

    void expectAt(const sAimPoint& plan, const Engine::cVector2& at, const char* label)
    {
        EXPECT_NEAR(plan.position.x, at.x, 1e-3f) << label;
        EXPECT_NEAR(plan.position.y, at.y, 1e-3f) << label;
    }
}

TEST_F(AimPointTest, WithoutAFlagOrAnythingToFindTheGivenPointStands)
{
    begin("");
    ASSERT_TRUE(enemies().getPaths() == nullptr || enemies().getPaths()->empty());
    // With 2.0 passed in, the zero expected in the plan proves that the coefficients are not
    // copied when no enemy is found.
    m_coefficients.fill(2.0f);
    const Engine::cVector2 at(123, 456);
    // Both runs must give the same plain result, once because nothing was asked for and once
    // because there is nothing to find.
    for (bool flag : {false, true})
    {
        const sAimPoint plan = cAirManeuvers::findAimPoint(at, 50.0f, flag, flag, m_coefficients);
        expectAt(plan, at, flag ? "flags, no enemy, no road" : "no flag");
        EXPECT_FALSE(plan.explode);
        EXPECT_FALSE(plan.antitank);
        EXPECT_EQ(plan.path, nullptr);
        EXPECT_EQ(plan.power, 0.0f);
        EXPECT_EQ(plan.coefficients[0], 0.0f);
    }
}

TEST_F(AimPointTest, ExplosionsAndAntitankStrikesFindTheirEnemyAndMoveAlongItsRoad)
{
    begin(kRoads);
    const long long n = road(0)->getPointsCount();
    // These guards keep the offsets meaningful: the long road must hold points up to 1000 and 96
    // ahead with room to spare, and the short one must be under the 193 points that the search
    // needs to move along a road.
    ASSERT_GT(n, 1500);
    ASSERT_LT(road(1)->getPointsCount(), 193u);
    m_coefficients.fill(1.0f);
    const Engine::cVector2 centre(400, 300);
    const float everywhere = 2000.0f;

    // Explode: the non-aircraft nearest its goal (the plane is nearer still), staying where it
    // is in the middle of the road.
    put(0, 0, 600.0f);
    // The tank at 900 is ahead of the soldier at 600, so it is nearer its goal and must win. The
    // plane at 1000 must not be considered.
    cEnemyBase* tank = put(2, 0, 900.0f);
    put(6, 0, 1000.0f);
    sAimPoint plan = cAirManeuvers::findAimPoint(centre, everywhere, false, true, m_coefficients);
    expectAt(plan, tank->getPosition(), "explode");
    EXPECT_EQ(plan.path, road(0));
    // The plan takes its power from the chosen enemy's full health and its coefficients from the
    // caller.
    EXPECT_FLOAT_EQ(plan.power, tank->getMaxHealth());
    EXPECT_TRUE(plan.explode);
    EXPECT_FALSE(plan.antitank);
    EXPECT_EQ(plan.coefficients[3], 1.0f);

    // Antitank: vehicles only (classes 1 and 3), 96 points ahead of the nearer to its goal.
    cEnemyBase* moto = put(1, 0, 950.0f);
    // The motorcycle at 950 now leads the tank at 900, so the expected point is near index 950 +
    // 96 = 1046. The index is looked up from its position instead of being assumed.
    plan = cAirManeuvers::findAimPoint(centre, everywhere, true, false, m_coefficients);
    expectAt(plan, point(0, road(0)->findNearestPoint(moto->getPosition()) + 96), "antitank, the motorcycle");
    EXPECT_FLOAT_EQ(plan.power, moto->getMaxHealth());
}

TEST_F(AimPointTest, AnAntitankTieGoesToTheLightVehicle)
{
    begin(kRoads);
    // Both vehicles stand at offset 700, so neither is nearer its goal and the choice rests on the
    // class alone. The motorcycle is put second, and its health of 101 against 102 shows in the
    // power.
    put(2, 0, 700.0f);
    cEnemyBase* moto = put(1, 0, 700.0f);
    const sAimPoint plan = cAirManeuvers::findAimPoint(Engine::cVector2(400, 300), 2000.0f, true, false, m_coefficients);
    EXPECT_FLOAT_EQ(plan.power, moto->getMaxHealth());
}

TEST_F(AimPointTest, NearTheRoadsEndsThePointMovesBackOrStaysAndLowIndexesBecome150)
{
    begin(kRoads);
    const long long n = road(0)->getPointsCount();
    const long long shortCount = road(1)->getPointsCount();
    // One enemy on one road per case. The flag picks the request and the unit for it: a tank for
    // an antitank strike, a soldier for an explosion.
    struct sCase
    {
        const char* label;
        int path;
        float offset;
        bool antitank;
        long long index;  // -1: the enemy's own position
    };
    // The expected index is worked out in float, then cut to an integer, to match the search's
    // rounding: with 1900 points, 1900 - 192.30769 = 1707.69 gives 1707. In the second case n - 50
    // + 96 lies past the last point, so the enemy's own position is expected.
    const sCase cases[] = {
        {"near the end, back to trunc(n - 192.3)", 0, static_cast<float>(n - 100), false, static_cast<long long>(static_cast<float>(n) - 192.30769f)},
        {"ahead past the end: no clamp, the point stays", 0, static_cast<float>(n - 50), true, -1},
        {"below 288.46: index 150", 0, 200.0f, false, 150},
        {"a road under 193 points keeps the point", 1, static_cast<float>(shortCount / 2), false, -1},
    };
    for (const sCase& c : cases)
    {
        // Each case needs the road to itself, because an enemy left from the case before could be
        // chosen instead.
        enemies().clear();
        cEnemyBase* target = put(c.antitank ? 2 : 0, c.path, c.offset);
        const Engine::cVector2 from = target->getPosition();
        // The search is centred on the enemy with a radius of 10, and exactly one of the two flags
        // is set in each case.
        const sAimPoint plan = cAirManeuvers::findAimPoint(from, 10.0f, c.antitank, !c.antitank, m_coefficients);
        expectAt(plan, c.index < 0 ? from : point(c.path, c.index), c.label);
    }
}
