// Engineering constructions on the units' harness: the flight and landing, the views' choice of
// direction, the damage fractions, the wires' footprints, health and charges, the manager's
// creators, searches, update, drawing layers and clear, and the barbed wire a killed enemy
// leaves behind.
#include "../towers/towerstestkit.h"
#include "../../../engine/sound/soundfiles.h"

#include "common/towershierarchy.h"
#include "effects/emitters/emitter.h"
#include "game/bullets/bulletbase.h"
#include "game/collisionobject.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/engineeringconstruction.h"
#include "game/constructions/wires.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/enemies/tankbase.h"
#include "game/towers/towerbase.h"
#include "motion/path.h"
#include "sound/soundmanager.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using towerstest::TowersTest;

    constexpr float kPi = 3.14159265f;

    // The caller owns the returned document; the fixture's helpers keep it in a list, because the
    // constructions and nodes are given raw pointers into it.
    std::unique_ptr<Engine::cXML> parse(const std::string& text)
    {
        return std::make_unique<Engine::cXML>(text.data(), text.size());
    }

    // A straight road along y = 300.
    const std::string kRoad =
        "<path id=\"0\" base_index=\"0\">" + unitstest::roadPoints({{-40, 300}, {400, 300}, {960, 300}}) + "</path>";

    // The three damage values belong to levels 0, 1 and 2, so a wire without an owner has 0.1 and
    // one thrown by a level 1 tower has 0.2. The same node goes into the world file for the
    // manager's creators and straight into constructors.
    const std::string kWireNode = "<construction size=\"60,20\" dust_name=\"dust\" destruction_effect=\"wire_broken\" "
                                  "damage=\"0.1,0.2,0.3\"/>";

    // A barbed wire that counts its drawing calls and can claim other flags.
    class cCountingWire : public cBarbWire
    {
    public:
        using cBarbWire::cBarbWire;
        // Counts without calling the base method, so a test can tell which drawing layer reached
        // the wire without looking at pixels.
        void draw() override { ++m_draws; }
        // The flags can be set after construction, which lets a search test make one object count
        // as two kinds at once.
        int getKindFlags() override { return m_flags; }
        int m_draws = 0;
        int m_flags = kConstructionBarbWire;
    };

    // Brings up a small world with one road, two kinds of unit and one bullet. The helpers hand
    // out raw pointers, and the fixture's lists keep what they point to alive until the test ends.
    class ConstructionsTest : public TowersTest
    {
    protected:
        // The data files are written before startTowers brings the world up from the fixture. The
        // numbers chosen here are the ones the tests calculate with: 100 health per unit, shells
        // of 30, walls of 50 and 40.
        void SetUp() override
        {
            TowersTest::SetUp();
            writeData("game/towers_world_0.xml",
                      "<w><common><towers><tower_a><level_1>" + kWireNode + "</level_1><level_2>" + kWireNode +
                          "</level_2></tower_a></towers></common></w>");
            const std::string energy = "<construction size=\"80,20\" hp=\"50,80,120\"/>";
            // The energy wire sits in a sublevel, while the dome's node lies directly in level_3.
            // There is just a sublevel_1, so asking for an energy wire of sublevel 2 must fail.
            writeData("game/baseupgrades_world_0.xml",
                      "<w><common><base_upgrades><base_upgrade_a><level_2><sublevel_1>" + energy +
                          "</sublevel_1></level_2><level_3><construction size=\"60,80\" hp=\"40,40,40\"/>"
                          "</level_3></base_upgrade_a></base_upgrades></common></w>");
            unitstest::sFixture fixture;
            // Speed 0 keeps units where a test puts them, and 100 health lets a damage fraction be
            // read as points: a fraction of 0.3 takes 30. The soldier has id 0 and kind 0, the
            // tank id 2 and kind 1.
            fixture.units = "<soldier internal_id=\"0\" kind=\"0\" speed=\"0\" health=\"100\" money=\"10\" "
                            "self_radius=\"8\" path_deviation=\"0\"/>"
                            "<tank internal_id=\"2\" kind=\"1\" speed=\"0\" health=\"100\" money=\"10\" "
                            "self_radius=\"8\" path_deviation=\"0\"/>";
            fixture.paths = kRoad;
            writeData("sounds/push.wav", soundtest::wave16(1, 44100, 88200));
            // 41-unit health bars: the backs red, the enemy fore green, the tower fore blue.
            writeData("bars.raw", gfxtest::rawImage(64, 24, [](int, int y) { return y < 8 ? gfxtest::kRed : y < 16 ? gfxtest::kGreen : gfxtest::kBlue; }));
            const std::string back = "<bar_back texture=\"bars.raw\" rect=\"0 0 41 8\"/>";
            writeData("game/healthbar.xml", "<healthbar><enemy>" + back + "<bar_fore texture=\"bars.raw\" rect=\"0 8 41 8\"/></enemy><tower>" +
                                                back + "<bar_fore texture=\"bars.raw\" rect=\"0 16 41 8\"/></tower></healthbar>");
            fixture.sounds = "<s name=\"sell_tower\"/>"
                             "<s name=\"hedgehogs_pushed\" filename=\"sounds/push.wav\" max_count=\"1\"/>";
            fixture.effects = {"dust", "wire_broken", "enemy_hadgehog", "hit_tower", "tower_death_shot", "hit_ground",
                               "hit_soldier_critical", "appear_h", "appear_v", "rest_h", "rest_v", "rest_r", "rest_l"};
            // A power of 30 at each level decides the shot counts in the test of bullets against
            // walls.
            startTowers(fixture, "<pointed range=\"0,0,0\" power=\"30,30,30\" speed=\"100,100,100\"><bullet/></pointed>",
                        "");
        }

        // The fixture defines a single path, so the front one is the straight road along y = 300.
        cSplinePath* road() { return enemies().getPaths()->front().get(); }

        // The list holds pointers to the documents, so a document stays at its address when the
        // list grows and earlier results remain valid.
        Engine::iXML* xml(const std::string& text)
        {
            m_xml.push_back(parse(text));
            return m_xml.back().get();
        }

        // Builds a tower node from the common attributes plus those a test adds. Both the document
        // and the node are stored, since towers, wires and bullets are given the plain pointer.
        cNode* node(const std::string& attributes)
        {
            m_xml.push_back(parse("<node attack_radius=\"200,200,200\" sub_levels=\"3\" " + attributes + "/>"));
            m_nodes.push_back(std::make_unique<cNode>(m_xml.back().get(), nullptr, 0, 1.0f, 1.0f));
            return m_nodes.back().get();
        }

        // Spawns the unit and then moves it straight to the spot. Tests that need it to act on the
        // road attach it to the path themselves.
        cEnemyBase* place(int id, const Engine::cVector2& at)
        {
            cEnemyBase* enemy = enemies().spawnUnit(id, 0xFFFFFFFF, 0, 0.0f);
            EXPECT_NE(enemy, nullptr);
            enemy->setPosition(at);
            return enemy;
        }

        // Declared before m_nodes so that the nodes, which were built from these documents, are
        // destroyed first.
        std::vector<std::unique_ptr<Engine::cXML>> m_xml;
        std::vector<std::unique_ptr<cNode>> m_nodes;
    };
}

