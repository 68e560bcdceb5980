// Running emitters: emission by rate and once, emission shapes and points, moving without
// emitting, sub-emitters at a particle's death, the particle step (immortal layers, weight,
// orbit, wind, a life of 0) and the shared particle pool.
#include "emberrunkit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace EmberParticles;
using embertest::cEmberRunTest;
using embertest::effectOf;
using embertest::stillLayer;

namespace
{
    // Orbit keys are radians a second, so this value asks for half a turn each second in the orbit
    // test.
    constexpr float kPi = 3.14159265f;
}

// Ten a second over steps of 0.03 s adds 0.3 of a particle a step. The running sum is 0.3, 0.6,
// 0.9, 1.2, so the fourth step emits one and keeps 0.2; then 0.5, 0.8, 1.1 gives the next at the
// seventh. Dropping the fraction at each step would emit nothing at all.
TEST_F(cEmberRunTest, ARateOfTenASecondCarriesTheRemainderFromStepToStep)
{
    sEmberLayerDesc layer = stillLayer();
    layer.key("Number") = sEmberKeyList::constant(10);
    // The life has to outlast the run, because the loop takes the growth of the particle count as
    // the number emitted.
    layer.key("Life") = sEmberKeyList::constant(1000);
    auto e = emitterOf(effectOf({layer}));
    ASSERT_TRUE(e);
    std::vector<int> emitted;
    int before = 0;
    for (int step = 1; step <= 7; ++step)
    {
        e->Move(step * 0.03f, 0.03f, 0, 0, 0, true);
        emitted.push_back(e->GetNumParticles() - before);
        before = e->GetNumParticles();
    }
    EXPECT_EQ(emitted, (std::vector<int>{0, 0, 0, 1, 0, 0, 1}));
}

TEST_F(cEmberRunTest, AnEmitOnceLayerEmitsItsCountOnceUntilReset)
{
    sEmberLayerDesc layer = stillLayer();
    layer.flags = kEmberLayerEmitOnce;
    layer.emitOnceCount = 20;
    layer.key("Life") = sEmberKeyList::constant(1000);
    auto e = emitterOf(effectOf({layer}));
    ASSERT_TRUE(e);
    e->Move(0.02f, 0.02f, 0, 0, 0, true);
    EXPECT_EQ(e->GetNumParticles(), 20);
    for (int step = 2; step < 10; ++step)
        e->Move(step * 0.02f, 0.02f);
    EXPECT_EQ(e->GetNumParticles(), 20);
    // Reset both removes the living particles and arms the single emission again, so the next
    // Move, with its time back at 0.02 s, gives the full 20 once more.
    e->Reset();
    EXPECT_EQ(e->GetNumParticles(), 0);
    EXPECT_FALSE(e->HasParticles());
    e->Move(0.02f, 0.02f);
    EXPECT_EQ(e->GetNumParticles(), 20);
}

// Five points over a width of 100 leave four gaps of 25. Centred on the emitter's x of 10, the
// line runs from -40 to 60.
TEST_F(cEmberRunTest, AUniformLineOfFivePointsEmitsAtItsEndsQuartersAndCentre)
{
    sEmberLayerDesc layer = stillLayer();
    layer.flags = kEmberLayerEmitOnce;
    sEmberFileDesc file = effectOf({layer});
    sEmberEmitterDesc& emitter = file.emitters[0];
    emitter.shape = 1;
    emitter.uniform = true;
    emitter.pointsAcross = 5;
    emitter.key("ShapeWidth") = sEmberKeyList::constant(100);
    auto e = emitterOf(file);
    ASSERT_TRUE(e);
    e->Move(0.02f, 0.02f, 10, 20, 0, true);
    std::vector<float> xs;
    for (CEmberParticle* p : particlesOf(*e))
    {
        xs.push_back(p->position.x);
        EXPECT_FLOAT_EQ(p->position.y, 20);
        // The birth centre is the emitter's position, not the point on the line where the particle
        // started.
        EXPECT_FLOAT_EQ(p->birthCentre.x, 10);
    }
    // Newest first: the last point spawned comes first.
    ASSERT_EQ(xs.size(), 5u);
    const float expected[5] = {60, 35, 10, -15, -40};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(xs[i], expected[i], 1e-4f) << i;
}

