// Bullets on the units' harness: the manager's classes by marker, the flight and the impact's
// falloff, the hit rule (critical hits, instant kills, the damage bonus, kill consequences),
// the fireball's row, the shotgun's cone and the rail gun's line, and the credit of a hit whose
// tower was sold in its flight.
#include "../towers/towerstestkit.h"

#include "common/notices.h"
#include "common/shellaccess.h"
#include "controls/notification.h"
#include "common/towershierarchy.h"
#include "effects/emitters/emitter.h"
#include "game/bullets/bulletkinds.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using towerstest::TowersTest;

    std::unique_ptr<Engine::cXML> parse(const std::string& text)
    {
        return std::make_unique<Engine::cXML>(text.data(), text.size());
    }

    // A long straight road along y = 300; units stand still on it.
    const std::string kRoad =
        "<path id=\"0\" base_index=\"0\">" + unitstest::roadPoints({{-40, 300}, {400, 300}, {960, 300}}) + "</path>";

    std::string unit(const std::string& name, int id, int kind)
    {
        return "<" + name + " internal_id=\"" + std::to_string(id) + "\" kind=\"" + std::to_string(kind) +
               "\" speed=\"0\" health=\"100\" money=\"10\" self_radius=\"8\" path_deviation=\"0\"/>";
    }

    const std::string kBulletTypes =
        "<plain range=\"10,20,30\" power=\"10,20,30\" speed=\"100,100,100\" range_power_loss=\"0.5\"><bullet/></plain>"
        "<pointed range=\"0,0,0\" power=\"10,10,10\" speed=\"100,100,100\"><bullet/></pointed>"
        "<both power=\"10\" speed=\"100\"><bullet/><shotgun/></both>"
        "<flame power=\"10\" speed=\"100\"><bullet/><flame/></flame>"
        "<fireball power=\"10\" speed=\"100\"><fireball count=\"3\" delta=\"10\" name=\"fire_row\"/></fireball>"
        "<shotgun power=\"10,10,10\" speed=\"1000,1000,1000\" shoot_angle=\"30,0,30\"><shotgun/></shotgun>"
        "<rail range=\"0\" power=\"100\" speed=\"1000\" piercing=\"0.5\"><piercing/></rail>"
        "<bomb range=\"10\" power=\"10\" speed=\"100\"><bomb_bullet scale_min=\"1\" scale_max=\"2\"/></bomb>"
        "<nothing power=\"10\" speed=\"100\"/>"
        "<still power=\"10,10\" speed=\"0,-100\"><bullet/></still>";

    // Records the notices a rail shot raises.
    class cRecordingNotices : public iNotices
    {
    public:
        int getAchievementProgress(int) const override { return 0; }
        bool isAchievementComplete(int) const override { return false; }
        void setAchievementProgress(int, float) override {}
        void notifyKind(int kind) override { m_kinds.push_back(kind); }
        void notifyAmount(int, int) override {}
        std::vector<int> m_kinds;
    };

    class BulletsTest : public TowersTest
    {
    protected:
        void SetUp() override
        {
            TowersTest::SetUp();
            unitstest::sFixture fixture;
            fixture.units = unit("soldier", 0, 0) + unit("tank", 2, 1);
            fixture.paths = kRoad;
            fixture.effects = {"fire_row", "hit_soldier_critical", "tower_death_shot", "hit_ground", "trooper_hit_by_railgun",
                               "tank_hit_by_railgun"};
            startTowers(fixture, kBulletTypes, "");
        }

        // A node with the attributes given (hit coefficients 1 unless said).
        cNode* node(const std::string& attributes)
        {
            m_nodeXml.push_back(parse("<node attack_radius=\"200,200,200\" sub_levels=\"3\" " + attributes + "/>"));
            m_nodes.push_back(std::make_unique<cNode>(m_nodeXml.back().get(), nullptr, 0, 1.0f, 1.0f));
            return m_nodes.back().get();
        }

        cEnemyBase* place(int id, const Engine::cVector2& at)
        {
            cEnemyBase* enemy = enemies().spawnUnit(id, 0xFFFFFFFF, 0, 0.0f);
            EXPECT_NE(enemy, nullptr);
            enemy->setPosition(at);
            return enemy;
        }

        // Updates the bullet until it is finished (at most a few seconds).
        void fly(cBulletBase* bullet)
        {
            for (int i = 0; i < 600 && !bullet->update(kStep); ++i)
            {
            }
        }

        std::vector<std::unique_ptr<Engine::cXML>> m_nodeXml;
        std::vector<std::unique_ptr<cNode>> m_nodes;
    };
}

