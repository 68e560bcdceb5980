// Emitter and layer prototypes: reading their records (with the conversions of older files),
// the shape traversal and the mesh choice of new particles.
#include "ember/emberprototype.h"

#include "ember/emberassert.h"
#include "ember/emberparticlefile.h"
#include "ember/emberrandom.h"
#include "ember/embershape.h"
#include "emberreader.h"

#include <cmath>

namespace EmberParticles
{
    namespace
    {
        // Smallest size of a stored layer, used to check the layer count before the array is
        // created. Read takes 42 key lists in the newest files, but three height lists and one
        // visibility list are absent from older ones, which leaves the 38 here. With 36 bytes per
        // list that is 1368 + 89 = 1457 bytes. A field added to Read for every version belongs in
        // this sum too.
        constexpr size_t kLayerBytes = 38 * kMinKeyListBytes + 4 + 1 + 4 + 8 + 8 + 4 + 12 + 4 * 4 + 16 + 4 * 4;
        // Id, weight, scale and the 32-bit axis flag, four bytes each.
        constexpr size_t kMeshEntryBytes = 16;

        // Layer flags.
        constexpr uint32_t kEmitOnce = 1u << 0;
        constexpr uint32_t kImmortal = 1u << 1;
        constexpr uint32_t kRandomSpinSign = 1u << 2;
        constexpr uint32_t kRandomOrbitSign = 1u << 4;
        // Stored the other way round from the member it sets: a set bit makes m_bUniformSize
        // false.
        constexpr uint32_t kSeparateHeight = 1u << 5;
    }

    // ---- CEmberParticleLayerPrototype ----

    CEmberParticleLayerPrototype::CEmberParticleLayerPrototype() = default;
    CEmberParticleLayerPrototype::~CEmberParticleLayerPrototype() = default;