TEST_F(cEmberRunTest, MovingWithoutEmittingMovesParticlesAndMakesNone)
{
    sEmberLayerDesc layer = stillLayer();
    layer.key("Velocity") = sEmberKeyList::constant(100);
    layer.key("Life") = sEmberKeyList::constant(1000);
    auto e = emitterOf(effectOf({layer}));
    ASSERT_TRUE(e);
    e->Move(0.1f, 0.1f, 0, 0, 0, true);
    const int count = e->GetNumParticles();
    ASSERT_GT(count, 0);
    // The list runs newest first, so back() is the oldest particle and stays the same one from
    // step to step.
    const float x = particlesOf(*e).back()->position.x;
    e->Move(0.2f, 0.1f, 0, 0, 0, false);
    // The short form of Move names no emit flag. Coming after a call with false it must not start
    // emission again, so the count still has to match. The two steps of 0.1 s at speed 100 add up
    // to the 20 units checked below.
    e->Move(0.3f, 0.1f);
    EXPECT_EQ(e->GetNumParticles(), count);
    // Direction 0: along x at 100 units a second.
    EXPECT_NEAR(particlesOf(*e).back()->position.x, x + 20, 1e-3f);
}

// One unit of life lasts 0.02 s here: the carrier's 5 units make 0.1 s, and a spark's 1 unit is a
// single step. The step counter runs on through all the loops, so the time handed to Move never
// jumps back.
TEST_F(cEmberRunTest, ADeathSubEmitterKeepsItsParticleInvisibleUntilItIsDoneAndATenthOld)
{
    sEmberLayerDesc spark = stillLayer();
    spark.flags = kEmberLayerEmitOnce;
    spark.emitOnceCount = 3;
    spark.key("Life") = sEmberKeyList::constant(1);
    sEmberEmitterDesc burst;
    burst.name = "burst";
    burst.trigger = 1;
    burst.key("Spread") = sEmberKeyList::constant(0);
    burst.layers.push_back(spark);

    sEmberLayerDesc carrier = stillLayer();
    carrier.flags = kEmberLayerEmitOnce;
    carrier.key("Life") = sEmberKeyList::constant(5);
    carrier.subEmitters.push_back(burst);
    auto e = emitterOf(effectOf({carrier}));
    ASSERT_TRUE(e);

    // Born at 0.02 s, the carrier dies at 0.12 s and its burst starts then.
    const float dt = 0.02f;
    int step = 1;
    for (; step <= 5; ++step)
        e->Move(step * dt, dt);
    ASSERT_EQ(particlesOf(*e).size(), 1u);
    EXPECT_TRUE(particlesOf(*e)[0]->bAlive);
    // This sixth step reaches 0.12 s. The carrier dies in it, and the burst emits its three sparks
    // in the same Move.
    e->Move(step * dt, dt);
    ++step;
    CEmberParticle* carried = particlesOf(*e)[0];
    EXPECT_FALSE(carried->bAlive);
    ASSERT_EQ(carried->attached.size(), 1u);
    // GetNumParticles also counts the particles of attached sub-emitters, while particlesOf lists
    // just the carrier.
    EXPECT_EQ(e->GetNumParticles(), 1 + 3);
    // Nothing of the carrier is drawn any more; its burst is.
    EXPECT_EQ(e->GetLayer(0).Render(-1, false), 3);

    // The burst's particles are gone after two steps, but the carrier waits for 0.1 s.
    for (; step <= 10; ++step)
    {
        e->Move(step * dt, dt);
        EXPECT_EQ(particlesOf(*e).size(), 1u) << step;
    }
    // By 0.20 s the sparks are gone, and the one particle still counted is the dead carrier.
    EXPECT_EQ(e->GetNumParticles(), 1);
    // The burst began at 0.12 s and is a tenth of a second old at 0.22 s. Running on to 0.26 s
    // leaves room for rounding in the step times.
    for (; step <= 13; ++step)
        e->Move(step * dt, dt);
    EXPECT_EQ(e->GetNumParticles(), 0);
    EXPECT_FALSE(e->HasParticles());
}

