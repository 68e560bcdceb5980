// Small particle files for the tests and the fuzz seeds: an effect from the writer and a mesh
// scene built record by record, with hooks that damage single records.
#pragma once

#include "emberwriter.h"

#include "ember/emberarchive.h"
#include "ember/emberase.h"
#include "ember/emberfile.h"

#include <cstdint>
#include <vector>

namespace embertest
{
    // One shape (id 7, "dot", a 4 × 4 dot) and one emitter "burst" whose layer "sparks" draws it.
    inline sEmberFileDesc smallEffect()
    {
        sEmberFileDesc file;
        sEmberShapeDesc shape;
        shape.id = 7;
        shape.name = "dot";
        shape.frames.push_back(sEmberFrameDesc{drawEmberFrame("dot", 4), 64, 64});
        file.shapes.push_back(shape);
        sEmberEmitterDesc emitter;
        emitter.name = "burst";
        sEmberLayerDesc layer;
        layer.name = "sparks";
        layer.shapeId = 7;
        emitter.layers.push_back(layer);
        file.emitters.push_back(emitter);
        return file;
    }

    // A mesh scene of one bitmap (id 1, a 2 × 2 image), one material (id 2) whose first map uses
    // it, one geometry object (id 3, a quad of two faces over four vertices, material 2) written
    // by the library's own object writer, and one instance (id 4) of it. The hooks change records
    // before they are written.
    struct sMeshScene
    {
        uint32_t mapBitmapId = 1;
        uint32_t objectKind = 1;
        uint32_t materialId = 2;
        uint32_t instanceObjectId = 3;
        // Channels to write; the object writer always writes 128, a count given here writes
        // that many by hand instead.
        int handChannels = -1;
        std::vector<EmberParticles::CEmberAse::CFace> faces{{0, 1, 2}, {0, 2, 3}};
        std::vector<EmberParticles::CEmberAse::CFace> tfaces{{0, 1, 2}, {0, 2, 3}};

        std::vector<uint8_t> bytes() const
        {
            using namespace EmberParticles;
            EmberParticles::Engine::CMemoryFile memory;
            EmberParticles::Engine::CArchive out(&memory);
            auto u32 = [&](uint32_t value) { out.Write(&value, 4); };
            const std::vector<uint8_t> image = drawEmberFrame("dot", 2);
            u32(1); // bitmaps
            u32(1);
            out.WriteString("skin");
            u32(static_cast<uint32_t>(image.size()));
            out.Write(image.data(), static_cast<int32_t>(image.size()));
            u32(1); // materials
            u32(2);
            for (int i = 0; i < 13; ++i)
                u32(static_cast<uint32_t>(i));
            u32(1); // first map
            for (int i = 0; i < 5; ++i)
                u32(static_cast<uint32_t>(10 + i));
            u32(mapBitmapId);
            u32(0); // no second map
            u32(1); // objects
            u32(objectKind);
            CEmberAse scene;
            CEmberAse::CMaterial material;
            material.m_nId = materialId;
            CEmberAse::CGeomObject object(&scene);
            object.m_nId = 3;
            object.m_Name = "quad";
            object.m_Mesh.m_Vertices = {CVector3(0, 0, 0), CVector3(1, 0, 0), CVector3(1, 1, 0), CVector3(0, 1, 0)};
            object.m_Mesh.m_Faces = faces;
            object.m_Mesh.m_Channels.resize(1);
            object.m_Mesh.m_Channels[0].m_TVertices = {CVector2(0, 0), CVector2(1, 0), CVector2(1, 1), CVector2(0, 1)};
            object.m_Mesh.m_Channels[0].m_TFaces = tfaces;
            object.m_pMaterial = materialId ? &material : nullptr;
            if (handChannels < 0)
            {
                object.Write(out);
            }
            else
            {
                object.CObject::Write(out);
                u32(4);
                for (const CVector3& v : object.m_Mesh.m_Vertices)
                    for (float f : {v.x, v.y, v.z})
                        out.Write(&f, 4);
                u32(static_cast<uint32_t>(faces.size()));
                for (const auto& face : faces)
                    out.Write(face.data(), 12);
                u32(static_cast<uint32_t>(handChannels));
                for (int c = 0; c < handChannels; ++c)
                {
                    u32(0);
                    u32(0);
                }
                u32(materialId);
            }
            u32(1); // instances
            u32(4);
            u32(instanceObjectId);
            for (float scale : {1.0f, 2.0f, 3.0f})
                out.Write(&scale, 4);
            return std::vector<uint8_t>(memory.GetData(), memory.GetData() + memory.GetSize());
        }
    };
}