    // Fields are taken strictly in file order, so moving a read shifts everything after it. Layers
    // and emitters read each other recursively: a layer reads its sub-emitters, and each of those
    // reads its own layers.
    void CEmberParticleLayerPrototype::Read(CEmberReader& reader, CEmberParticleEmitterPrototype* pEmitter)
    {
        m_pFile = &reader.GetFile();
        m_pLibrary = m_pFile->GetLibrary();
        // Must be set before the sub-emitters are read, because their Read takes its owning
        // emitter from this member.
        m_pEmitter = pEmitter;
        const int32_t version = reader.GetVersion();

        // The shape id is stored only when this flag is nonzero; reading it regardless would take
        // the first four bytes of the name.
        if (reader.ReadBool32())
            m_pShape = m_pFile->FindShape(reader.ReadUInt());
        reader.ReadString(m_Name);
        m_bAdditive = reader.ReadBool32();
        m_nRotationMode = reader.ReadInt();
        m_nRotationAngle = reader.ReadInt();
        m_bFlipU = reader.ReadBool32();
        m_bFlipV = reader.ReadBool32();
        const uint32_t flags = reader.ReadUInt();
        m_bEmitOnce = (flags & kEmitOnce) != 0;
        m_bImmortal = (flags & kImmortal) != 0;
        m_bRandomSpinSign = (flags & kRandomSpinSign) != 0;
        m_bRandomOrbitSign = (flags & kRandomOrbitSign) != 0;
        m_bUniformSize = (flags & kSeparateHeight) == 0;
        m_Color.Read(reader);

        // The order of this list is the order in the file, not a grouping by meaning.
        for (CEmberKeyList* list : {&m_Life, &m_Size, &m_Spin, &m_Velocity, &m_Number, &m_Visibility, &m_MotionRand,
                                    &m_LifeVar, &m_SizeVar, &m_NumberVar, &m_MotionRandVar, &m_VelocityVar,
                                    &m_SizeOverLife, &m_MotionRandOverLife, &m_VelocityOverLife, &m_SpinOverLife})
            list->Read(reader);
        // Files from 0x26000 on store separate height curves. For older ones the size curves are
        // copied, so height follows size, and this has to come after the size lists have been
        // read.
        if (version >= 0x26000)
        {
            m_Height.Read(reader);
            m_HeightVar.Read(reader);
            m_HeightOverLife.Read(reader);
        }
        else
        {
            m_Height = m_Size;
            m_HeightVar = m_SizeVar;
            m_HeightOverLife = m_SizeOverLife;
        }
        for (CEmberKeyList* list : {&m_Weight, &m_WeightOverLife, &m_WeightVar, &m_WindFactor, &m_WindFactorVar,
                                    &m_WindFactorOverLife, &m_VisibilityOverLife})
            list->Read(reader);
        // Files before 0x27000 have no such list; a constant 0 stands in for it and no bytes are
        // consumed.
        if (version >= 0x27000)
            m_VisibilityVar.Read(reader);
        else
            m_VisibilityVar.SetConstant(0);
        m_fFollow = reader.ReadFloat();
        m_bReverseDrawOrder = reader.ReadBool32();
        for (CEmberKeyList* list : {&m_Reserved, &m_ReservedVar, &m_ReservedOverLife})
            list->Read(reader);

        // The count is checked against the bytes left before Create makes the array, so a damaged
        // count fails early. The sub-emitters keep a pointer to this layer, which therefore must
        // stay at its address afterwards.
        m_SubEmitters.Create(reader.ReadCount(kMinEmitterBytes, "sub-emitters"));
        for (CEmberParticleEmitterPrototype& sub : m_SubEmitters)
            sub.Read(reader, this);

        m_OrientationType = reader.ReadInt();
        for (float& angle : m_OrientationAngles)
            angle = reader.ReadFloat();
        for (CEmberKeyList* list : {&m_ElevationMin, &m_ElevationMax, &m_Orbit, &m_Attraction, &m_ReservedVarA,
                                    &m_ReservedVarB, &m_OrbitOverLife, &m_AttractionOverLife, &m_SpinVar})
            list->Read(reader);

        m_Meshes.resize(static_cast<size_t>(reader.ReadCount(kMeshEntryBytes, "mesh-list entries")));
        // Starts again at 0 because the loop adds up the weights that ChooseMesh later draws
        // against.
        m_nTotalMeshWeight = 0;
        for (SEmberMeshEntry& entry : m_Meshes)
        {
            const uint32_t id = reader.ReadUInt();
            entry.nWeight = reader.ReadInt();
            entry.fScale = reader.ReadFloat();
            entry.bRandomAxis = reader.ReadBool32();
            entry.pInstance = m_pFile->GetScene().FindMeshInstance(id);
            // A missing instance stops the load, so ChooseMesh can hand out an entry's pointer
            // without testing it.
            if (!entry.pInstance)
                CEmberReader::Fail("layer '%s' names a missing mesh instance %u", m_Name.GetString(), id);
            m_nTotalMeshWeight += entry.nWeight;
        }

        m_bAlphaBlend = reader.ReadBool32();
        m_nEmitOnceCount = reader.ReadUInt();
        for (CEmberKeyList* list : {&m_MeshSpin, &m_MeshSpinVar, &m_MeshSpinOverLife})
            list->Read(reader);
        m_fPivotX = reader.ReadFloat();
        m_fPivotY = reader.ReadFloat();
    }

    // Goes depth first: this layer's own shape, then those of its sub-emitters. Nothing remembers
    // which shapes were visited, so a visitor has to accept the same shape again when several
    // layers use it.
    void CEmberParticleLayerPrototype::VisitShapes(IEmberParticleShapeVisitor& visitor)
    {
        if (m_pShape)
            visitor.Visit(m_pShape);
        for (CEmberParticleEmitterPrototype& sub : m_SubEmitters)
            sub.VisitShapes(visitor);
    }

