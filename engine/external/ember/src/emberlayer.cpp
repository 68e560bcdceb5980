// A running layer: its orientation in 3D, the emission of new particles (rate or once, shapes
// and emission points, birth values), the emitters particles carry, and particle removal.
#include "ember/emberemitter.h"

#include "ember/emberkeylist.h"
#include "ember/emberprototype.h"
#include "ember/emberrandom.h"
#include "ember/embershape.h"

#include <algorithm>
#include <cmath>

namespace EmberParticles
{
    // The layer parameters at birth time, already multiplied by the emitter's scales.
    struct SEmberBirthValues
    {
        float life, visibility, reserved, spin, meshSpin, velocity, size, height, weight, motionRand;
        float windFactor, orbit, attraction;
        float orbitBase, attractionBase;
        float lifeVar, visibilityVar, reservedVar, spinVar, meshSpinVar, velocityVar, sizeVar, heightVar;
        float weightVar, motionRandVar, windFactorVar;
        float elevationMin, elevationMax;
    };

    namespace
    {
        // What one layer step may spawn at most, whatever rate, emit-once count or point count a
        // file asks for: a damaged or hostile file must not stall the frame or exhaust memory.
        constexpr int64_t kMaxSpawnsPerStep = 100000;

        // A particle list's count of emission points.
        int64_t emissionPoints(const CEmberParticleEmitterPrototype& e)
        {
            if (e.m_nShape == EMBER_SHAPE_POINT || !e.m_bUniform)
                return 1;
            // Negative counts become 0, which makes Step spawn nothing. The 64-bit type holds the
            // product of two 32-bit counts, even when doubled.
            const int64_t across = std::max<int32_t>(e.m_nPointsAcross, 0);
            const int64_t along = std::max<int32_t>(e.m_nPointsAlong, 0);
            int64_t points = 1;
            switch (e.m_nShape)
            {
            case EMBER_SHAPE_LINE:
            case EMBER_SHAPE_ELLIPSE:
                points = across;
                break;
            case EMBER_SHAPE_FILLED_ELLIPSE:
            case EMBER_SHAPE_RECTANGLE:
                points = across * along;
                break;
            default:
                return 1;
            }
            if (e.m_nShape != EMBER_SHAPE_RECTANGLE && e.m_bInverted && e.m_bBothDirections)
                points *= 2;
            return points;
        }

        // The birth values of the layer at t (ticks), each base value times its emitter scale;
        // spin and orbit come evaluated, with their random signs applied.
        SEmberBirthValues birthValues(const CEmberParticleLayerPrototype& L, const SEmberEmitterValues& s, float t,
                                      float spin, float orbit)
        {
            // The variations are copied without a scale, because Vary applies them as fractions of
            // the scaled value. The elevation limits are not scaled either.
            SEmberBirthValues b;
            b.life = L.m_Life.Evaluate(t);
            b.visibility = L.m_Visibility.Evaluate(t);
            b.reserved = L.m_Reserved.Evaluate(t);
            b.spin = spin;
            b.meshSpin = L.m_MeshSpin.Evaluate(t);
            b.velocity = L.m_Velocity.Evaluate(t);
            b.size = L.m_Size.Evaluate(t);
            b.height = L.m_Height.Evaluate(t);
            b.weight = L.m_Weight.Evaluate(t);
            b.motionRand = L.m_MotionRand.Evaluate(t);
            b.windFactor = L.m_WindFactor.Evaluate(t);
            b.orbit = orbit;
            b.attraction = L.m_Attraction.Evaluate(t);
            b.lifeVar = L.m_LifeVar.Evaluate(t);
            b.visibilityVar = L.m_VisibilityVar.Evaluate(t);
            b.reservedVar = L.m_ReservedVar.Evaluate(t);
            b.spinVar = L.m_SpinVar.Evaluate(t);
            b.meshSpinVar = L.m_MeshSpinVar.Evaluate(t);
            b.velocityVar = L.m_VelocityVar.Evaluate(t);
            b.sizeVar = L.m_SizeVar.Evaluate(t);
            b.heightVar = L.m_HeightVar.Evaluate(t);
            b.weightVar = L.m_WeightVar.Evaluate(t);
            b.motionRandVar = L.m_MotionRandVar.Evaluate(t);
            b.windFactorVar = L.m_WindFactorVar.Evaluate(t);
            b.elevationMin = L.m_ElevationMin.Evaluate(t);
            b.elevationMax = L.m_ElevationMax.Evaluate(t);
            // These copies have to be taken before the multiplications below, as they hold the
            // unscaled values.
            b.orbitBase = b.orbit;
            b.attractionBase = b.attraction;

            b.life *= s.lifeScale;
            b.visibility *= s.visibilityScale;
            b.reserved *= s.reservedScale;
            b.spin *= s.spinScale;
            b.meshSpin *= s.meshSpinScale;
            b.velocity *= s.velocityScale;
            b.size *= s.sizeScale;
            // Height shares the scale of size, so scaling an emitter keeps a particle's
            // proportions.
            b.height *= s.sizeScale;
            b.weight *= s.weightScale;
            b.motionRand *= s.motionRandScale;
            b.windFactor *= s.windScale;
            b.orbit *= s.orbitScale;
            b.attraction *= s.attractionScale;
            return b;
        }
    }

