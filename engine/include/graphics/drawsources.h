// What the graphics device reads of the resources it draws with: textures, vertex shaders, meshes
// and skeletal animations (bitmap fonts: graphics/drawfont.h), and the source that hands out
// textures and fonts by name. The resource classes and the resource manager implement these; the
// device needs nothing more.
#pragma once

#include "device/device.h"
#include "matrix4.h"
#include "singleton.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
    class iDrawFont;

    // A texture resource as sprites and meshes draw it.
    class iDrawTexture
    {
    public:
        virtual ~iDrawTexture() = default;
        // The device texture, or null while the resource has none.
        virtual iTexture* getDeviceTexture() const = 0;
        // The used fraction of the texture: picture size over surface size (1, 1 when all of it).
        virtual void getUsedFraction(float& u, float& v) const = 0;
    };

    // A vertex-shader resource as a sprite quad names it.
    class iDrawShader
    {
    public:
        virtual ~iDrawShader() = default;
        // The device's vertex-shader handle; 0 while the resource has none.
        virtual uint32_t getShaderHandle() const = 0;
    };

    // A mesh as the device draws it: an indexed triangle list over all of its vertices.
    class iDrawMesh
    {
    public:
        virtual ~iDrawMesh() = default;
        // The vertex format code of its vertices.
        virtual uint32_t getVertexFormat() const = 0;
        // Its vertex buffer, or null while it has none.
        virtual iVertexBuffer* getVertexBuffer() const = 0;
        // Its index buffer, or null while it has none.
        virtual iIndexBuffer* getIndexBuffer() const = 0;
        // Triangles of the index buffer.
        virtual uint32_t getTriangleCount() const = 0;
        // Vertices of the vertex buffer.
        virtual uint32_t getVertexCount() const = 0;
        // Bytes of one vertex.
        virtual uint32_t getVertexSize() const = 0;
        // The bind pose of its bones, or null for a mesh without a skeleton.
        virtual const std::vector<cMatrix4>* getBones() const = 0;
    };

    // A skeletal animation as the device plays it on a mesh.
    class iDrawAnimation
    {
    public:
        virtual ~iDrawAnimation() = default;
        // The bone matrices of the pose at that time (seconds) for the skeleton (null: none).
        virtual const std::vector<cMatrix4>& evaluate(float time, const std::vector<cMatrix4>* skeleton) = 0;
    };

    // Where the device takes the textures and fonts it draws by name. The resource manager
    // implements it: creating one makes it the live source.
    class iDrawSources : public cSingleton<iDrawSources>
    {
    public:
        ~iDrawSources() override = default;

        // The texture of a name (after the texture table and the atlases) with one use for the
        // caller; never null. Throws cString<char>("Wrong resource type.") when the name is held
        // as another kind.
        virtual iDrawTexture* getDrawTexture(const std::string& name) = 0;
        // The font of a name with one use for the caller; never null. Throws like getDrawTexture,
        // or the font reader's text for a file that is no font.
        virtual iDrawFont* getDrawFont(const std::string& name) = 0;
        // Gives back the use of a texture the source handed out (null: nothing). It stays
        // registered: unused resources are deleted only between frames.
        virtual void releaseDrawTexture(iDrawTexture* texture) = 0;
        // Gives back the use of a font the source handed out (null: nothing).
        virtual void releaseDrawFont(iDrawFont* font) = 0;
    };
}