    // Picks an entry by weight and, if the entry asks for it, a random rotation. With no meshes
    // the default choice is returned, and a single mesh is taken without drawing a number for the
    // selection.
    SEmberMeshChoice CEmberParticleLayerPrototype::ChooseMesh(CRandom& random) const
    {
        SEmberMeshChoice choice;
        if (m_Meshes.empty())
            return choice;
        size_t chosen = 0;
        if (m_Meshes.size() > 1)
        {
            // Weights that do not sum to a usable total (0, negative, beyond 32 bits) draw evenly.
            if (m_nTotalMeshWeight > 0 && m_nTotalMeshWeight <= UINT32_MAX)
            {
                // Walks the weights, subtracting each one passed. With weights 2, 3 and 5 the draw
                // is 0 to 9: 0-1 picks the first, 2-4 the second and 5-9 the third. A draw of 6
                // becomes 4, then 1, and ends at the last entry.
                int64_t value = random.Rand() % static_cast<uint64_t>(m_nTotalMeshWeight);
                // The last entry is the default, so the loop can stop one short of it: whatever
                // the earlier weights leave over belongs to it.
                chosen = m_Meshes.size() - 1;
                for (size_t i = 0; i + 1 < m_Meshes.size(); ++i)
                {
                    if (value < m_Meshes[i].nWeight)
                    {
                        chosen = i;
                        break;
                    }
                    value -= m_Meshes[i].nWeight;
                }
            }
            else
            {
                chosen = random.Rand() % m_Meshes.size();
            }
        }
        const SEmberMeshEntry& entry = m_Meshes[chosen];
        choice.pInstance = entry.pInstance;
        choice.scale = entry.fScale;
        if (entry.bRandomAxis)
        {
            CVector3 axis;
            float lengthSquared = 0;
            // Redraws vectors shorter than about 0.32 (the square root of 0.1), which keeps the
            // division below away from zero. The number of random values used therefore varies
            // from call to call.
            do
            {
                axis = CVector3(random.RandSigned(), random.RandSigned(), random.RandSigned());
                lengthSquared = axis.x * axis.x + axis.y * axis.y + axis.z * axis.z;
            } while (lengthSquared < 0.1f);
            const float length = std::sqrt(lengthSquared);
            choice.axis = CVector3(axis.x / length, axis.y / length, axis.z / length);
            // The angle range is a full turn in radians, two pi.
            choice.angle = random.RandFloat(6.283185f);
        }
        return choice;
    }

    // ---- CEmberParticleEmitterPrototype ----

    CEmberParticleEmitterPrototype::CEmberParticleEmitterPrototype() = default;
    CEmberParticleEmitterPrototype::~CEmberParticleEmitterPrototype() = default;