TEST_F(BulletsTest, TheFirstMarkerChildChoosesTheClass)
{
    const Engine::cVector2 from(0, 0), to(50, 0);
    cNode* plain = node("");
    EXPECT_TRUE(dynamic_cast<cBulletFlame*>(m_bullets->createBullet("flame", from, to, plain, 0, nullptr)));
    EXPECT_TRUE(dynamic_cast<cBulletFireball*>(m_bullets->createBullet("fireball", from, to, plain, 0, nullptr)));
    cBulletBase* both = m_bullets->createBullet("both", from, to, plain, 0, nullptr);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(typeid(*both), typeid(cBulletBase)) << "\"bullet\" comes before \"shotgun\"";
    EXPECT_TRUE(dynamic_cast<cBulletShotgun*>(m_bullets->createBullet("shotgun", from, to, plain, 0, nullptr)));
    EXPECT_TRUE(dynamic_cast<cPiercingBullet*>(m_bullets->createBullet("rail", from, to, plain, 0, nullptr)));
    EXPECT_TRUE(dynamic_cast<cBombBullet*>(m_bullets->createBullet("bomb", from, to, plain, 0, nullptr)));
    EXPECT_EQ(m_bullets->createBullet("nothing", from, to, plain, 0, nullptr), nullptr) << "no marker, no bullet";
    EXPECT_EQ(m_bullets->createBullet("unknown", from, to, plain, 0, nullptr), nullptr);
    EXPECT_EQ(m_bullets->getBullets().size(), 6u);

    // An enemy cannon's bullets.
    cEnemyBase* soldier = place(0, Engine::cVector2(50, 300));
    EXPECT_EQ(m_bullets->createTargetedBullet("shotgun", from, to, 1.0f, soldier), nullptr);
    EXPECT_EQ(m_bullets->createTargetedBullet("rail", from, to, 1.0f, soldier), nullptr);
    EXPECT_EQ(m_bullets->createTargetedBullet("plain", from, to, 1.0f, nullptr), nullptr)
        << "a plain bullet takes its target's kind: none without a target";
    cBulletBase* fireball = m_bullets->createTargetedBullet("fireball", from, to, 1.0f, soldier);
    ASSERT_NE(fireball, nullptr);
    EXPECT_EQ(fireball->getTargetKind(), kTargetTower) << "an enemy's fireball hits towers whatever it aims at";
    cBulletBase* aimed = m_bullets->createTargetedBullet("plain", from, to, 2.0f, soldier);
    ASSERT_NE(aimed, nullptr);
    EXPECT_EQ(aimed->getTargetKind(), kTargetGroundEnemy);
    EXPECT_FLOAT_EQ(aimed->getPower(), 20.0f) << "the cannon's power factor";

    m_bullets->clear();
    EXPECT_TRUE(m_bullets->getBullets().empty());
}

TEST_F(BulletsTest, ABulletBornAtItsImpactPointHitsAndGoesInItsFirstFrame)
{
    cEnemyBase* soldier = place(0, Engine::cVector2(100, 300));
    const Engine::cVector2 at(100, 300);
    ASSERT_NE(m_bullets->createBullet("plain", at, at, node(""), 0, nullptr), nullptr);
    m_bullets->update(kStep);
    EXPECT_TRUE(m_bullets->getBullets().empty());
    EXPECT_FLOAT_EQ(soldier->getHealth(), 90.0f);
}