// With no owner there is no flight: once deployment has started, a single update puts the wire on
// the ground at scale 1, with one sound and one dust effect.
TEST_F(ConstructionsTest, WithoutOwnerItLandsOnTheFirstUpdateAndIsDestroyedOnce)
{
    cBarbWire wire(xml(kWireNode), Engine::cVector2(300, 300), nullptr, road());
    EXPECT_TRUE(wire.isVisible());
    EXPECT_FLOAT_EQ(wire.getDamage(), 0.1f) << "no owner: level 0";
    // An update before startDeployment must not land the wire, so the log has to be still empty of
    // the landing sound.
    wire.update(kStep);
    collect();
    EXPECT_TRUE(logOf("sound sell_tower").empty()) << "nothing before the deployment starts";
    wire.startDeployment();
    wire.update(kStep);
    collect();
    EXPECT_FALSE(wire.isDeploying());
    EXPECT_FLOAT_EQ(wire.getScale(), 1.0f);
    EXPECT_EQ(logOf("sound sell_tower").size(), 1u);
    EXPECT_EQ(logOf("effect dust").size(), 1u);

    // The second call must do nothing, as the single explosion sound and single effect below
    // prove.
    wire.destroy();
    wire.destroy();
    collect();
    EXPECT_TRUE(wire.isDestroyed());
    EXPECT_EQ(logOf("sound explode_unit_ground").size(), 1u);
    EXPECT_EQ(logOf("effect wire_broken").size(), 1u);
}

