// Infantry on the units' harness: the route check that jumps to a following road around a blocked
// stretch and home again, and the braking and damage of the wires it walks into.
#include "unitsharness.h"

#include "game/constructions/constructionsmanager.h"
#include "game/constructions/hedgehog.h"
#include "game/constructions/wires.h"
#include "game/enemies/enemymanager.h"
#include "game/enemies/trooperbase.h"
#include "motion/path.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
    // A road at that height every 10 units from x = -40 to 960 (about two spline points a unit).
    std::string points(float y)
    {
        std::vector<Engine::cVector2> out;
        for (int x = -40; x <= 960; x += 10)
            out.push_back(Engine::cVector2(static_cast<float>(x), y));
        return unitstest::roadPoints(out);
    }

    class TrooperTest : public unitstest::UnitsTest
    {
    protected:
        // Soldiers: id 0 walks at 20, id 1 stands; the home road along y = 300 is followed by a
        // parallel road along y = 340.
        void begin()
        {
            writeData("game/towers_world_0.xml",
                      "<w><common><towers><tower_a><level_2><construction size=\"60,20\" damage_sec=\"4,4,4\" "
                      "slow_coof=\"0.5,0.5,0.5\" slow_time=\"2,2,2\"/></level_2><level_3><construction size=\"30,30\" "
                      "self_radius=\"16\"/></level_3></tower_a></towers></common></w>");
            unitstest::sFixture fixture;
            const std::string soldier = "kind=\"0\" health=\"100\" money=\"10\" self_radius=\"8\" path_deviation=\"0\" ";
            fixture.units = "<walker internal_id=\"0\" " + soldier + "speed=\"20\"/><stander internal_id=\"1\" " +
                            soldier + "speed=\"0\"/>";
            fixture.paths = "<path id=\"0\" base_index=\"0\">" + points(300) + "</path>";
            fixture.backgroundChildren =
                "<satellite_pathes><path id=\"7\" satellite_of=\"0\">" + points(340) + "</path></satellite_pathes>";
            start(fixture);
        }

        cPath* home() { return enemies().getPaths()->front().get(); }

        cTrooperBase* soldier(int id, float offset)
        {
            auto* unit = dynamic_cast<cTrooperBase*>(enemies().spawnUnit(id, 0xFFFFFFFF, 0, offset));
            EXPECT_NE(unit, nullptr);
            return unit;
        }

        // Battle frames: the units, then the constructions.
        void battle(int frames)
        {
            for (int i = 0; i < frames; ++i)
            {
                step();
                constructions().update(kStep);
            }
        }

        cEngineeringConstruction* blockAt(float offset)
        {
            Engine::cVector2 at;
            EXPECT_TRUE(home()->getPointAt(offset, at));
            cEngineeringConstruction* hedgehog = constructions().createHedgehog(at, home());
            EXPECT_NE(hedgehog, nullptr);
            return hedgehog;
        }
    };
}