TEST_F(BulletsTest, DamageFallsOffToTheEdgeOfTheRadius)
{
    // Damage radius 10, unit radius 8, loss 0.5: a unit d from the impact takes 1 - 0.5 d / 18.
    struct sCase
    {
        const char* type;
        float distance;
        float health;
    };
    const sCase cases[] = {
        {"plain", 0.0f, 90.0f},
        {"plain", 9.0f, 92.5f},
        {"plain", 18.0f, 95.0f},   // the edge takes 1 - loss
        {"plain", 18.5f, 100.0f},  // just beyond: nothing
        {"pointed", 8.0f, 95.0f},  // range 0: the unit's own circle still reaches the point
        {"pointed", 8.5f, 100.0f},
    };
    cNode* plain = node("");
    for (const sCase& c : cases)
    {
        cEnemyBase* soldier = place(0, Engine::cVector2(500.0f + c.distance, 300.0f));
        cBulletBase* bullet =
            m_bullets->createBullet(c.type, Engine::cVector2(500, 200), Engine::cVector2(500, 300), plain, 0, nullptr);
        ASSERT_NE(bullet, nullptr);
        fly(bullet);
        EXPECT_NEAR(soldier->getHealth(), c.health, 1e-3f) << c.type << " at " << c.distance;
        m_bullets->clear();
        enemies().clear();
    }
}

TEST_F(BulletsTest, TheAimedTargetTakesFullDamageUnlessItsKindTakesNone)
{
    cEnemyBase* soldier = place(0, Engine::cVector2(700, 300));
    cEnemyBase* tank = place(2, Engine::cVector2(720, 300));
    // Hit coefficients of level 0: soldiers 1, tanks (kind 2) 0.
    cNode* picky = node("hit_coefficient_0=\"1,1,0,1,1,1,1,1,1,1,1\"");
    cBulletBase* far = m_bullets->createBullet("plain", Engine::cVector2(0, 0), Engine::cVector2(0, 10), picky, 0, soldier);
    fly(far);
    EXPECT_FLOAT_EQ(soldier->getHealth(), 90.0f) << "the aimed unit is hit wherever it stands";
    cBulletBase* wasted = m_bullets->createBullet("plain", Engine::cVector2(0, 0), Engine::cVector2(720, 300), picky, 0, tank);
    fly(wasted);
    EXPECT_FLOAT_EQ(tank->getHealth(), 100.0f) << "coefficient 0: not even the aimed unit";
}

TEST_F(BulletsTest, TheHitRuleDoublesKillsAndAddsTheBonus)
{
    struct sCase
    {
        const char* attributes;
        float healthBefore;
        float bonus;
        float health;
        const char* what;
    };
    const sCase cases[] = {
        {"crit_chance=\"1\"", 100.0f, 0.0f, 80.0f, "a critical hit doubles"},
        {"kill_chance=\"1\"", 37.0f, 0.0f, 37.0f - 3700.0f, "an instant kill deals the health percent times the maximum"},
        {"crit_chance=\"1\" kill_chance=\"1\"", 37.0f, 0.5f, 37.0f - 3700.0f * 1.5f,
         "the instant kill replaces the doubling; the bonus still applies"},
        {"", 100.0f, 0.5f, 85.0f, "the damage bonus"},
    };
    for (const sCase& c : cases)
    {
        cEnemyBase* soldier = place(0, Engine::cVector2(300, 300));
        soldier->setHealth(c.healthBefore);
        cBulletBase* bullet =
            m_bullets->createBullet("plain", Engine::cVector2(300, 300), Engine::cVector2(300, 300), node(c.attributes), 0, soldier);
        bullet->setDamageBonus(c.bonus);
        bullet->update(kStep);
        EXPECT_NEAR(soldier->getHealth(), c.health, 0.01f) << c.what;
        m_bullets->clear();
        enemies().clear();
    }
}