// The tower stands at (300, 200) and the wire's place is (300, 300), so the flight is 100 units
// long. The scale must rise to 2 halfway and be back at 1 on landing.
TEST_F(ConstructionsTest, ThrownByALiveTowerItFliesHiddenThenGrowsToTwiceAndBack)
{
    const Engine::cVector2 at(300, 200);
    cNode* owner = node("hit_coefficient_1=\"3,3,3,3,3,3,3,3,3,3,3\" experience=\"1000,1000,1000\" health=\"100,100,100\"");
    cTowerBase* tower = m_towers->createTower(kTowerA, owner, 0, &at, false);
    ASSERT_NE(tower, nullptr);
    // The tower has to be in the manager before the wire is built, because a wire accepts as its
    // thrower only a tower the manager holds.
    m_towers->addTower(tower);
    // Set before the wire is built, so that the damage comes from the second entry of the list,
    // 0.2.
    tower->setLevel(1);
    cBarbWire wire(xml(kWireNode), Engine::cVector2(300, 300), tower, road());
    EXPECT_FALSE(wire.isVisible()) << "hidden at its thrower";
    EXPECT_EQ(wire.getOwnerIfLive(), tower);
    EXPECT_FLOAT_EQ(wire.getDamage(), 0.2f) << "the owner's level 1";
    EXPECT_FLOAT_EQ(wire.getDamageFor(0), 0.2f * owner->getHitCoefficient(1, 0));

    wire.startDeployment();
    float peak = 0.0f;
    float peakAt = 0.0f;
    // Starts above the peak of 2, so the first sample replaces it.
    float lowest = 3.0f;
    // At 5 units a step the flight takes about 20 steps. The limit of 100 ends the loop if the
    // wire does not land, and the check after it then fails.
    for (int i = 0; i < 100 && wire.isDeploying(); ++i)
    {
        wire.update(0.05f); // 5 units a step over 100
        // The strict comparison records the place where the peak is first reached.
        if (wire.getScale() > peak)
        {
            peak = wire.getScale();
            // Distance from the tower, that is, how much of the 100 units has been flown. The
            // tolerance of 5 used below is one step.
            peakAt = (wire.getFlightPosition() - at).length();
        }
        lowest = std::min(lowest, wire.getScale());
    }
    EXPECT_FALSE(wire.isDeploying());
    EXPECT_FLOAT_EQ(peak, 2.0f);
    EXPECT_NEAR(peakAt, 50.0f, 5.0f) << "the peak at half the flight";
    EXPECT_GE(lowest, 1.0f);
    // A further update after landing must leave the scale at exactly 1.
    wire.update(0.05f);
    EXPECT_FLOAT_EQ(wire.getScale(), 1.0f);

    // Crushing credits the live owner only.
    auto* tank = dynamic_cast<cTankBase*>(place(2, Engine::cVector2(300, 300)));
    ASSERT_NE(tank, nullptr);
    // The loss is the tank's 100 health times the wire's fraction 0.2 times the owner's
    // coefficient for the tank, which is read back from the node instead of being written out
    // here.
    wire.damageOnDeath(tank);
    EXPECT_NEAR(tank->getHealth(), 100.0f - 100.0f * 0.2f * owner->getHitCoefficient(1, 1), 0.01f);
    EXPECT_GT(tower->getExperience(), 0.0f);
    // This tower is created but not added to the manager, so the test owns it. Its wire is visible
    // at once, and the damage it does earns the tower no experience.
    std::unique_ptr<cTowerBase> gone(m_towers->createTower(kTowerA, owner, 0, &at, false));
    cBarbWire stray(xml(kWireNode), Engine::cVector2(320, 300), gone.get(), road());
    EXPECT_TRUE(stray.isVisible()) << "an owner the manager does not hold throws nothing";
    stray.damageOnDeath(tank);
    EXPECT_FLOAT_EQ(gone->getExperience(), 0.0f);

    // After this call the wire must answer with no owner. The test does not touch the tower
    // pointer again.
    m_towers->clear();
    EXPECT_EQ(wire.getOwnerIfLive(), nullptr) << "a tower that left the manager is no owner";
}

// A wire looks the same turned by half a turn, so angles that differ by pi share a direction:
// -pi/4 and 3pi/4 both give right, and -3pi folds to 0, which is horizontal. The choice is a
// static function and needs no fixture.
TEST(ConstructionViews, DirectionsFoldIntoHalfATurn)
{
    const struct
    {
        float angle;
        int direction;
    } cases[] = {
        {0.0f, cSpriteAndStaticEffectView::kHorizontal},  {kPi, cSpriteAndStaticEffectView::kHorizontal},
        {kPi / 4, cSpriteAndStaticEffectView::kLeft},      {kPi / 2, cSpriteAndStaticEffectView::kVertical},
        {3 * kPi / 4, cSpriteAndStaticEffectView::kRight}, {-kPi / 4, cSpriteAndStaticEffectView::kRight},
        {-kPi / 2, cSpriteAndStaticEffectView::kVertical}, {-3 * kPi, cSpriteAndStaticEffectView::kHorizontal},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cSpriteAndStaticEffectView::chooseDirection(c.angle), c.direction) << c.angle;
}

