// What the graphics device reads of the resources it draws with: textures, vertex shaders, meshes
// and skeletal animations. The resource classes implement these; the device needs nothing more.
#pragma once

#include "device/device.h"
#include "matrix4.h"

#include <cstdint>
#include <vector>

namespace Engine
{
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
}