TEST_F(BulletsTest, AKillExplodesOnceAndADeadUnitTriggersNothingMore)
{
    // Every kill of a soldier explodes for 50 % of its maximum health within twice its radius.
    cNode* exploding = node("explode_chance=\"1\" explode_chance_unit_id=\"1,0,0,0,0,0,0,0,0,0,0\" explode_damage=\"0.5\"");
    cEnemyBase* victim = place(0, Engine::cVector2(300, 300));
    cEnemyBase* neighbour = place(0, Engine::cVector2(310, 300));
    victim->setHealth(5.0f);
    cBulletBase* first = m_bullets->createBullet("pointed", Engine::cVector2(300, 300), Engine::cVector2(300, 300), exploding, 0, victim);
    first->update(kStep);
    collect();
    EXPECT_FALSE(victim->isAlive());
    EXPECT_EQ(logOf("effect hit_ground").size(), 1u);
    // The bullet (range 0) misses the neighbour 10 away; the explosion (half the victim's 100
    // within 8 + 2 × 8) reaches it with 1 - 0.5 × 10 / 24.
    EXPECT_NEAR(neighbour->getHealth(), 100.0f - 50.0f * (1.0f - 0.5f * 10.0f / 24.0f), 0.01f);
    clearLog();
    cBulletBase* second = m_bullets->createBullet("pointed", Engine::cVector2(300, 300), Engine::cVector2(300, 300), exploding, 0, victim);
    second->update(kStep);
    collect();
    EXPECT_TRUE(logOf("effect hit_ground").empty()) << "no second consequences";
}

TEST_F(BulletsTest, ALevelPastTheListsReadsItModulo)
{
    cBulletBase* bullet = m_bullets->createBullet("plain", Engine::cVector2(0, 0), Engine::cVector2(10, 0), node(""), 4, nullptr);
    ASSERT_NE(bullet, nullptr);
    EXPECT_FLOAT_EQ(bullet->getPower(), 20.0f) << "level 4 reads entry 1";
    EXPECT_FLOAT_EQ(bullet->getRange(), 20.0f);

    // A speed of 0 or below is held at a unit a second: the bullet still arrives, where it would
    // have stood (or flown away) for ever.
    for (unsigned level : {0u, 1u})
    {
        SCOPED_TRACE(level);
        cBulletBase* still = m_bullets->createBullet("still", Engine::cVector2(0, 0), Engine::cVector2(0.5f, 0), node(""), level, nullptr);
        ASSERT_NE(still, nullptr);
        bool arrived = false;
        for (int i = 0; i < 600 && !arrived; ++i)
            arrived = still->update(kStep);
        EXPECT_TRUE(arrived);
    }
}

TEST_F(BulletsTest, AFireballDragsItsRowAndOutlivesItsArrival)
{
    auto* fireball = dynamic_cast<cBulletFireball*>(
        m_bullets->createBullet("fireball", Engine::cVector2(100, 100), Engine::cVector2(200, 100), node(""), 0, nullptr));
    ASSERT_NE(fireball, nullptr);
    ASSERT_EQ(fireball->getEffects().size(), 3u);
    // Flying along +x, the row stands across it at -10, 0 and +10.
    const float across[] = {-10.0f, 0.0f, 10.0f};
    for (size_t i = 0; i < 3; ++i)
    {
        const Engine::cVector2 point = fireball->rowPoint(i);
        EXPECT_NEAR(point.x, 100.0f, 1e-4f);
        EXPECT_NEAR(point.y, 100.0f + across[i], 1e-4f);
    }
    int frames = 0;
    while (fireball->getDistanceLeft() > 0.0f && frames++ < 600)
        EXPECT_FALSE(fireball->update(kStep)) << "not finished while flying, nor in its arrival's frame";
    const bool finished = fireball->update(kStep);
    bool anyAlive = false;
    for (cEmitter* effect : fireball->getEffects())
        anyAlive = anyAlive || isEmitterAlive(effect);
    EXPECT_EQ(finished, !anyAlive) << "the fireball lives on while a fire of its row burns";
}

