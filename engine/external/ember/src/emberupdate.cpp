// The particle step: ageing and death (with the emitters a particle carries), the values that
// change over life, weight, wind, noise, colliders, orbit and attraction, and spin.
#include "ember/emberemitter.h"

#include "ember/emberkeylist.h"
#include "ember/embernoise.h"
#include "ember/emberprototype.h"
#include "ember/emberrandom.h"
#include "ember/embershape.h"

#include <cmath>

namespace EmberParticles
{
    namespace
    {
        // Moves a particle through the colliders: passes until one finds no hit, then the rest of
        // the step in a straight line.
        void collide(CEmberParticle& p, const std::vector<IEmberParticleCollider*>& colliders, float fTime, float fDt,
                     const CVector3& wind)
        {
            const CVector3 velocity = p.direction * p.speed + wind;
            float remaining = fDt;
            const IEmberParticleCollider* lastHit = nullptr;
            CVector3 v = velocity * p.zoom;
            // A collider that keeps reporting hits of no time must not hold the frame.
            for (int pass = 0; remaining > 0 && pass < 64; ++pass)
            {
                bool hit = false;
                float earliest = remaining;
                CVector3 hitPosition, hitVelocity;
                const IEmberParticleCollider* hitBy = nullptr;
                for (IEmberParticleCollider* collider : colliders)
                {
                    // The collider hit last is left out of the next pass, so a particle leaving
                    // its surface is not caught there again at once. It takes part again after
                    // another collider has been hit.
                    if (collider == lastHit)
                        continue;
                    CVector3 position = p.position;
                    CVector3 moved = v;
                    float hitTime = remaining;
                    if (collider->Collide(fTime, position, moved, remaining, p.size, fDt - remaining, hitTime))
                    {
                        hit = true;
                        earliest = std::fmin(earliest, hitTime);
                        hitPosition = position;
                        hitVelocity = moved;
                        hitBy = collider;
                    }
                }
                if (!hit)
                    break;
                // The collider answers the new direction; the velocity follows from it.
                p.position = hitPosition;
                p.direction = hitVelocity;
                // Only the direction comes from the collider; speed, wind and zoom still apply as
                // before.
                v = (p.direction * p.speed + wind) * p.zoom;
                lastHit = hitBy;
                // A negative hit time counts as 0, so the remaining time cannot grow. Of a step of
                // 0.02 with a hit at 0.005, 0.015 is left for the next pass.
                remaining -= std::fmax(earliest, 0.0f);
            }
            if (remaining > 0)
                p.position = p.position + v * remaining;
        }
    }