TEST_F(ConstructionsTest, ViewsTakeTheirEffectsByNameAndByTheRoadsDirection)
{
    // An effect name that does not exist leaves the view without a resting effect. Landing and
    // drawing must still run with nothing there.
    cBarbWire unknown(xml("<c><dynamic_view emitter=\"no_such_effect\"/></c>"), Engine::cVector2(300, 300), nullptr,
                      road());
    auto* dynamic = dynamic_cast<cSpriteMovableEffectView*>(unknown.getView());
    ASSERT_NE(dynamic, nullptr);
    EXPECT_EQ(dynamic->getRestingEffect(), nullptr);
    unknown.startDeployment();
    unknown.update(kStep);
    unknown.draw(); // landed with nothing to show

    // A static_view node gives the other kind of view, with four resting effects for the
    // directions but just two for appearing.
    cBarbWire resting(xml("<c><static_view><emitter vertical=\"rest_v\" horizontal=\"rest_h\" right=\"rest_r\" "
                          "left=\"rest_l\"/><appear_emitter vertical=\"appear_v\" horizontal=\"appear_h\"/>"
                          "</static_view></c>"),
                      Engine::cVector2(300, 300), nullptr, road());
    auto* fixed = dynamic_cast<cSpriteAndStaticEffectView*>(resting.getView());
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(fixed->getAppearEffect(), nullptr);
    EXPECT_EQ(fixed->getAppearEffect()->getName(), "appear_h") << "the road runs along x";
    // The names stand in the order of the direction indices, which is not the order of the
    // attributes' meaning in the chooser test; a change to the constants must be followed here.
    const char* names[] = {"rest_v", "rest_h", "rest_r", "rest_l"};
    for (int i = 0; i < cSpriteAndStaticEffectView::kDirectionCount; ++i)
    {
        ASSERT_NE(fixed->getDirectionEffect(i), nullptr);
        EXPECT_EQ(fixed->getDirectionEffect(i)->getName(), names[i]);
    }
    // Lands and draws the wire to run the path on which both the appearing and the resting effects
    // are present.
    resting.startDeployment();
    resting.update(kStep);
    resting.draw();
}

// A wire without an owner applies its bare fraction: 100 - 100 * 0.3 = 70. A null vehicle is
// accepted and changes nothing.
TEST_F(ConstructionsTest, ACrushedConstructionHurtsTheVehicleByItsFraction)
{
    auto* tank = dynamic_cast<cTankBase*>(place(2, Engine::cVector2(500, 300)));
    ASSERT_NE(tank, nullptr);
    cBarbWire wire(xml("<c damage=\"0.3,0.3,0.3\"/>"), Engine::cVector2(500, 300), nullptr, road());
    wire.damageOnDeath(tank);
    wire.damageOnDeath(nullptr);
    EXPECT_NEAR(tank->getHealth(), 70.0f, 0.01f);
}

// The wire is 100 by 20 and centred on the origin, so it reaches 50 along its length and 10
// across. A circle of radius 5 at (0, 45) misses, since 45 is beyond 10 + 5, but hits once the
// wire is turned by a quarter.
TEST_F(ConstructionsTest, AWireFootprintTurnsWithItsAngle)
{
    cBarbWire wire(xml("<c size=\"100,20\"/>"), Engine::cVector2(0, 0), nullptr, road());
    const struct
    {
        float angle;
        float x, y;
        bool hit;
    } cases[] = {
        {0.0f, 45.0f, 0.0f, true},       {0.0f, 0.0f, 45.0f, false},
        {kPi / 2, 0.0f, 45.0f, true},    {kPi / 2, 45.0f, 0.0f, false},
        {0.0f, 54.0f, 0.0f, true},       {0.0f, 56.0f, 0.0f, false}, // radius 5 reaches 50 + 5
    };
    for (const auto& c : cases)
    {
        // One wire is turned again and again, so the footprint must follow the current angle and
        // not the one it was built with.
        wire.setAngle(c.angle);
        EXPECT_EQ(wire.intersectsCircle(c.x, c.y, 5.0f), c.hit) << c.angle << " " << c.x << "," << c.y;
    }
}

