// The mesh factory: reads a mesh file and makes the mesh class of its vertex format.
#include "resource/mesh.h"

#include "debug.h"
#include "enginestring.h"
#include "file/wholefile.h"
#include "resource/mesh_source.h"

namespace Engine
{
    iMesh* createMesh(const std::string& name)
    {
        std::vector<uint8_t> bytes;
        if (!readWholeFile(name, bytes))
            debugLog("(EE) Mesh '%s' not found or not read whole.", name.c_str());
        // A missing file reads as no bytes, which the marker check refuses.
        return createMesh(name, bytes.data(), bytes.size());
    }

    iMesh* createMesh(const std::string& name, const uint8_t* data, size_t size)
    {
        cSourceReader reader(data, size);
        if (!reader.atMarker())
            throw cString<char>("Invalid mesh format. File:" + name);
        // The marker is there, so the format code is the next read that can run short.
        reader.readMarker();
        const uint32_t format = reader.readU32();
        switch (format)
        {
        case kMeshNormal:
            return new cMesh<kMeshNormal>(name, data, size);
        case kMeshTextured:
            return new cMesh<kMeshTextured>(name, data, size);
        case kMeshNormalTextured:
            return new cMesh<kMeshNormalTextured>(name, data, size);
        case kMeshSkinned:
            return new cAniMesh(name, data, size);
        default:
            throw cString<char>("Undefined vertex format. Resource:" + name);
        }
    }
}
