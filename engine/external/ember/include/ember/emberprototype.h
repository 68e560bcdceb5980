// Emitter prototypes and their particle layers: the read-only description of one effect as
// stored in a particle file, its animated parameters and the layers' mesh lists.
#pragma once

#include "ember/emberase.h"
#include "ember/emberkeylist.h"
#include "ember/emberparticles.h"
#include "ember/emberstring.h"
#include "ember/fixedarray.h"

#include <cstdint>
#include <vector>

namespace EmberParticles
{
    class CEmberFile;
    class CEmberParticleEmitterPrototype;
    class CEmberParticleLibrary;
    class CEmberParticleShape;
    class CEmberReader;
    class CRandom;
    class IEmberParticleShapeVisitor;

    // m_nShape holds these as a plain int32_t, so the numbers themselves matter and the type does
    // not keep a value within 0 to 4.
    enum EEmberEmissionShape
    {
        EMBER_SHAPE_POINT = 0,
        EMBER_SHAPE_LINE = 1,
        EMBER_SHAPE_ELLIPSE = 2,
        EMBER_SHAPE_FILLED_ELLIPSE = 3,
        EMBER_SHAPE_RECTANGLE = 4,
    };

    // A new layer starts at 1, not at the zero value, so clearing a layer to zeros would change
    // its orientation type.
    enum EEmberOrientationType
    {
        EMBER_ORIENTATION_TYPE_LOCAL = 0,
        EMBER_ORIENTATION_TYPE_EMITTER_ROTATION = 1,
        EMBER_ORIENTATION_TYPE_EMITTER_DIRECTION = 2,
    };

    struct SEmberMeshEntry
    {
        // A mesh instance of the file's scene.
        const CEmberAse::CMeshInstance* pInstance = nullptr;
        int32_t nWeight = 0;
        float fScale = 1;
        bool bRandomAxis = false;
    };

    // The mesh a new particle carries: instance (null for none), axis, angle and scale.
    struct SEmberMeshChoice
    {
        // Points into the scene of the particle file, so a choice must not be used after its
        // CEmberFile is gone.
        const CEmberAse::CMeshInstance* pInstance = nullptr;
        CVector3 axis{0, 0, 1};
        // With the defaults of angle 0 and scale 1 the choice neither turns nor resizes the mesh,
        // whatever the axis.
        float angle = 0;
        float scale = 1;
    };

    // Layers and emitter prototypes nest: an emitter holds its layers by value and a layer holds
    // its sub-emitters the same way, so work on the whole tree has to recurse through both
    // classes.
    class CEmberParticleLayerPrototype
    {
    public:
        // Only declared here because m_SubEmitters has an element type that is still incomplete at
        // this point; the definitions belong where CEmberParticleEmitterPrototype is complete.
        CEmberParticleLayerPrototype();
        ~CEmberParticleLayerPrototype();
        // Sub-emitters keep the address of their carrying layer, so a copy would hold children
        // that point back at the source.
        CEmberParticleLayerPrototype(const CEmberParticleLayerPrototype&) = delete;
        CEmberParticleLayerPrototype& operator=(const CEmberParticleLayerPrototype&) = delete;

        void Read(CEmberReader& reader, CEmberParticleEmitterPrototype* pEmitter);
        // Visits the layer's shape reference, then its sub-emitters' layers.
        void VisitShapes(IEmberParticleShapeVisitor& visitor);
        // Picks the mesh of a new particle from the mesh list.
        SEmberMeshChoice ChooseMesh(CRandom& random) const;

        CEmberParticleLibrary* m_pLibrary = nullptr;
        CEmberFile* m_pFile = nullptr;
        CEmberParticleEmitterPrototype* m_pEmitter = nullptr;

        // A list with one key gives that value at any time. Linear keys (0, 1) and (10, 3) give 2
        // at time 5, 1 before time 0 and 3 after time 10.
        CEmberKeyList m_Life, m_Size, m_Spin, m_Velocity, m_Number, m_Visibility, m_MotionRand;
        // Vary turns a value and a spread into a random result: for value 10, spread 0.5 gives 5
        // to 15 and spread 2 gives 0 to 40.
        CEmberKeyList m_LifeVar, m_SizeVar, m_NumberVar, m_MotionRandVar, m_VelocityVar;
        CEmberKeyList m_SizeOverLife, m_MotionRandOverLife, m_VelocityOverLife, m_SpinOverLife;
        CEmberKeyList m_Height, m_HeightVar, m_HeightOverLife;
        CEmberKeyList m_Weight, m_WeightOverLife, m_WeightVar;
        CEmberKeyList m_WindFactor, m_WindFactorVar, m_WindFactorOverLife;
        // Unlike Vary, VaryVisibility only lowers: value 0.8 with variation 0.5 gives 0.4 to 0.8.
        CEmberKeyList m_VisibilityOverLife, m_VisibilityVar;
        CEmberKeyList m_Reserved, m_ReservedVar, m_ReservedOverLife;
        CEmberKeyList m_ElevationMin, m_ElevationMax, m_Orbit, m_Attraction;
        CEmberKeyList m_ReservedVarA, m_ReservedVarB, m_OrbitOverLife, m_AttractionOverLife, m_SpinVar;
        CEmberKeyList m_MeshSpin, m_MeshSpinVar, m_MeshSpinOverLife;