// The level counts from 1 in the hp list and is held within its ends: 0 and 1 give 50, 2 gives 80,
// and 5 gives the last value, 120.
TEST_F(ConstructionsTest, EnergyWireHealthChargesAndLevels)
{
    Engine::iXML* description = xml("<c size=\"80,20\" hp=\"50,80,120\"/>");
    const struct
    {
        int level;
        float health;
    } levels[] = {{0, 50.0f}, {1, 50.0f}, {2, 80.0f}, {5, 120.0f}};
    for (const auto& l : levels)
        EXPECT_FLOAT_EQ(cBU_EnergoWire(description, Engine::cVector2(), nullptr, road(), l.level).getMaxHealth(),
                        l.health)
            << l.level;

    // The manager takes the wire over once it is added, so the test does not delete it.
    auto* wire = new cBU_EnergoWire(description, Engine::cVector2(600, 300), nullptr, road(), 1);
    wire->setCharges(2);
    constructions().addBaseConstruction(wire);
    EXPECT_TRUE(constructions().isRegistered(wire));
    const Engine::cVector2 hit(600, 300);
    // 80 is more than the full 50, yet the wire is left with 1 health, which is 2 percent of 50.
    wire->takeDamage(80.0f, hit, kDamageDirect, nullptr);
    EXPECT_FLOAT_EQ(wire->getHealth(), 1.0f) << "a hit at full health never destroys it";
    EXPECT_EQ(wire->getHealthPercent(), 2);
    // This takes the last point, which costs one of the two charges and refills the health to 50.
    wire->takeDamage(1.0f, hit, kDamageDirect, nullptr);
    EXPECT_EQ(wire->getCharges(), 1);
    EXPECT_FLOAT_EQ(wire->getHealth(), 50.0f);
    // The same pair of hits again: the first leaves 1, the second uses up the remaining charge,
    // and this time the wire falls.
    wire->takeDamage(80.0f, hit, kDamageDirect, nullptr);
    wire->takeDamage(5.0f, hit, kDamageDirect, nullptr);
    EXPECT_TRUE(wire->isDestroyed());
    EXPECT_FALSE(constructions().isRegistered(wire)) << "out of the obstacle model";
    // A destroyed wall leaves the collision list and the searches at once, but the manager still
    // holds the object, which is why the pointer can be read here.
    EXPECT_TRUE(constructions().holdsBaseConstruction(wire));
    EXPECT_FALSE(constructions().isActiveBaseConstruction(wire));
    EXPECT_EQ(constructions().findConstruction(600, 300, 10, kConstructionEnergyWire, 0), nullptr);

    // For a size of 60 by 80 the diagonal is 100, hence the radius of 50.
    cBU_Dome dome(xml("<c size=\"60,80\"/>"), Engine::cVector2(0, 0), nullptr, road(), 1);
    EXPECT_FLOAT_EQ(dome.getTargetRadius(), 50.0f) << "half the diagonal without self_radius";
    EXPECT_FLOAT_EQ(dome.getSelfRadius(), 45.0f);
    // The dome is tested as a circle, not a box: 54 is within 50 + 5, though half the width plus 5
    // would reach just 35. In the other direction 56 is too far.
    EXPECT_TRUE(dome.intersectsCircle(54.0f, 0.0f, 5.0f));
    EXPECT_FALSE(dome.intersectsCircle(0.0f, 56.0f, 5.0f));
    // Both base interfaces have a getRadius, so the cast picks the one meant. For the dome both
    // radii are 50, while the plain wire has 80 for collisions and about 41.2 as a target.
    EXPECT_FLOAT_EQ(static_cast<iCollisionObject&>(dome).getRadius(), 50.0f);
    cBU_EnergoWire plain(description, Engine::cVector2(), nullptr, road(), 1);
    EXPECT_FLOAT_EQ(static_cast<iCollisionObject&>(plain).getRadius(), 80.0f) << "the wall's width";
    EXPECT_NEAR(static_cast<iTarget&>(plain).getRadius(), std::sqrt(80.0f * 80.0f + 20.0f * 20.0f) / 2, 1e-3f);
}

// The wire's own bar is the tower bar, at its position plus its "health_bar_offset", and only
// below full health, as a unit's bar.
TEST_F(ConstructionsTest, AnEnergyWireShowsTheTowerBarOnlyBelowFullHealth)
{
    using namespace gfxtest;
    Engine::iXML* description = xml("<c size=\"80,20\" hp=\"50,50,50\" health_bar_offset=\"10 -40\"/>");
    for (bool dome : {false, true})
    {
        SCOPED_TRACE(dome ? "dome" : "energy wire");
        // The dome derives from the energy wire, so one pointer type serves both. These objects
        // are not added to the manager and belong to the test.
        std::unique_ptr<cBU_EnergoWire> wire =
            dome ? std::make_unique<cBU_Dome>(description, Engine::cVector2(600, 300), nullptr, road(), 1)
                 : std::make_unique<cBU_EnergoWire>(description, Engine::cVector2(600, 300), nullptr, road(), 1);
        ASSERT_TRUE(wire->isAlive());
        // The bar spans 590..630 from y 260 (the point (610, 260) less half its width).
        auto drawnAt = [&](float x) {
            // Clears to black before drawing, so a pixel that is not black comes from this one
            // draw call. Row 264 is the middle of a bar 8 high that starts at 260.
            m_renderer->flush();
            m_renderer->clear(0, 0, 0, 1);
            wire->draw();
            return at(x, 264);
        };
        EXPECT_TRUE(near(drawnAt(610), kBlack)) << "full health: no bar";
        // 49.9 of 50 is 99.8 percent, reported as 99: the value is cut, not rounded, so slight
        // damage already shows the bar.
        wire->takeDamage(0.1f, Engine::cVector2(600, 300), kDamageDirect, nullptr);
        EXPECT_EQ(wire->getHealthPercent(), 99);
        EXPECT_TRUE(near(drawnAt(600), kBlue)) << "99 percent shows the tower bar";
        // 20 of 50 fills 0.4 of the 41 units, about 16, so the blue ends near x = 606. That puts
        // 600 in the fill and 620 in the red back.
        wire->setHealth(20.0f);
        EXPECT_TRUE(near(drawnAt(600), kBlue)) << "40 percent";
        EXPECT_TRUE(near(drawnAt(620), kRed)) << "the back beyond the fill";
        EXPECT_TRUE(near(drawnAt(585), kBlack));
        EXPECT_TRUE(near(drawnAt(635), kBlack));
    }
}