TEST_F(TrooperTest, ABlockedHomeRoadSendsItAheadOnTheFollowingRoad)
{
    const struct
    {
        const char* name;
        // The soldier's offset from the road's start (negative: from its end) and the blocker's
        // offset from the soldier.
        float at;
        float blocker;
        bool jumps;
    } cases[] = {
        {"blocked ahead", 600.0f, 80.0f, true},
        {"blocked behind", 600.0f, -30.0f, true},
        {"clear", 600.0f, 200.0f, false},
        {"20 points from the end", -20.0f, -30.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        begin();
        const float at = c.at >= 0.0f ? c.at : static_cast<float>(home()->getPointsCount() - 1) + c.at;
        cTrooperBase* unit = soldier(1, at);
        blockAt(at + c.blocker);
        battle(60);
        ASSERT_EQ(unit->isJumping(), c.jumps);
        EXPECT_EQ(unit->getPath(), home()) << "the home road stays its road";
        if (c.jumps)
        {
            cPath* following = home()->getNextPaths().front();
            EXPECT_EQ(unit->getCurrentPath(), following);
            const unsigned index = following->findNearestPointFrom(
                [&] { Engine::cVector2 p; home()->getPoint(static_cast<unsigned>(at), p); return p; }(),
                static_cast<unsigned>(at));
            EXPECT_EQ(unit->getPathOffset(), static_cast<float>(index) + 80.0f);
        }
        else
            EXPECT_EQ(unit->getCurrentPath(), home());
        TearDown();
        SetUp();
    }
}

TEST_F(TrooperTest, ItReturnsHomeOnlyWhenBothCirclesOnTheHomeRoadAreClear)
{
    begin();
    cTrooperBase* unit = soldier(0, 600.0f);
    cEngineeringConstruction* blocker = blockAt(680.0f);
    ASSERT_TRUE(stepUntil([&] { return unit->isJumping(); }, 60));
    cSplinePath* bypass = unit->getCurrentPath();
    ASSERT_NE(bypass, home());
    ASSERT_TRUE(stepUntil([&] { return !unit->isJumping(); }, 600)) << "it lands on the bypass";
    EXPECT_NEAR(unit->getAngle(), bypass->getDirectionAt(static_cast<unsigned>(unit->getPathOffset())), 0.001f);
    constructions().removeConstruction(blocker);

    // Standing on the bypass, it waits while either circle on the home road is taken.
    unit->setSpeed(0.0f);
    const float nearest = static_cast<float>(home()->findNearestPoint(unit->getPosition()));
    for (float taken : {80.0f, -30.0f})
    {
        SCOPED_TRACE(taken);
        cEngineeringConstruction* hedgehog = blockAt(nearest + taken);
        step(60);
        EXPECT_EQ(unit->getCurrentPath(), bypass);
        constructions().removeConstruction(hedgehog);
    }
    ASSERT_TRUE(stepUntil([&] { return unit->getCurrentPath() == home(); }, 60));
    EXPECT_TRUE(unit->isJumping());
    EXPECT_NEAR(unit->getPathOffset(), nearest + 80.0f, 1.0f) << "80 points ahead of it";
    unit->setSpeed(20.0f);
    ASSERT_TRUE(stepUntil([&] { return !unit->isJumping(); }, 600));
    EXPECT_NEAR(unit->getPosition().y, 300.0f, 0.5f);
}

TEST_F(TrooperTest, WiresBrakeAndHurtItFromTheSecondContactOn)
{
    begin();
    cTrooperBase* unit = soldier(1, 400.0f);
    ASSERT_NE(constructions().createBarbWire(unit->getPosition(), home()), nullptr);
    ASSERT_TRUE(stepUntil([&] { return unit->getSpeedFactor() == 0.5f; }, 10));
    EXPECT_EQ(unit->getHealth(), 100.0f) << "the first contact only learns the rate";
    battle(60);
    // Four a second for about a second.
    EXPECT_NEAR(unit->getHealth(), 96.0f, 0.5f);

    // Out of the wire the braking lasts its two seconds.
    constructions().clear();
    battle(60);
    EXPECT_EQ(unit->getSpeedFactor(), 0.5f);
    battle(90);
    EXPECT_EQ(unit->getSpeedFactor(), 1.0f);
    const float health = unit->getHealth();
    battle(30);
    EXPECT_EQ(unit->getHealth(), health);

    // A barbed hedgehog brakes and hurts by its own wire settings; a plain one does nothing.
    const std::string text = "<c size=\"30,30\" self_radius=\"16\" slow_coof=\"0.25,0.25,0.25\"/>";
    Engine::cXML description(text.data(), text.size());
    constructions().addThrownConstruction(new cHedgehog(&description, unit->getPosition(), nullptr, home()));
    battle(20);
    EXPECT_EQ(unit->getSpeedFactor(), 1.0f);
    constructions().clear();
    constructions().addThrownConstruction(new cBarbHedgehog(&description, unit->getPosition(), nullptr, home()));
    battle(20);
    EXPECT_EQ(unit->getSpeedFactor(), 0.25f);
}