TEST_F(cEmberRunTest, AnImmortalLayerKeepsItsParticlesAndTheirFirstOverLifeValues)
{
    sEmberLayerDesc layer = stillLayer();
    layer.flags = kEmberLayerEmitOnce | kEmberLayerImmortal;
    layer.emitOnceCount = 4;
    layer.key("Life") = sEmberKeyList::constant(1);
    layer.key("Size") = sEmberKeyList::constant(2);
    layer.key("SizeOverLife") = sEmberKeyList{{sEmberKey{0, 1}, sEmberKey{1, 3}}, false};
    auto e = emitterOf(effectOf({layer}));
    ASSERT_TRUE(e);
    // The 200 steps cover 4 s, far beyond the 0.02 s that a life of 1 would give a mortal
    // particle.
    for (int step = 1; step <= 200; ++step)
        e->Move(step * 0.02f, 0.02f);
    ASSERT_EQ(e->GetNumParticles(), 4);
    for (CEmberParticle* p : particlesOf(*e))
    {
        EXPECT_TRUE(p->bAlive);
        // Size 2 times the first over-life value, 1, gives 2. Had the particle aged to the end of
        // its curve, the size would be 2 * 3 = 6.
        EXPECT_FLOAT_EQ(p->size, 2);
    }
}

TEST_F(cEmberRunTest, WeightBendsTheDirectionAndSpeedScalesTheBend)
{
    for (float speed : {0.0f, 2.0f})
    {
        sEmberLayerDesc layer = stillLayer();
        layer.flags = kEmberLayerEmitOnce;
        layer.key("Weight") = sEmberKeyList::constant(1);
        layer.key("Velocity") = sEmberKeyList::constant(speed);
        layer.key("Life") = sEmberKeyList::constant(1000);
        auto e = emitterOf(effectOf({layer}));
        ASSERT_TRUE(e);
        const float dt = 0.01f;
        e->Move(dt, dt, 0, 0, 0, true);
        CEmberParticle* p = particlesOf(*e)[0];
        // This is 12.5 for a weight of 1 and a step of 0.01 s. The particle gets it in the very
        // Move that creates it, and the direction is not normalised, so the second step brings it
        // to 25.
        const float gain = 25 * 50 * dt;
        EXPECT_NEAR(p->direction.y, gain, 1e-4f);
        const float y = p->position.y;
        e->Move(2 * dt, dt);
        EXPECT_NEAR(p->direction.y, 2 * gain, 1e-4f);
        // The direction is bent before the particle moves, hence the factor 2: at speed 2 the
        // second step covers 25 * 2 * 0.01 = 0.5. At speed 0 the direction bends just as much, but
        // the particle stays where it is.
        EXPECT_NEAR(p->position.y - y, 2 * gain * speed * dt, 1e-4f) << speed;
    }
}