// The creators return null when they place nothing, and the list sizes confirm that a refusal
// leaves nothing behind in the manager.
TEST_F(ConstructionsTest, CreatorsRefuseASecondWireAndAVehicleTakesTheCrushingDamage)
{
    const Engine::cVector2 spot(300, 300);
    EXPECT_EQ(constructions().createBarbWire(spot, nullptr), nullptr) << "no road, nothing";
    cEngineeringConstruction* first = constructions().createBarbWire(spot, road());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(constructions().createBarbWire(spot, road()), nullptr);
    EXPECT_EQ(constructions().getThrownConstructions().size(), 1u);

    auto* tank = dynamic_cast<cTankBase*>(place(2, Engine::cVector2(700, 300)));
    ASSERT_NE(tank, nullptr);
    ASSERT_TRUE(constructions().isRegistered(tank));
    // With a vehicle on the spot no wire is left there. The vehicle takes the damage the wire
    // would do when crushed: 0.1 of 100, so 90 remain.
    EXPECT_EQ(constructions().createBarbWireLevel1(Engine::cVector2(700, 300), road()), nullptr);
    EXPECT_NEAR(tank->getHealth(), 90.0f, 0.01f) << "the level-1 wire's fraction 0.1";
    EXPECT_EQ(constructions().getThrownConstructions().size(), 1u);

    cEngineeringConstruction* energy = constructions().createEnergoWire(Engine::cVector2(100, 300), road(), 1);
    ASSERT_NE(energy, nullptr);
    EXPECT_EQ(constructions().createEnergoWire(Engine::cVector2(100, 300), road(), 2), nullptr) << "no sublevel_2";
    cEngineeringConstruction* dome = constructions().createDome(Engine::cVector2(850, 300), road(), 1);
    ASSERT_NE(dome, nullptr);
    EXPECT_EQ(constructions().getBaseConstructions().size(), 2u);
    // The barbed wire placed first is still standing but is not counted, so thrown wires stay out
    // of the collision list.
    EXPECT_EQ(constructions().getCollisionObjects().size(), 3u) << "the tank and the two walls, once each";
}

TEST_F(ConstructionsTest, SearchesUpdateDrawingAndClear)
{
    auto* hedgehogLike = new cCountingWire(xml(kWireNode), Engine::cVector2(200, 300), nullptr, road());
    // It carries the wanted flag as well as an excluded one, and the exclusion wins: the search at
    // its own position finds nothing.
    hedgehogLike->m_flags = kConstructionHedgehog | kConstructionBarbWire;
    auto* plain = new cCountingWire(xml(kWireNode), Engine::cVector2(400, 300), nullptr, road());
    auto* flying = new cCountingWire(xml(kWireNode), Engine::cVector2(600, 300), nullptr, road());
    constructions().addThrownConstruction(hedgehogLike);
    constructions().addThrownConstruction(plain);
    constructions().addThrownConstruction(flying);
    // A null is ignored, so it does not show up in the counts below.
    constructions().addThrownConstruction(nullptr);
    // Off the ground (no road known: as on a bridge).
    auto* offGround = new cCountingWire(xml(kWireNode), Engine::cVector2(800, 300), nullptr, nullptr);
    constructions().addThrownConstruction(offGround);
    const int wallsOnly = kConstructionHedgehog | kConstructionEnergyWire | kConstructionDome;
    EXPECT_EQ(constructions().findConstruction(200, 300, 5, kConstructionBarbWire, wallsOnly), nullptr);
    EXPECT_EQ(constructions().findConstruction(400, 300, 5, kConstructionBarbWire, wallsOnly), plain);

    // Moved away from its place at (600, 300) so that there is a flight to make. No update runs
    // before the draws, so it is still in the air for them.
    flying->setFlightPosition(600, 100);
    flying->startDeployment();
    // One call draws one layer. Each count of 1 after the three calls shows that the wire was
    // drawn in a single layer and not repeated.
    constructions().draw(0);
    constructions().draw(1);
    constructions().draw(2);
    EXPECT_EQ(plain->m_draws, 1) << "layer 0";
    EXPECT_EQ(flying->m_draws, 1) << "layer 2 while in flight";
    EXPECT_EQ(offGround->m_draws, 0);

    auto* dome = new cBU_Dome(xml("<c/>"), Engine::cVector2(900, 300), nullptr, road(), 1);
    constructions().addBaseConstruction(dome);
    constructions().draw(3);

    // Of the four wires added, the update removes this one and three remain. The pointer must not
    // be used after the update.
    plain->destroy();
    constructions().update(kStep);
    EXPECT_EQ(constructions().getThrownConstructions().size(), 3u) << "a destroyed thrown one leaves at once";

    constructions().addBaseApproachPoint(Engine::cVector2(900, 300));
    const size_t goalPoints = constructions().getGoalPoints().size();
    // Taking one away from zero stays at zero. The next call then counts one, so that clear has
    // something to reset.
    constructions().countPushedHedgehog(false);
    EXPECT_EQ(constructions().getPushedHedgehogCount(), 0);
    constructions().countPushedHedgehog(true);
    constructions().clear();
    EXPECT_TRUE(constructions().getThrownConstructions().empty());
    EXPECT_TRUE(constructions().getBaseConstructions().empty());
    EXPECT_TRUE(constructions().getCollisionObjects().empty());
    EXPECT_EQ(constructions().getPushedHedgehogCount(), 0);
    EXPECT_EQ(constructions().getGoalPoints().size(), goalPoints) << "the world's points stay";
}

