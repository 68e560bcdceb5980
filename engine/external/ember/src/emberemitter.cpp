// The running emitter: its settings, the per-frame Move that refreshes the emitter parameters
// and steps every layer, Reset, and the counts and drawing over its layers.
#include "ember/emberemitter.h"

#include "ember/emberprototype.h"

#include <cmath>
#include <cstring>

namespace EmberParticles
{
    namespace
    {
        // The rotation of a direction vector: heading in the x-y plane and inclination from the
        // z axis, no roll; (1, 0, 0) is the identity, and a vector too short to point anywhere
        // counts as (1, 0, 0).
        CMatrix33 directionMatrix(CVector3 d)
        {
            float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            // Below 0.0001 the division by length would be by almost zero, so the fallback
            // replaces both d and length: heading 0 and inclination acos(0), a quarter turn, which
            // the subtraction below cancels to the identity.
            if (length < 0.0001f)
            {
                d = CVector3(1, 0, 0);
                length = 1;
            }
            const float heading = std::atan2(d.y, d.x);
            // The z axis has inclination 0 and the x-y plane a quarter turn. Subtracting 1.5707964
            // makes the plane the zero point, so (0, 0, 1) becomes heading 0 and a turn of
            // -1.5707964 about y.
            const float inclination = std::acos(d.z / length);
            return CMatrix33::RotationZ(heading) * CMatrix33::RotationY(inclination - 1.5707964f);
        }
    }

    // Color, wind, library and file are taken from the prototype here, but Move, Is3D, GetName,
    // GetDuration and HasInfiniteParticles keep reading through m_pPrototype, so the prototype
    // must outlive the emitter.
    CEmberParticleEmitter::CEmberParticleEmitter(CEmberParticleEmitterPrototype* pPrototype,
                                                 CEmberParticleEmitter* pParent)
        : m_pPrototype(pPrototype),
          m_Color(pPrototype->m_Color),
          m_Wind(pPrototype->m_Wind),
          m_pLibrary(pPrototype->m_pLibrary),
          m_pFile(pPrototype->m_pFile),
          m_pParent(pParent)
    {
        // Nothing sets the direction vector after this, so its matrix is built once, not at
        // every Move; it is read only by the layer steps of Move.
        m_DirectionMatrix = directionMatrix(m_DirectionVector);
        m_WorldRotation.Identity();
        m_LocalMatrix.Identity();
        const int layers = pPrototype->m_Layers.GetNumObjects();
        if (layers > 0)
        {
            // The layer array is created once at its full size, one layer per prototype layer in
            // the same order. Each Init is handed the address of its prototype layer and of this
            // emitter.
            m_Layers.Create(layers);
            for (int i = 0; i < layers; ++i)
                m_Layers[i].Init(&pPrototype->m_Layers[i], this);
        }
    }

    CEmberParticleEmitter::~CEmberParticleEmitter() = default;

    // Climbs the parent links until an emitter has none; an emitter without a parent is its own
    // root.
    CEmberParticleEmitter* CEmberParticleEmitter::GetRoot()
    {
        CEmberParticleEmitter* root = this;
        while (root->m_pParent)
            root = root->m_pParent;
        return root;
    }

    void CEmberParticleEmitter::Move(float fTime, float fDt, float x, float y, float z, bool bEmit)
    {
        // Position and emit flag are stored before the layers step. They also serve the
        // two-argument Move, which repeats them.
        m_Position = CVector3(x, y, z);
        m_bEmitFlag = bEmit;

        // The curves are evaluated on a scale 50 times that of fTime: fTime 2 reads them at t =
        // 100. The layers below still get the unscaled fTime.
        const float t = fTime * 50;
        const CEmberParticleEmitterPrototype& p = *m_pPrototype;
        SEmberEmitterValues& v = m_Values;
        v.lifeScale = p.m_LifeScale.Evaluate(t);
        v.numberScale = p.m_NumberScale.Evaluate(t);
        v.visibilityScale = p.m_VisibilityScale.Evaluate(t);
        v.spinScale = p.m_SpinScale.Evaluate(t);
        v.meshSpinScale = p.m_MeshSpinScale.Evaluate(t);
        v.velocityScale = p.m_VelocityScale.Evaluate(t);
        v.weightScale = p.m_WeightScale.Evaluate(t);
        v.reservedScale = p.m_ReservedScale.Evaluate(t);
        v.zoom = p.m_Zoom.Evaluate(t);
        v.colorBlend = p.m_ColorBlend.Evaluate(t);
        v.sizeScale = p.m_SizeScale.Evaluate(t);
        v.motionRandScale = p.m_MotionRandScale.Evaluate(t);
        v.direction = p.m_Direction.Evaluate(t);
        v.spread = p.m_Spread.Evaluate(t);
        v.shapeAngle = p.m_ShapeAngle.Evaluate(t);
        v.shapeWidth = p.m_ShapeWidth.Evaluate(t);
        v.shapeHeight = p.m_ShapeHeight.Evaluate(t);
        v.windScale = p.m_WindScale.Evaluate(t);
        v.orbitScale = p.m_OrbitScale.Evaluate(t);
        v.attractionScale = p.m_AttractionScale.Evaluate(t);
        // The angle set on the emitter is added to the curve's direction. This sum and m_Values
        // must be complete before the loop below, or a layer would step with the previous frame's
        // parameters.
        m_fCurrentDirection = m_fAngle + v.direction;

        for (CEmberParticleLayer& layer : m_Layers)
            layer.Step(fTime, fDt, bEmit);
    }

    // Advances the emitter in place: the position and emit flag of the last full Move, or their
    // initial values if there was none, are passed on again.
    void CEmberParticleEmitter::Move(float fTime, float fDt)
    {
        Move(fTime, fDt, m_Position.x, m_Position.y, m_Position.z, m_bEmitFlag);
    }