TEST_F(cEmberRunTest, AnOrbitTurnsTheParticleAboutItsBirthCentreAndItsAngleAlike)
{
    sEmberLayerDesc layer = stillLayer();
    layer.flags = kEmberLayerEmitOnce;
    layer.orientationType = 0;
    layer.key("Orbit") = sEmberKeyList::constant(kPi);
    layer.key("Life") = sEmberKeyList::constant(1000);
    auto e = emitterOf(effectOf({layer}));
    ASSERT_TRUE(e);
    // Every particle starts 10 units right of the centre.
    e->SetParticleCallback([](SEmberParticleSpawn* s, void*) { s->x += 10; }, nullptr);
    const float dt = 0.02f;
    e->Move(dt, dt, 5, 5, 0, true);
    CEmberParticle* p = particlesOf(*e)[0];
    // The orbit is varied by its own value at birth; the turn follows what the particle got.
    const float orbit = p->birthOrbit;
    EXPECT_GE(orbit, 0);
    // The Move that created the particle has already turned it by one step, so that part is taken
    // off to get the angle at birth.
    const float angle0 = p->angle - orbit * dt;
    for (int step = 2; step <= 50; ++step)
        e->Move(step * dt, dt);
    // Fifty steps of 0.02 s, the birth step included, make exactly one second of turning.
    const float turned = orbit * 1.0f;
    EXPECT_NEAR(p->position.x, 5 + 10 * std::cos(turned), 1e-2f);
    EXPECT_NEAR(p->position.y, 5 + 10 * std::sin(turned), 1e-2f);
    EXPECT_NEAR(p->angle - angle0, turned, 1e-3f);
}

TEST_F(cEmberRunTest, WindMovesAParticleByItsFactorAndZoom)
{
    sEmberLayerDesc layer = stillLayer();
    layer.flags = kEmberLayerEmitOnce;
    layer.key("WindFactor") = sEmberKeyList::constant(1);
    layer.key("Life") = sEmberKeyList::constant(1000);
    sEmberFileDesc file = effectOf({layer});
    file.emitters[0].windX = 10;
    file.emitters[0].key("Zoom") = sEmberKeyList::constant(2);
    auto e = emitterOf(file);
    ASSERT_TRUE(e);
    for (int step = 1; step <= 50; ++step)
        e->Move(step * 0.02f, 0.02f, 0, 0, 0, true);
    CEmberParticle* p = particlesOf(*e)[0];
    // Wind 10 times zoom 2 times factor 1 over one second gives 20. The birth step counts too;
    // without it the particle would reach only 19.6.
    EXPECT_NEAR(p->position.x, 10 * 2 * 1.0f, 1e-3f);
    EXPECT_NEAR(p->position.y, 0, 1e-6f);
}

TEST_F(cEmberRunTest, AParticleWithALifeOfZeroEndsAtItsFirstStep)
{
    sEmberLayerDesc layer = stillLayer();
    layer.key("Life") = sEmberKeyList::constant(0);
    // Any variation of a life of 0 is still 0, but it lets the layer emit.
    layer.key("LifeVar") = sEmberKeyList::constant(0.5f);
    layer.key("Number") = sEmberKeyList::constant(500);
    auto e = emitterOf(effectOf({layer}));
    ASSERT_TRUE(e);
    for (int step = 1; step <= 100; ++step)
    {
        e->Move(step * 0.02f, 0.02f);
        // Ten new each step, dead at once and gone a step later.
        EXPECT_LE(e->GetNumParticles(), 20) << step;
        // Render returns the number of particles drawn, so those still listed but dead must add
        // nothing to it.
        EXPECT_EQ(e->GetLayer(0).Render(-1, false), 0);
    }
}

TEST_F(cEmberRunTest, ParticlesComeFromBlocksOfSixtyFourThatGoWithTheLastLibrary)
{
    sEmberLayerDesc layer = stillLayer();
    layer.flags = kEmberLayerEmitOnce;
    // One more than a block of 64 holds, so at least two blocks are needed.
    layer.emitOnceCount = 65;
    layer.key("Life") = sEmberKeyList::constant(1000);
    {
        auto e = emitterOf(effectOf({layer}));
        ASSERT_TRUE(e);
        // The pool is shared, so the live count is compared with its value just before the
        // emission, not with zero.
        const int live = ParticlePool::GetLiveCount();
        e->Move(0.02f, 0.02f);
        EXPECT_EQ(ParticlePool::GetLiveCount(), live + 65);
        EXPECT_GE(ParticlePool::GetBlockCount(), 2);
        e.reset();
        EXPECT_EQ(ParticlePool::GetLiveCount(), live);
    }
    m_files.clear();
    // The blocks go only with the last library. If another one is still alive in the process, the
    // block count cannot be expected to reach 0, and the check is left out.
    if (CEmberParticleLibrary::GetLiveCount() == 1)
    {
        m_library.reset();
        EXPECT_EQ(ParticlePool::GetBlockCount(), 0);
    }
}