    // Frees the particles still alive, along with the emitters attached to them.
    CEmberParticleLayer::~CEmberParticleLayer() { Reset(); }

    // Only stores the pointers, so the prototype and the emitter must outlive the layer. The
    // library and file are read from the emitter, which must already have them.
    void CEmberParticleLayer::Init(CEmberParticleLayerPrototype* pPrototype, CEmberParticleEmitter* pEmitter)
    {
        m_pPrototype = pPrototype;
        m_pEmitter = pEmitter;
        m_pLibrary = pEmitter->GetLibrary();
        m_pFile = pEmitter->GetFile();
        m_LocalOrientation.Identity();
        m_FinalOrientation.Identity();
        const float* a = pPrototype->m_OrientationAngles;
        // The local matrix stays the identity when all three angles are 0, which avoids building
        // and multiplying three rotations.
        m_bHasLocalOrientation = a[0] != 0 || a[1] != 0 || a[2] != 0;
        if (m_bHasLocalOrientation)
            m_LocalOrientation =
                CMatrix33::RotationZ(a[2]) * CMatrix33::RotationY(a[1]) * CMatrix33::RotationX(a[0]);
    }

    void CEmberParticleLayer::UpdateOrientation()
    {
        // The rotation or direction comes from the root emitter, so a layer of an emitter carried
        // by a particle turns with the top of the chain and not with its direct owner.
        CEmberParticleEmitter* root = m_pEmitter->GetRoot();
        switch (m_pPrototype->m_OrientationType)
        {
        case EMBER_ORIENTATION_TYPE_EMITTER_ROTATION:
            m_FinalOrientation = m_LocalOrientation * root->GetWorldRotation();
            break;
        case EMBER_ORIENTATION_TYPE_EMITTER_DIRECTION:
            m_FinalOrientation = m_LocalOrientation * root->GetDirectionMatrix();
            break;
        default:
            m_FinalOrientation = m_LocalOrientation;
            break;
        }
    }