TEST_F(BulletsTest, AShotgunHitsItsConeAndSlowsKindsItCannotHurt)
{
    // Soldiers at 0, 20 and 40 degrees from the gun at (300, 300), 100 units away.
    auto around = [](float degrees) {
        const float a = degrees * 0.017453292f;
        return Engine::cVector2(300.0f + 100.0f * std::cos(a), 300.0f + 100.0f * std::sin(a));
    };
    struct sCase
    {
        unsigned level;
        std::vector<float> health;
    };
    const sCase cases[] = {
        {0, {90.0f, 90.0f, 100.0f}},   // half-angle 30
        {1, {90.0f, 100.0f, 100.0f}},  // half-angle 0: only exactly on the line
    };
    for (const sCase& c : cases)
    {
        std::vector<cEnemyBase*> soldiers = {place(0, around(0)), place(0, around(20)), place(0, around(40))};
        cBulletBase* blast = m_bullets->createBullet("shotgun", Engine::cVector2(300, 300), around(0), node(""), c.level, nullptr);
        blast->update(kStep);
        for (size_t i = 0; i < soldiers.size(); ++i)
            EXPECT_FLOAT_EQ(soldiers[i]->getHealth(), c.health[i]) << "level " << c.level << " soldier " << i;
        m_bullets->clear();
        enemies().clear();
    }

    // Tanks (kind 2) take no damage from this node, but its slow holds them.
    cNode* slowing = node("hit_coefficient_0=\"1,1,0,1,1,1,1,1,1,1,1\" slow=\"0.5\" slow_time=\"3\" slow_probability=\"1\"");
    cEnemyBase* tank = place(2, around(0));
    m_bullets->createBullet("shotgun", Engine::cVector2(300, 300), around(0), slowing, 0, nullptr)->update(kStep);
    EXPECT_FLOAT_EQ(tank->getHealth(), 100.0f);
    EXPECT_FLOAT_EQ(tank->getSlowFactor(), 0.5f);
}

TEST_F(BulletsTest, ARailShotPiercesItsLineNearestFirstAndNeverBehind)
{
    cRecordingNotices notices;
    setNotificationObjects(m_notification.get(), &notices);
    // Soldiers ahead at 50, 100 and 150 along +x, one 20 behind and one off the line.
    cEnemyBase* nearest = place(0, Engine::cVector2(350, 300));
    cEnemyBase* middle = place(0, Engine::cVector2(400, 300));
    cEnemyBase* last = place(0, Engine::cVector2(450, 300));
    cEnemyBase* behind = place(0, Engine::cVector2(280, 300));
    cEnemyBase* aside = place(0, Engine::cVector2(400, 360));
    m_bullets->createBullet("rail", Engine::cVector2(300, 300), Engine::cVector2(400, 300), node(""), 0, nullptr)->update(kStep);
    EXPECT_LE(nearest->getHealth(), 0.0f) << "the nearest takes the full 100";
    EXPECT_FLOAT_EQ(middle->getHealth(), 50.0f) << "the others take the piercing share";
    EXPECT_FLOAT_EQ(last->getHealth(), 50.0f);
    EXPECT_FLOAT_EQ(behind->getHealth(), 100.0f);
    EXPECT_FLOAT_EQ(aside->getHealth(), 100.0f);
    EXPECT_TRUE(notices.m_kinds.empty()) << "one kill";

    // Three kills in one shot raise the achievement's notice (the wreck of the first shot, still
    // on the list, is not killed again).
    middle->setHealth(10.0f);
    last->setHealth(10.0f);
    cEnemyBase* third = place(0, Engine::cVector2(380, 300));
    third->setHealth(10.0f);
    m_bullets->createBullet("rail", Engine::cVector2(300, 300), Engine::cVector2(400, 300), node(""), 0, nullptr)->update(kStep);
    EXPECT_EQ(notices.m_kinds, std::vector<int>{9});
    setNotification(m_notification.get());
}