        bool m_bAdditive = true;
        bool m_bFlipU = false;
        bool m_bFlipV = false;
        bool m_bEmitOnce = false;
        bool m_bImmortal = false;
        bool m_bRandomSpinSign = false;
        bool m_bRandomOrbitSign = false;
        bool m_bUniformSize = true;
        bool m_bReverseDrawOrder = false;
        float m_fFollow = 0;
        CFixedArray<CEmberParticleEmitterPrototype> m_SubEmitters;
        CString m_Name;
        int32_t m_OrientationType = EMBER_ORIENTATION_TYPE_EMITTER_ROTATION;
        float m_OrientationAngles[3] = {0, 0, 0};
        bool m_bAlphaBlend = true;
        uint32_t m_nEmitOnceCount = 1;
        std::vector<SEmberMeshEntry> m_Meshes;
        // 64 bits leave room for a sum of int32_t weights: two of 2000000000 make 4000000000, past
        // the int32_t limit of 2147483647.
        int64_t m_nTotalMeshWeight = 0;
        float m_fPivotX = 0;
        float m_fPivotY = 0;
        int32_t m_nRotationMode = 0;
        int32_t m_nRotationAngle = 0;
        CEmberColorGradient m_Color;
        // Refers to an entry of the file's shape array and is not owned. CEmberFile::RemoveShape
        // clears it while the entry stays, so code that draws must expect null.
        CEmberParticleShape* m_pShape = nullptr;
    };

    // Supplies the ten description operations that IEmberParticleEmitterPrototype leaves pure,
    // which makes the class concrete.
    class CEmberParticleEmitterPrototype : public IEmberParticleEmitterPrototype
    {
    public:
        CEmberParticleEmitterPrototype();
        ~CEmberParticleEmitterPrototype() override;
        CEmberParticleEmitterPrototype(const CEmberParticleEmitterPrototype&) = delete;
        CEmberParticleEmitterPrototype& operator=(const CEmberParticleEmitterPrototype&) = delete;

        // Reads the record; pLayer is the carrying layer of a sub-emitter, null at the top.
        void Read(CEmberReader& reader, CEmberParticleLayerPrototype* pLayer);
        void VisitShapes(IEmberParticleShapeVisitor& visitor);

        bool Is3D() override;
        const char* GetName() override;
        void SetWind(float x, float y, float z) override;
        void GetWind(float* x, float* y, float* z) override;
        void SetColor(float r, float g, float b, float a) override;
        void GetColor(float* r, float* g, float* b, float* a) override;
        void SetUserData(int nData) override { m_nUserData = nData; }
        int GetUserData() override { return m_nUserData; }
        float GetDuration() override { return m_fDuration; }
        bool HasInfiniteParticles() override;

        CEmberParticleLayerPrototype* m_pOwnerLayer = nullptr;
        CEmberParticleEmitterPrototype* m_pOwnerEmitter = nullptr;
        CEmberFile* m_pFile = nullptr;
        // In the order red, green, blue, alpha: half grey at full alpha by default.
        CVector4 m_Color{0.5f, 0.5f, 0.5f, 1};

        // A list without keys evaluates to 0, not 1, so a factor meant to have no effect needs a
        // key of value 1, as SetConstant(1) makes.
        CEmberKeyList m_LifeScale, m_NumberScale, m_VisibilityScale, m_SpinScale, m_MeshSpinScale;
        CEmberKeyList m_VelocityScale, m_WeightScale, m_ReservedScale, m_Zoom, m_ColorBlend;
        CEmberKeyList m_SizeScale, m_MotionRandScale, m_Direction, m_Spread, m_ShapeAngle;
        CEmberKeyList m_ShapeWidth, m_ShapeHeight, m_WindScale, m_OrbitScale, m_AttractionScale;

        CString m_Name;
        bool m_bInverted = false;
        bool m_bBothDirections = true;
        bool m_bUniform = false;
        int32_t m_nPointsAcross = 1;
        int32_t m_nPointsAlong = 1;
        CVector3 m_Wind;
        CEmberParticleLibrary* m_pLibrary = nullptr;
        // Layers can be neither copied nor moved, so the array cannot grow by relocating them.
        CFixedArray<CEmberParticleLayerPrototype> m_Layers;
        int32_t m_nShape = EMBER_SHAPE_POINT;
        // 0: a sub-emitter starts with its particle, 1: when its particle dies.
        int32_t m_nTrigger = 0;
        float m_fDuration = 100;
        bool m_b3D = false;
        bool m_bSecondFlag = false;
        int32_t m_nUserData = 0;
    };
}