// The two point counts multiply to 6442450941, which does not fit in 32 bits, and the emit-once
// count is the largest a uint32_t holds. The layer must still stop at 100000 particles.
TEST_F(cEmberRunTest, HostileCountsAreCappedAndNegativePointCountsRefused)
{
    sEmberLayerDesc layer = stillLayer();
    layer.flags = kEmberLayerEmitOnce;
    layer.emitOnceCount = 0xFFFFFFFFu;
    sEmberFileDesc file = effectOf({layer});
    file.emitters[0].shape = 4;
    file.emitters[0].uniform = true;
    file.emitters[0].pointsAcross = 0x7FFFFFFF;
    file.emitters[0].pointsAlong = 3;
    auto e = emitterOf(file);
    ASSERT_TRUE(e);
    e->Move(0.02f, 0.02f);
    EXPECT_LE(e->GetNumParticles(), 100000);
    e.reset();

    // Read as a signed 32-bit number this is -1, so the file is refused on loading, whereas
    // 0x7FFFFFFF above is the largest positive count and loads.
    file.emitters[0].pointsAcross = 0xFFFFFFFFu;
    EXPECT_EQ(load(file), nullptr);
    EXPECT_NE(m_error.find("negative point count"), std::string::npos) << m_error;
}

TEST_F(cEmberRunTest, AColliderTurnsAParticleAtItsHitAndTheStepGoesOnFromThere)
{
    // A floor at y = 10: a particle crossing it within the time left is put on it, its vertical
    // direction turned over.
    struct cFloor : IEmberParticleCollider
    {
        // The collider gets the time left in the step. On a hit it returns true, with the position
        // moved to the contact, the new velocity, and hitTime counted from the start of that
        // remaining time.
        bool Collide(float, CVector3& position, CVector3& velocity, float remaining, float, float, float& hitTime) override
        {
            ++calls;
            // A particle going up or level is let through, which also ends the step after the
            // bounce and keeps the division below from meeting a zero.
            if (velocity.y <= 0 || position.y + velocity.y * remaining <= 10)
                return false;
            hitTime = (10 - position.y) / velocity.y;
            position = CVector3(position.x + velocity.x * hitTime, 10, position.z);
            // The result has length 1, yet the particle goes on at 100 units a second: the emitter
            // takes only the direction from here and keeps the particle's own speed.
            velocity = CVector3(0, -1, 0);
            return true;
        }
        int calls = 0;
    } floor;

    sEmberLayerDesc layer = stillLayer();
    layer.flags = kEmberLayerEmitOnce;
    layer.key("Velocity") = sEmberKeyList::constant(100);
    layer.key("Life") = sEmberKeyList::constant(1000);
    sEmberFileDesc file = effectOf({layer});
    // Straight down (y grows downwards on the screen).
    file.emitters[0].key("Direction") = sEmberKeyList::constant(1.5707964f);
    auto e = emitterOf(file);
    ASSERT_TRUE(e);
    // The emitter calls the floor through this pointer in later moves. The floor is declared
    // before the emitter and so is destroyed after it.
    e->AddCollider(&floor);
    // Born at y = 0, the first step is spent moving; the second crosses the floor after 0.1 s
    // of its 0.2 s and spends the rest going back up.
    e->Move(0.001f, 0.0f, 0, 0, 0, true);
    CEmberParticle* p = particlesOf(*e)[0];
    e->Move(0.2f, 0.2f);
    EXPECT_GT(floor.calls, 0);
    // Ten units down and ten back up end at 0, where the particle began. The call count and the
    // reversed direction are what tell this from a particle that never moved.
    EXPECT_NEAR(p->position.y, 10 - 100 * 0.1f, 1e-3f);
    EXPECT_FLOAT_EQ(p->direction.y, -1);
}