    // Reads one emitter with its layers and everything nested in them. pLayer is the layer that
    // holds this emitter, or null for a top-level one.
    void CEmberParticleEmitterPrototype::Read(CEmberReader& reader, CEmberParticleLayerPrototype* pLayer)
    {
        // Counts one nesting level; LeaveEmitter at the end takes it back. An early return added
        // between the two would leave the level counted and make later emitters seem deeper than
        // they are.
        reader.EnterEmitter();
        m_pFile = &reader.GetFile();
        m_pLibrary = m_pFile->GetLibrary();
        m_pOwnerLayer = pLayer;
        // Links straight to the emitter above, skipping the layer between them. Is3D climbs this
        // chain, and null marks its top.
        m_pOwnerEmitter = pLayer ? pLayer->m_pEmitter : nullptr;
        const int32_t version = reader.GetVersion();

        for (CEmberKeyList* list : {&m_LifeScale, &m_SizeScale, &m_NumberScale, &m_SpinScale, &m_VelocityScale,
                                    &m_VisibilityScale, &m_MotionRandScale, &m_Direction, &m_Spread, &m_WeightScale,
                                    &m_Zoom, &m_ShapeAngle, &m_ShapeWidth})
            list->Read(reader);
        if (version >= 0x25000)
        {
            m_ShapeHeight.Read(reader);
        }
        else
        {
            // Older files stored half the width, and the shape was as high as it was wide.
            m_ShapeWidth.ScaleValues(2);
            // Copied after the doubling, so a stored half width of 10 gives a shape 20 wide and 20
            // high.
            m_ShapeHeight = m_ShapeWidth;
        }
        m_ColorBlend.Read(reader);
        m_WindScale.Read(reader);
        m_Wind.x = reader.ReadFloat();
        m_Wind.y = reader.ReadFloat();
        // The file holds only x and y of the wind; a z component can come only from SetWind.
        m_Wind.z = 0;
        m_ReservedScale.Read(reader);

        // Each layer receives this emitter's address and passes it on to its sub-emitters, so the
        // emitter must not move once its layers are read.
        m_Layers.Create(reader.ReadCount(kLayerBytes, "layers"));
        for (CEmberParticleLayerPrototype& layer : m_Layers)
            layer.Read(reader, this);

        reader.ReadString(m_Name);
        m_Color.x = reader.ReadFloat();
        m_Color.y = reader.ReadFloat();
        m_Color.z = reader.ReadFloat();
        m_Color.w = reader.ReadFloat();
        m_bUniform = reader.ReadBool32();
        m_nPointsAcross = reader.ReadInt();
        // Files before 0x25000 store a single point count, which then serves both directions.
        m_nPointsAlong = version >= 0x25000 ? reader.ReadInt() : m_nPointsAcross;
        // Zero is accepted; only negative counts are refused. The name has already been read, so
        // the message can give it.
        if (m_nPointsAcross < 0 || m_nPointsAlong < 0)
            CEmberReader::Fail("emitter '%s' has a negative point count", m_Name.GetString());
        m_bInverted = reader.ReadBool32();
        m_bBothDirections = reader.ReadBool32();
        m_nShape = reader.ReadInt();
        const uint32_t flags = reader.ReadUInt();
        // Kept for every emitter, but Is3D looks only at the flag of the topmost one.
        m_b3D = (flags & 1) != 0;
        m_bSecondFlag = (flags & 2) != 0;
        m_OrbitScale.Read(reader);
        m_AttractionScale.Read(reader);
        m_MeshSpinScale.Read(reader);
        m_nTrigger = reader.ReadInt();
        m_fDuration = reader.ReadFloat();
        reader.LeaveEmitter();
    }

    void CEmberParticleEmitterPrototype::VisitShapes(IEmberParticleShapeVisitor& visitor)
    {
        for (CEmberParticleLayerPrototype& layer : m_Layers)
            layer.VisitShapes(visitor);
    }

    // A nested emitter takes its answer from the outermost emitter, whatever its own flag says, so
    // a whole tree is either 3D or not.
    bool CEmberParticleEmitterPrototype::Is3D()
    {
        CEmberParticleEmitterPrototype* top = this;
        while (top->m_pOwnerEmitter)
            top = top->m_pOwnerEmitter;
        return top->m_b3D;
    }

    const char* CEmberParticleEmitterPrototype::GetName() { return m_Name.GetText(); }

    // Replaces all three components, including those read from the file.
    void CEmberParticleEmitterPrototype::SetWind(float x, float y, float z) { m_Wind = CVector3(x, y, z); }

    // All three pointers are written without a test, so none may be null.
    void CEmberParticleEmitterPrototype::GetWind(float* x, float* y, float* z)
    {
        *x = m_Wind.x;
        *y = m_Wind.y;
        *z = m_Wind.z;
    }

    void CEmberParticleEmitterPrototype::SetColor(float r, float g, float b, float a) { m_Color = CVector4(r, g, b, a); }