    // Advances one particle by fDt seconds. False means that the particle has been removed and
    // must not be touched any more; a particle that has died but still carries active emitters
    // answers true.
    bool CEmberParticleLayer::StepParticle(CEmberParticle& p, float fTime, float fDt, bool is3D)
    {
        const CEmberParticleLayerPrototype& L = *m_pPrototype;
        // Birth time and life are counted in fiftieths of a second: a life of 100 lasts two
        // seconds.
        const float t = fTime * 50;
        const float age = t - p.birthTime;
        // A life of 0 or less (a variation can give one) ends at the first step; dividing by it
        // would leave a particle that never dies.
        float l;
        if (L.m_bImmortal)
            l = 0;
        else if (p.life > 0)
            l = age / p.life;
        else
            l = 1;

        // Death takes at least two steps. The first switches the emitters and clears bAlive, then
        // goes on through the rest of the step; later ones only wait until the attached emitters
        // are finished.
        if (l >= 1)
        {
            if (p.bAlive)
            {
                // Emitters started with the particle stop emitting; those of its death start.
                for (SEmberAttachedEmitter& attached : p.attached)
                    if (attached.pEmitter->GetPrototype()->m_nTrigger == 0)
                        attached.pEmitter->SetEmitting(false);
                AttachEmitters(p, 1, fTime);
                p.bAlive = false;
            }
            else
            {
                // An emitter younger than 0.1 seconds holds the particle even without particles of
                // its own, since it may not have emitted yet. With nothing attached the particle
                // goes at once.
                bool keep = false;
                for (SEmberAttachedEmitter& attached : p.attached)
                    if (fTime - attached.fStartTime < 0.1f || attached.pEmitter->HasParticles())
                        keep = true;
                if (!keep)
                {
                    RemoveParticle(&p);
                    return false;
                }
            }
        }

        // Differs from l for immortal particles: l stays 0, which holds the curves below at their
        // start, while the colour still moves on with age and can pass 1.
        const float lifeFraction = p.life > 0 ? age / p.life : 1.0f;
        if (L.m_Color.IsRandom())
        {
            // A random colour is drawn once and kept; drawing at each step would make the particle
            // flicker.
            if (!p.bColorChosen)
            {
                p.gradientColor = L.m_Color.Evaluate(GetRandom().RandUnit());
                p.bColorChosen = true;
            }
        }
        else
        {
            p.gradientColor = L.m_Color.Evaluate(lifeFraction);
        }

        // The values below are computed from the birth value times a curve, not from the previous
        // step, so nothing accumulates and the length of the steps does not matter.
        const float sizeOverLife = L.m_SizeOverLife.Evaluate(l);
        p.speed = p.birthSpeed * L.m_VelocityOverLife.Evaluate(l);
        p.spin = p.birthSpin * L.m_SpinOverLife.Evaluate(l);
        p.meshSpin = p.birthMeshSpin * L.m_MeshSpinOverLife.Evaluate(l);
        p.size = p.birthSize * sizeOverLife;
        p.height = p.birthHeight * (L.m_bUniformSize ? sizeOverLife : L.m_HeightOverLife.Evaluate(l));
        p.motionRand = p.birthMotionRand * L.m_MotionRandOverLife.Evaluate(l);
        p.windFactor = p.birthWindFactor * L.m_WindFactorOverLife.Evaluate(l);
        p.visibility = p.birthVisibility * L.m_VisibilityOverLife.Evaluate(l);
        p.orbit = p.birthOrbit * L.m_OrbitOverLife.Evaluate(l);
        p.attraction = p.birthAttraction * L.m_AttractionOverLife.Evaluate(l);

        const CEmberParticleShape* shape = L.m_pShape;
        // The age is turned into seconds for the frame rate. Without a shape, or with a single
        // frame, the index is 0.
        p.nFrame = shape && shape->GetNumFrames() > 1 ? shape->GetFrameIndex(age / 50, p.nStartFrame) : 0;

        // Comes after the sizes are set anew from birth, so zoom is applied once per step, and
        // before the colliders, which are given the zoomed size.
        p.size *= p.zoom;
        p.height *= p.zoom;

        // Weight changes the direction, so its pull builds up from step to step, and since
        // direction is multiplied by speed, a particle of speed 0 does not fall. Weight 1 with a
        // curve of 1 and a step of 0.02 adds 25, along -z in 3D and +y in 2D.
        const float dw = p.birthWeight * L.m_WeightOverLife.Evaluate(l) * 25 * fDt * 50;
        if (is3D)
            p.direction.z -= dw;
        else
            p.direction.y += dw;

        // Attached emitters get the position from before this step's movement, and a time counted
        // from their own start.
        for (SEmberAttachedEmitter& attached : p.attached)
            attached.pEmitter->Move(fTime - attached.fStartTime, fDt, p.position.x, p.position.y, p.position.z, true);

        CVector3 noise;
        if (p.motionRand != 0)
        {
            const float amplitude = p.motionRand * 0.01f;
            // The phase gives particles different stretches of the same noise. The integral covers
            // just this step's span, 0.05 for a step of 0.02, so successive steps join up; the
            // offsets 450 and 940 give the other axes stretches of their own.
            const float t0 = t * 0.05f + p.noisePhase;
            const float d = fDt * 50 * 0.05f;
            noise.x = NoiseIntegral(t0, t0 + d) * amplitude;
            noise.y = NoiseIntegral(t0 + 450, t0 + 450 + d) * amplitude;
            noise.z = is3D ? NoiseIntegral(t0 + 940, t0 + 940 + d) * amplitude : 0.0f;
        }

        const CVector3 wind = m_pEmitter->GetWindVector() * p.windFactor;
        const std::vector<IEmberParticleCollider*>& colliders = m_pEmitter->GetColliders();
        if (colliders.empty())
        {
            const CVector3 velocity = p.direction * p.speed + wind;
            // Noise is added to the time, not to the position, so it stretches or shortens the
            // movement: with a step of 0.02, noise of 0.01 moves the particle half as far again,
            // and one without velocity stays put.
            p.position.x += velocity.x * p.zoom * (fDt + noise.x);
            p.position.y += velocity.y * p.zoom * (fDt + noise.y);
            p.position.z += velocity.z * p.zoom * (fDt + noise.z);
        }
        else
        {
            collide(p, colliders, fTime, fDt, wind);
        }

        // Orbit and attraction work on the x and y offset from the birth centre after the particle
        // has moved; z is left alone.
        if (p.orbit != 0 || p.attraction != 0)
        {
            float ox = p.position.x - p.birthCentre.x;
            float oy = p.position.y - p.birthCentre.y;
            if (p.orbit != 0)
            {
                const float a = p.orbit * fDt;
                const float c = std::cos(a), s = std::sin(a);
                // Held apart because the next line still needs the old ox.
                const float rx = ox * c - oy * s;
                oy = ox * s + oy * c;
                ox = rx;
                if (L.m_OrientationType != EMBER_ORIENTATION_TYPE_EMITTER_ROTATION)
                    p.angle += a;
            }
            if (p.attraction != 0)
            {
                // Shrinks the offset by a share of itself: attraction 1 with a step of 0.02 leaves
                // 0.98 of it. A negative value pushes outwards.
                ox *= 1 - p.attraction * fDt;
                oy *= 1 - p.attraction * fDt;
            }
            p.position.x = p.birthCentre.x + ox;
            p.position.y = p.birthCentre.y + oy;
        }

        p.angle += p.spin * fDt;
        p.meshAngle += p.meshSpin * fDt;
        return true;
    }
}