    // Emits first and then steps the whole list, so particles born in this call are stepped in it
    // as well. With bEmit false only the spawning is left out: the accumulator still advances and
    // an emit-once layer still counts as spent, so those particles are not made up later.
    void CEmberParticleLayer::Step(float fTime, float fDt, bool bEmit)
    {
        const bool is3D = m_pEmitter->Is3D();
        // The matrix is refreshed before any particle is spawned or stepped, so the whole step
        // works with one orientation.
        if (is3D)
            UpdateOrientation();

        const CEmberParticleLayerPrototype& L = *m_pPrototype;
        if (m_pEmitter->IsEmitting() && !(L.m_bEmitOnce && m_bEmittedOnce))
        {
            // The curves are keyed in ticks, 50 to each unit of fTime, so fTime = 0.5 reads them
            // at 25.
            const float t = fTime * 50;
            const SEmberEmitterValues& s = m_pEmitter->GetValues();
            CRandom& random = GetRandom();
            // The random signs draw from the generator before the rate does.
            float spin = L.m_Spin.Evaluate(t);
            float orbit = L.m_Orbit.Evaluate(t);
            if (L.m_bRandomSpinSign && spin != 0 && random.RandBool())
                spin = -spin;
            if (L.m_bRandomOrbitSign && orbit != 0 && random.RandBool())
                orbit = -orbit;

            int64_t count = 0;
            if (L.m_bEmitOnce)
            {
                // Set even when the count turns out to be 0, so the layer does not try again until
                // Reset.
                m_bEmittedOnce = true;
                count = L.m_nEmitOnceCount;
            }
            else
            {
                const float rate = Vary(L.m_Number.Evaluate(t) * s.numberScale, L.m_NumberVar.Evaluate(t), random);
                // Carries the fraction of a particle over to the next step. At a rate of 30 and a
                // step of 0.05 the sum is 1.5, so one particle is born and 0.5 remains; the next
                // step reaches 2.0 and gives two.
                m_fAccumulator = rate * fDt + m_fAccumulator;
                // A rate that is not a number, negative or absurd emits nothing and starts over.
                if (!(m_fAccumulator >= 0) || m_fAccumulator > float(kMaxSpawnsPerStep))
                {
                    // A sum above the cap yields exactly the cap, while a negative one or NaN
                    // yields 0. The test is written as a negated comparison because NaN fails
                    // every ordered comparison, and converting NaN to an integer is undefined.
                    count = m_fAccumulator > float(kMaxSpawnsPerStep) ? kMaxSpawnsPerStep : 0;
                    m_fAccumulator = 0;
                }
                else
                {
                    count = static_cast<int64_t>(m_fAccumulator);
                    m_fAccumulator -= static_cast<float>(count);
                }
            }

            // The other birth values matter only to what is spawned: most steps spawn nothing.
            if (bEmit && count > 0)
            {
                const SEmberBirthValues b = birthValues(L, s, t, spin, orbit);
                const int64_t points = emissionPoints(*m_pEmitter->GetPrototype());
                if ((b.life != 0 || b.lifeVar != 0) && points > 0)
                {
                    // The cap applies to particles, so it is divided by the points of each
                    // emission. With 48 points at most 2083 emissions fit, which is 99984
                    // particles. More points than the cap leave a count of 0.
                    count = std::min(count, kMaxSpawnsPerStep / points);
                    for (int64_t n = 0; n < count; ++n)
                        for (int64_t i = 0; i < points; ++i)
                            Spawn(static_cast<int>(i), fTime, b);
                }
            }
        }

        for (CEmberParticle* p = m_pFirst; p;)
        {
            // Read before the step, so the walk can go on even if stepping p unlinks and frees it.
            CEmberParticle* next = p->pNext;
            if (next)
                PrefetchParticle(next);
            StepParticle(*p, fTime, fDt, is3D);
            p = next;
        }
    }