    // Resets the layers only. Position, emit flag, rotation, tint, colliders and the values of the
    // last Move stay as they are.
    void CEmberParticleEmitter::Reset()
    {
        for (CEmberParticleLayer& layer : m_Layers)
            layer.Reset();
    }

    // Both arguments go unchanged to each layer, so nMaxParticles is applied per layer and not
    // shared out over the emitter. The result is the sum of what the layers report.
    int CEmberParticleEmitter::Render(int nMaxParticles, bool bRandomSubset)
    {
        int drawn = 0;
        for (CEmberParticleLayer& layer : m_Layers)
            drawn += layer.Render(nMaxParticles, bRandomSubset);
        return drawn;
    }

    // A tint with w of exactly 0 skips the layers altogether and reports 0 drawn; the two-argument
    // Render makes no such check.
    int CEmberParticleEmitter::Render() { return m_Tint.w != 0 ? Render(-1, false) : 0; }

    bool CEmberParticleEmitter::Is3D() { return m_pPrototype->Is3D(); }

    const char* CEmberParticleEmitter::GetName() { return m_pPrototype->GetName(); }

    // Takes a matrix laid out in rows of four floats and keeps the upper 3x3 part. Indices 3 and
    // 7, the fourth column, are skipped, and the highest index read is 10.
    void CEmberParticleEmitter::SetRotation(const float* pMatrix)
    {
        m_WorldRotation.Set(pMatrix[0], pMatrix[1], pMatrix[2], pMatrix[4], pMatrix[5], pMatrix[6], pMatrix[8],
                            pMatrix[9], pMatrix[10]);
        // Emitters attached to living particles get the same matrix, and through the recursion so
        // do theirs. This reaches only emitters attached at the time of the call.
        for (CEmberParticleLayer& layer : m_Layers)
            for (CEmberParticle* p = layer.GetNewest(); p; p = p->pNext)
                for (SEmberAttachedEmitter& attached : p->attached)
                    attached.pEmitter->SetRotation(pMatrix);
    }

    // Reads 12 floats as three rows of four, so row 1, column 3 comes from index 7. Unlike
    // SetRotation, it does not pass the matrix on to attached emitters. The result tells whether
    // the matrix is the identity.
    bool CEmberParticleEmitter::SetLocalMatrix(const float* pMatrix)
    {
        static const float kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                m_LocalMatrix.m[row][col] = pMatrix[row * 4 + col];
        // The comparison is by bytes, not by value: a cell holding -0.0 or 1.0000001 makes the
        // matrix count as not the identity.
        m_bLocalIdentity = std::memcmp(pMatrix, kIdentity, sizeof(kIdentity)) == 0;
        return m_bLocalIdentity;
    }

    void CEmberParticleEmitter::GetWind(float* x, float* y, float* z)
    {
        *x = m_Wind.x;
        *y = m_Wind.y;
        *z = m_Wind.z;
    }

    void CEmberParticleEmitter::GetColor(float* r, float* g, float* b, float* a)
    {
        *r = m_Color.x;
        *g = m_Color.y;
        *b = m_Color.z;
        *a = m_Color.w;
    }

    void CEmberParticleEmitter::GetTint(float* r, float* g, float* b, float* a)
    {
        *r = m_Tint.x;
        *g = m_Tint.y;
        *b = m_Tint.z;
        *a = m_Tint.w;
    }

    void CEmberParticleEmitter::GetOffset(float* x, float* y, float* z)
    {
        *x = m_Offset.x;
        *y = m_Offset.y;
        *z = m_Offset.z;
    }

    // Attached emitters need no look of their own: they hang on particles of these layers, so if
    // there is one, its carrier has already been found.
    bool CEmberParticleEmitter::HasParticles()
    {
        for (CEmberParticleLayer& layer : m_Layers)
            if (layer.GetNumParticles() > 0)
                return true;
        return false;
    }

    // Counts the layers' own particles plus, recursively, those of the emitters they carry: 10
    // particles that each carry an emitter with 5 give 10 + 50 = 60.
    int CEmberParticleEmitter::GetNumParticles()
    {
        int count = 0;
        for (CEmberParticleLayer& layer : m_Layers)
        {
            count += layer.GetNumParticles();
            // Only a layer with sub-emitters has particles that carry emitters.
            if (layer.GetPrototype()->m_SubEmitters.GetNumObjects() == 0)
                continue;
            for (CEmberParticle* p = layer.GetNewest(); p; p = p->pNext)
                for (SEmberAttachedEmitter& attached : p->attached)
                    count += attached.pEmitter->GetNumParticles();
        }
        return count;
    }

    void CEmberParticleEmitter::AddCollider(IEmberParticleCollider* pCollider)
    {
        // Room for 8 at first, then doubling.
        if (m_Colliders.capacity() == 0)
            m_Colliders.reserve(8);
        else if (m_Colliders.size() == m_Colliders.capacity())
            m_Colliders.reserve(m_Colliders.capacity() * 2);
        // The pointer is stored without a search for an equal one, so a collider added twice is
        // listed twice.
        m_Colliders.push_back(pCollider);
    }

    // There is one callback per emitter: a second call replaces both the function and its user
    // data.
    void CEmberParticleEmitter::SetParticleCallback(EmberParticleCallback pCallback, void* pUserData)
    {
        m_pCallback = pCallback;
        m_pCallbackData = pUserData;
    }

    float CEmberParticleEmitter::GetDuration() { return m_pPrototype->GetDuration(); }

    bool CEmberParticleEmitter::HasInfiniteParticles() { return m_pPrototype->HasInfiniteParticles(); }
}