TEST_F(BulletsTest, ABombShrinksFromItsLargestToItsSmallestScaleAsItFalls)
{
    cBulletBase* bomb = m_bullets->createBullet("bomb", Engine::cVector2(0, 0), Engine::cVector2(100, 0), node(""), 0, nullptr);
    ASSERT_NE(bomb, nullptr);
    bomb->update(kStep);
    EXPECT_FLOAT_EQ(bomb->getScale(), 2.0f) << "it starts at \"scale_max\"";
    float last = bomb->getScale();
    while (bomb->getDistanceLeft() > 2.0f)
    {
        bomb->update(kStep);
        EXPECT_LE(bomb->getScale(), last);
        last = bomb->getScale();
    }
    EXPECT_NEAR(last, 1.0f, 0.05f) << "and lands near \"scale_min\"";
}

// The tower that fired is sold while its bullet flies and another is built on its place (here,
// as the allocator hands the freed block back first, at its address): the hit still lands, but
// it is put down to no tower, so the new one gains nothing from it.
TEST_F(BulletsTest, ABulletWhoseTowerIsSoldInFlightCreditsNoTowerBuiltAfterIt)
{
    cNode* gun = node("experience=\"1000,1000,1000\" health=\"100,100,100\"");
    const Engine::cVector2 at(500, 100);
    cTowerBase* firing = m_towers->createTower(kTowerA, gun, 0, &at, false);
    m_towers->addTower(firing);
    cEnemyBase* soldier = place(0, Engine::cVector2(500, 300));
    cBulletBase* bullet = m_bullets->createBullet("plain", at, Engine::cVector2(500, 300), gun, 0, soldier);
    ASSERT_NE(bullet, nullptr);
    bullet->setSourceTower(firing);
    ASSERT_EQ(bullet->getLiveSourceTower(), firing);
    const void* freed = firing;
    m_towers->getTowerInfo()->select(firing);
    m_towers->sellSelectedTower();
    ASSERT_TRUE(m_towers->getTowers().empty());

    cTowerBase* built = m_towers->createTower(kTowerA, gun, 0, &at, false);
    m_towers->addTower(built);
    SCOPED_TRACE(static_cast<const void*>(built) == freed ? "built at the sold one's address" : "built elsewhere");
    EXPECT_EQ(bullet->getLiveSourceTower(), nullptr);
    fly(bullet);
    EXPECT_FLOAT_EQ(soldier->getHealth(), 90.0f) << "the hit lands";
    EXPECT_FLOAT_EQ(built->getExperience(), 0.0f) << "and is nobody's";
}

// The soldier a bullet was aimed at is freed while it flies, and the next unit is made (as the
// allocator hands the freed block back first, at its address) far from the impact: it is hit
// as any unit by its distance, that is not at all, never with the aimed hit and its rules.
TEST_F(BulletsTest, AUnitMadeAtAFreedTargetsAddressTakesNoAimedHit)
{
    cNode* gun = node("");
    cEnemyBase* aimed = place(0, Engine::cVector2(500, 300));
    cBulletBase* bullet = m_bullets->createBullet("plain", Engine::cVector2(500, 100), Engine::cVector2(500, 300), gun, 0, aimed);
    ASSERT_NE(bullet, nullptr);
    ASSERT_EQ(bullet->getLiveTarget(), aimed);
    const void* freed = aimed;
    enemies().clear();
    cEnemyBase* later = place(0, Engine::cVector2(900, 300));
    SCOPED_TRACE(static_cast<const void*>(later) == freed ? "made at the freed one's address" : "made elsewhere");
    EXPECT_EQ(bullet->getLiveTarget(), nullptr);
    fly(bullet);
    EXPECT_FLOAT_EQ(later->getHealth(), 100.0f);
}