    // Creates one particle. nIndex selects the emission point for uniform shapes and must lie
    // below emissionPoints. The draws come from one shared generator, so moving, adding or
    // removing one changes the values that all later draws receive.
    void CEmberParticleLayer::Spawn(int nIndex, float fTime, const SEmberBirthValues& b)
    {
        const CEmberParticleEmitterPrototype& E = *m_pEmitter->GetPrototype();
        const CEmberParticleLayerPrototype& L = *m_pPrototype;
        const SEmberEmitterValues& s = m_pEmitter->GetValues();
        CRandom& random = GetRandom();

        CEmberParticle* p = ParticlePool::Allocate();
        p->pLayer = this;
        // New particles go to the front, so the list runs from youngest to oldest. The pPrev link
        // is not written here and must come from Allocate as null, because RemoveParticle takes
        // null to mean the head of the list.
        p->pNext = m_pFirst;
        if (m_pFirst)
            m_pFirst->pPrev = p;
        else
            m_pLast = p;
        m_pFirst = p;
        ++m_nParticles;

        // The heading strays by up to half the spread to either side. The draw is made even when
        // the spread is 0.
        float u = m_pEmitter->GetCurrentDirection() + random.RandSigned() * s.spread * 0.5f;
        bool flip = false;
        int i = nIndex;
        if (E.m_nShape != EMBER_SHAPE_POINT && E.m_nShape != EMBER_SHAPE_RECTANGLE)
        {
            flip = E.m_bInverted;
            if (E.m_bInverted && E.m_bBothDirections)
            {
                if (E.m_bUniform)
                {
                    // With both directions, each point owns two successive indices: the low bit
                    // picks the direction and the rest is the point. Index 5 becomes point 2,
                    // flipped. This has to agree with the doubling in emissionPoints.
                    flip = (i & 1) != 0;
                    i /= 2;
                }
                else
                {
                    flip = random.RandBool();
                }
            }
        }

        const CVector3 e = m_pEmitter->GetPosition();
        const float A = s.shapeAngle, W = s.shapeWidth, H = s.shapeHeight;
        const float cosA = std::cos(A), sinA = std::sin(A);
        // Raised to at least 1 because both serve as divisors below.
        const int across = std::max(E.m_nPointsAcross, 1);
        const int along = std::max(E.m_nPointsAlong, 1);
        CVector3 position = e;
        switch (E.m_nShape)
        {
        case EMBER_SHAPE_LINE:
        {
            float t;
            // Spreads the points from end to end. Five points get t = 0, 0.25, 0.5, 0.75 and 1,
            // which on a width of 100 lie at -50, -25, 0, 25 and 50 from the centre. A single
            // point has no interval to divide by and sits at the start of the line.
            if (E.m_bUniform)
                t = across < 2 ? 0.0f : float(i) / float(across - 1);
            else
                t = random.RandUnit();
            position = CVector3(e.x + cosA * W * (t - 0.5f), e.y + sinA * W * (t - 0.5f), e.z);
            // The added quarter turn makes particles leave at right angles to the line when the
            // emitter's own heading is 0.
            u += A + 1.57075f;
            break;
        }
        case EMBER_SHAPE_RECTANGLE:
        {
            float a, c;
            if (E.m_bUniform)
            {
                // Fills the grid row by row. With 4 across and 3 along, index 6 is column 2 of row
                // 1, so a = 2/3 and c = 1/2.
                a = across < 2 ? 0.0f : float(i % across) / float(across - 1);
                c = along < 2 ? 0.0f : float(i / across) / float(along - 1);
            }
            else
            {
                a = random.RandUnit();
                c = random.RandUnit();
            }
            const float lx = (a - 0.5f) * W, ly = (c - 0.5f) * H;
            // Turns the local offset by the shape angle around the emitter's position.
            position = CVector3(e.x + lx * cosA - ly * sinA, e.y + lx * sinA + ly * cosA, e.z);
            u += A + 1.57075f;
            break;
        }
        case EMBER_SHAPE_ELLIPSE:
        case EMBER_SHAPE_FILLED_ELLIPSE:
        {
            // Divides by across and not across - 1, because the ends of a closed curve meet and
            // the first point would otherwise be used twice. In a filled ellipse the index runs
            // past across, so t exceeds 1 and simply goes around again.
            const float t = E.m_bUniform ? float(i) / float(across) : random.RandUnit();
            const float g = t * 6.283f;
            float rx = W * 0.5f, ry = H * 0.5f;
            if (E.m_nShape == EMBER_SHAPE_FILLED_ELLIPSE)
            {
                // Uniform points lie on rings: with 4 across and 3 along, index 5 is on the second
                // ring, at 2/3 of the radius. For random points the square root spreads them
                // evenly over the area, where a plain draw would crowd them at the centre.
                const float f = E.m_bUniform ? float(i / across + 1) / float(along) : std::sqrt(random.RandUnit());
                rx *= f;
                ry *= f;
            }
            const float lx = std::cos(g) * rx, ly = std::sin(g) * ry;
            position = CVector3(e.x + lx * cosA - ly * sinA, e.y + lx * sinA + ly * cosA, e.z);
            // The heading follows the angle of the point, so on a circle particles leave straight
            // outwards.
            u += g + A;
            break;
        }
        default:
            break;
        }

        float angle;
        // Mode 0 adds the fixed angle to the heading worked out above, so the particle is turned
        // along with its launch direction; other modes ignore the heading. The factor converts
        // degrees to radians, so 90 becomes about 1.5708.
        switch (L.m_nRotationMode)
        {
        case 0:
            angle = float(L.m_nRotationAngle) * 0.0174533f + u;
            break;
        case 1:
            angle = random.RandAngle();
            break;
        default:
            angle = float(L.m_nRotationAngle) * 0.0174533f;
            break;
        }

        CVector3 direction;
        if (m_pEmitter->Is3D())
        {
            // Sorting the limits lets a file give them in either order.
            const float lo = std::min(b.elevationMin, b.elevationMax);
            const float hi = std::max(b.elevationMin, b.elevationMax);
            const float elevation = lo + random.RandUnit() * (hi - lo);
            // Elevation is measured from the positive z axis: 0 points along z, and about 1.57
            // lies in the xy plane with the heading u.
            const float D = 3.1415f - elevation;
            direction = CVector3(std::cos(u) * std::sin(D), std::sin(u) * std::sin(D), -std::cos(D));
        }
        else
        {
            direction = CVector3(std::cos(u), std::sin(u), 0);
        }
        if (flip)
            direction = direction * -1.0f;

        CVector3 centre = e;
        if (EmberParticleCallback callback = m_pEmitter->GetCallback())
        {
            // The callback works on this copy, and whatever it changes is read back before the
            // particle's fields are set.
            SEmberParticleSpawn spawn{position.x,  position.y,  position.z, direction.x, direction.y,
                                      direction.z, angle,       centre.x,   centre.y,    centre.z};
            callback(&spawn, m_pEmitter->GetCallbackData());
            position = CVector3(spawn.x, spawn.y, spawn.z);
            direction = CVector3(spawn.dirX, spawn.dirY, spawn.dirZ);
            angle = spawn.angle;
            centre = CVector3(spawn.centerX, spawn.centerY, spawn.centerZ);
        }

        p->bAlive = true;
        p->bColorChosen = false;
        p->position = position;
        // Taken after the callback, so the offset from the emitter includes any move it made.
        p->offset = position - e;
        p->birthCentre = centre;
        p->direction = direction;
        p->angle = angle;
        p->zoom = s.zoom;
        // Gives each particle its own starting phase, between 0 and about 4692, so that neighbours
        // are unlikely to share one.
        p->noisePhase = float(random.Rand() & 0x7FFF) * 0.1432f;
        p->emitterColor = m_pEmitter->GetColorVector();
        p->colorBlend = s.colorBlend;
        // Stored in ticks like the curve times, not in the unit of fTime.
        p->birthTime = fTime * 50;
        p->life = Vary(b.life, b.lifeVar, random);
        p->birthVisibility = VaryVisibility(b.visibility, b.visibilityVar, random);
        p->birthSpeed = Vary(b.velocity, b.velocityVar, random);
        p->birthSpin = L.m_bRandomSpinSign ? VarySigned(b.spin, b.spinVar, random) : Vary(b.spin, b.spinVar, random);
        p->birthMeshSpin = Vary(b.meshSpin, b.meshSpinVar, random);
        p->birthMotionRand = Vary(b.motionRand, b.motionRandVar, random);
        p->birthSize = Vary(b.size, b.sizeVar, random);
        // With uniform size the height must reuse the size already varied, because a second draw
        // would give the two different values.
        p->birthHeight = L.m_bUniformSize ? p->birthSize : Vary(b.height, b.heightVar, random);
        p->birthWeight = Vary(b.weight, b.weightVar, random);
        p->birthWindFactor = Vary(b.windFactor, b.windFactorVar, random);
        p->birthOrbit = L.m_bRandomOrbitSign ? VarySigned(b.orbit, b.orbitBase, random)
                                             : Vary(b.orbit, b.orbitBase, random);
        p->birthAttraction = Vary(b.attraction, b.attractionBase, random);
        p->reserved = Vary(b.reserved, b.reservedVar, random);
        // The current values start out equal to the birth values, which are kept separately.
        p->visibility = p->birthVisibility;
        p->speed = p->birthSpeed;
        p->size = p->birthSize;
        p->height = p->birthHeight;

        const SEmberMeshChoice mesh = L.ChooseMesh(random);
        p->pMesh = mesh.pInstance;
        p->meshAxis = mesh.axis;
        p->meshAngle = mesh.angle;
        p->meshScale = mesh.scale;

        const CEmberParticleShape* shape = L.m_pShape;
        // The frame count is tested before the modulo, since a shape without frames would divide
        // by zero. Other particles start at frame 0.
        p->nStartFrame = shape && shape->m_bRandomStart && shape->GetNumFrames() > 0
                             ? int32_t(random.Rand() % uint32_t(shape->GetNumFrames()))
                             : 0;
        p->nFrame = p->nStartFrame;

        // Trigger 0 stands for birth. This comes last, when the particle's other fields have been
        // filled.
        AttachEmitters(*p, 0, fTime);
    }