// Angles jump from 180 to -180 degrees behind the origin, so the difference must be taken around
// the circle. The heading -175 is 5 degrees from the wire at -170 and 15 from the one at 170, not
// 345.
TEST_F(ConstructionsTest, BarriersBehindTheOriginAreFoundForHeadingsAcrossHalfATurn)
{
    // Energy wires at -170 and +170 degrees, 100 away, seen from (500, 300).
    const Engine::cVector2 origin(500, 300);
    auto at = [&](float degrees) {
        const float r = degrees * kPi / 180.0f;
        return Engine::cVector2(origin.x + 100.0f * std::cos(r), origin.y + 100.0f * std::sin(r));
    };
    // Half the diagonal of 20 by 20 is about 14.1, the radius that enters the reach worked out at
    // the end of the test.
    Engine::iXML* description = xml("<c size=\"20,20\"/>");
    auto* below = new cBU_EnergoWire(description, at(-170.0f), nullptr, road(), 1);
    auto* above = new cBU_EnergoWire(description, at(170.0f), nullptr, road(), 1);
    constructions().addBaseConstruction(below);
    constructions().addBaseConstruction(above);
    const struct
    {
        float heading;
        cEngineeringConstruction* expected;
    } cases[] = {
        {-175.0f, below}, {-165.0f, below}, {175.0f, above}, {165.0f, above}, {0.0f, nullptr},
    };
    // The first four headings are 5 degrees from the expected wire and at least 15 from the other,
    // so picking the wrong side shows up. The heading is passed in radians.
    for (const auto& c : cases)
        EXPECT_EQ(constructions().findBarrierInSector(origin, 100.0f, c.heading * kPi / 180.0f, 6.0f), c.expected)
            << c.heading;
    // An energy wire reaches its radius (14.1) + range - 10: a range of 95 falls short of 100.
    EXPECT_EQ(constructions().findBarrierInSector(origin, 95.0f, kPi, 6.0f), nullptr);
    // 14.1 + 96 - 10 is about 100.1, just past the wire's distance of 100.
    EXPECT_NE(constructions().findBarrierInSector(origin, 96.0f, -170.0f * kPi / 180.0f, 6.0f), nullptr);
}