    // Like GetWind, writes through every pointer and accepts no null.
    void CEmberParticleEmitterPrototype::GetColor(float* r, float* g, float* b, float* a)
    {
        *r = m_Color.x;
        *g = m_Color.y;
        *b = m_Color.z;
        *a = m_Color.w;
    }

    // Looks at this emitter's own layers only. Unlike VisitShapes it does not go down into
    // sub-emitters.
    bool CEmberParticleEmitterPrototype::HasInfiniteParticles()
    {
        for (const CEmberParticleLayerPrototype& layer : m_Layers)
            if (layer.m_bImmortal)
                return true;
        return false;
    }

    // ---- What a prototype cannot do ----

    // Running-emitter operations called on a prototype: a programming error, reported.
#define EMBER_NOT_ON_PROTOTYPE EMBER_ASSERT(false)

    void IEmberParticleEmitterPrototype::Reset() { EMBER_NOT_ON_PROTOTYPE; }
    // The macro is used here as the left side of a comma expression, so EMBER_ASSERT has to expand
    // to an expression, not a statement. If the assert lets execution continue, the caller gets
    // the neutral value on the right.
    int IEmberParticleEmitterPrototype::Render(int, bool) { return EMBER_NOT_ON_PROTOTYPE, 0; }
    int IEmberParticleEmitterPrototype::Render() { return EMBER_NOT_ON_PROTOTYPE, 0; }
    void IEmberParticleEmitterPrototype::Move(float, float, float, float, float, bool) { EMBER_NOT_ON_PROTOTYPE; }
    void IEmberParticleEmitterPrototype::Move(float, float) { EMBER_NOT_ON_PROTOTYPE; }
    void IEmberParticleEmitterPrototype::PrepareMove(float, float) { EMBER_NOT_ON_PROTOTYPE; }
    void IEmberParticleEmitterPrototype::SetRotation(const float*) { EMBER_NOT_ON_PROTOTYPE; }
    bool IEmberParticleEmitterPrototype::SetLocalMatrix(const float*) { return EMBER_NOT_ON_PROTOTYPE, false; }
    void IEmberParticleEmitterPrototype::SetTint(float, float, float, float) { EMBER_NOT_ON_PROTOTYPE; }
    // Leaves the four outputs unwritten, so a caller cannot rely on them after this call.
    void IEmberParticleEmitterPrototype::GetTint(float*, float*, float*, float*) { EMBER_NOT_ON_PROTOTYPE; }
    bool IEmberParticleEmitterPrototype::HasParticles() { return EMBER_NOT_ON_PROTOTYPE, false; }
    int IEmberParticleEmitterPrototype::GetNumParticles() { return EMBER_NOT_ON_PROTOTYPE, 0; }
    void IEmberParticleEmitterPrototype::AddCollider(IEmberParticleCollider*) { EMBER_NOT_ON_PROTOTYPE; }
    void IEmberParticleEmitterPrototype::SetOffset(float, float, float) { EMBER_NOT_ON_PROTOTYPE; }
    // The outputs stay unwritten here as well.
    void IEmberParticleEmitterPrototype::GetOffset(float*, float*, float*) { EMBER_NOT_ON_PROTOTYPE; }
    void IEmberParticleEmitterPrototype::SetScale(float) { EMBER_NOT_ON_PROTOTYPE; }
    float IEmberParticleEmitterPrototype::GetScale() { return EMBER_NOT_ON_PROTOTYPE, 0.0f; }
    void IEmberParticleEmitterPrototype::SetAngle(float) { EMBER_NOT_ON_PROTOTYPE; }
    void IEmberParticleEmitterPrototype::SetParticleCallback(EmberParticleCallback, void*) { EMBER_NOT_ON_PROTOTYPE; }
    CVector3 IEmberParticleEmitterPrototype::GetOffset() { return EMBER_NOT_ON_PROTOTYPE, CVector3(); }
    int IEmberParticleEmitterPrototype::GetTicksPerSecond() { return EMBER_NOT_ON_PROTOTYPE, 0; }
}