    // Creates an emitter for each sub-emitter prototype with this trigger, with the layer's
    // emitter as its parent and starting at that emitter's angle. The particle owns them through
    // plain pointers, and RemoveParticle deletes them.
    void CEmberParticleLayer::AttachEmitters(CEmberParticle& p, int nTrigger, float fTime)
    {
        for (CEmberParticleEmitterPrototype& sub : m_pPrototype->m_SubEmitters)
        {
            if (sub.m_nTrigger != nTrigger)
                continue;
            auto* emitter = new CEmberParticleEmitter(&sub, m_pEmitter);
            emitter->SetAngle(m_pEmitter->GetAngle());
            p.attached.push_back(SEmberAttachedEmitter{fTime, emitter});
        }
    }

    // Unlinks p and gives it back to the pool, so p must be in this layer's list and must not be
    // used afterwards. A caller walking the list has to fetch pNext first, as Step does.
    void CEmberParticleLayer::RemoveParticle(CEmberParticle* p)
    {
        // Done while the particle still exists, because its list holds the only pointers to these
        // emitters that this layer keeps.
        for (SEmberAttachedEmitter& attached : p->attached)
            delete attached.pEmitter;
        if (p->pPrev)
            p->pPrev->pNext = p->pNext;
        else
            m_pFirst = p->pNext;
        if (p->pNext)
            p->pNext->pPrev = p->pPrev;
        else
            m_pLast = p->pPrev;
        ParticlePool::Free(p);
        --m_nParticles;
    }

    void CEmberParticleLayer::Reset()
    {
        while (m_pFirst)
            RemoveParticle(m_pFirst);
        // Lets an emit-once layer fire again after a reset.
        m_bEmittedOnce = false;
        m_nParticles = 0;
        m_fAccumulator = 0;
    }
}