TEST_F(ConstructionsTest, BulletsWearDownTheBaseWallsAndKillsLeaveOneWire)
{
    auto* wire = constructions().createEnergoWire(Engine::cVector2(150, 300), road(), 1);
    auto* dome = constructions().createDome(Engine::cVector2(800, 300), road(), 1);
    ASSERT_NE(wire, nullptr);
    ASSERT_NE(dome, nullptr);
    wire->setCharges(2);
    // Shells of 30: the wire (50, two charges) keeps 20, then loses a charge, keeps 20, then
    // falls; the dome (40, no charges) keeps 10, then falls.
    const struct
    {
        cEngineeringConstruction* target;
        int shots;
    } walls[] = {{wire, 4}, {dome, 2}};
    for (const auto& w : walls)
    {
        cEngineeringConstruction* target = w.target;
        EXPECT_EQ(target->getTargetKind(), kTargetConstruction);
        int shots = 0;
        // The limit of 20 ends the loop if a wall does not fall, and the shot count then fails.
        while (shots < 20 && !target->isDestroyed())
        {
            // An enemy cannon's shell aimed at the wall.
            ASSERT_NE(m_bullets->createTargetedBullet("pointed", target->getPosition() + Engine::cVector2(0, 1),
                                                      target->getPosition(), 1.0f, target),
                      nullptr);
            // The shell starts one unit from its target, so these frames are enough for it to hit
            // before the next one is fired.
            frame(2);
            ++shots;
        }
        EXPECT_EQ(shots, w.shots);
        EXPECT_TRUE(target->isDestroyed());
        EXPECT_FALSE(constructions().isActiveBaseConstruction(target));
    }
    EXPECT_TRUE(constructions().getCollisionObjects().empty());

    // A chance of 1 at each level makes the drop certain, and the list by unit id allows it for id
    // 0, the soldier used below.
    cNode* wiring = node("wire_chance=\"1,1,1\" wire_chance_unit_id=\"1,0,0,0,0,0,0,0,0,0,0\"");
    for (int kill = 0; kill < 2; ++kill)
    {
        cEnemyBase* victim = place(0, Engine::cVector2(400, 300));
        // With 5 health left, one shell of 30 kills.
        victim->setHealth(5.0f);
        cBulletBase* bullet =
            m_bullets->createBullet("pointed", victim->getPosition(), victim->getPosition(), wiring, 0, victim);
        ASSERT_NE(bullet, nullptr);
        frame(2);
        // The manager deletes a dead unit: look for it among the living instead of reading it.
        const std::vector<cEnemyBase*> living = enemies().getEnemies();
        // The victim's pointer is compared with the list and not followed.
        EXPECT_EQ(std::find(living.begin(), living.end(), victim), living.end());
    }
    ASSERT_EQ(constructions().getThrownConstructions().size(), 1u) << "the second kill on the spot adds none";
    EXPECT_EQ(constructions().getThrownConstructions().front()->getKindFlags(), kConstructionBarbWire);
}

// The counter starts the loop on the first hedgehog pushed, but stopping it is left to update, so
// the sound outlasts the last release until the next update.
TEST_F(ConstructionsTest, PushedHedgehogsLoopASoundThatPausesWithTheGame)
{
    constructions().countPushedHedgehog(true);
    constructions().countPushedHedgehog(true);
    collect();
    EXPECT_EQ(logOf("sound hedgehogs_pushed").size(), 1u) << "one loop for any number pushed";
    ASSERT_TRUE(constructions().hasLoopSound());

    state().setPaused(true);
    // Called twice to show that the method follows the game's state and does not toggle: the
    // second call must leave the loop paused.
    constructions().updatePauseSound();
    constructions().updatePauseSound();
    EXPECT_TRUE(constructions().isLoopSoundPaused());
    state().setPaused(false);
    constructions().updatePauseSound();
    EXPECT_FALSE(constructions().isLoopSoundPaused());

    constructions().countPushedHedgehog(false);
    constructions().update(kStep);
    EXPECT_TRUE(constructions().hasLoopSound()) << "one still pushed";
    // One is still counted, so the second of these two calls would go below zero. The counter has
    // to stop at 0.
    constructions().countPushedHedgehog(false);
    constructions().countPushedHedgehog(false);
    EXPECT_EQ(constructions().getPushedHedgehogCount(), 0);
    constructions().update(kStep);
    EXPECT_FALSE(constructions().hasLoopSound());
}

// Time spent in the wire is what hurts, so the first check can charge nothing: it has no earlier
// moment to measure from.
TEST_F(ConstructionsTest, AVehicleInAnEnergyWireIsHurtFromTheSecondCheckOn)
{
    ASSERT_NE(constructions().createEnergoWire(Engine::cVector2(100, 300), road(), 1), nullptr);
    auto* tank = dynamic_cast<cTankBase*>(place(2, Engine::cVector2(100, 300)));
    ASSERT_NE(tank, nullptr);
    // The tank stands on the wire and has speed 0, so it is still inside at both checks.
    tank->attachToPath(road());
    // The first check finds the wire and only takes its rate.
    step(70);
    EXPECT_EQ(tank->getHealth(), 100.0f);
    // The next one charges the rate (1 a second by default) for the time since.
    step(60);
    // The loss depends on the time between the two checks, so the test sets bounds, some loss but
    // less than 3, and no exact value.
    EXPECT_LT(tank->getHealth(), 100.0f);
    EXPECT_GT(tank->getHealth(), 97.0f);
}

// The wire is placed while the spot is free and the tank arrives afterwards. One step is enough
// for the tank to destroy the wire, for the manager to drop it and for the damage to reach the
// tank.
TEST_F(ConstructionsTest, AVehicleCrushesAPlainWireItDrivesOver)
{
    const Engine::cVector2 spot(500, 300);
    ASSERT_NE(constructions().createBarbWire(spot, road()), nullptr);
    ASSERT_EQ(constructions().getThrownConstructions().size(), 1u);
    auto* tank = dynamic_cast<cTankBase*>(place(2, spot));
    ASSERT_NE(tank, nullptr);
    tank->attachToPath(road());
    step();
    EXPECT_TRUE(constructions().getThrownConstructions().empty());
    EXPECT_LT(tank->getHealth(), 100.0f) << "the wire's death damage";
}
