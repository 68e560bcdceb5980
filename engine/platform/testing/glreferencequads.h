// Plain GL drawing of textured, alpha-blended quads: one vertex buffer refilled per frame and
// one draw call. The yardstick the device layer's benchmark measures itself against.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine
{
    class cGLReferenceQuads
    {
    public:
        // Needs a current bare context (cGLTestWindow::openBare). The texture's pixels are
        // 0xAARRGGBB; screen coordinates run over width x height pixels. Null with error.
        static std::unique_ptr<cGLReferenceQuads> create(const uint32_t* pixels, int textureWidth, int textureHeight, uint32_t maxQuads, int width,
                                                         int height, std::string& error);
        ~cGLReferenceQuads();

        // Clears to opaque black, uploads quadCount quads of four 24-byte vertices (x, y, z,
        // colour 0xAARRGGBB, u, v; x and y in pixels) and draws them in one call.
        void drawFrame(const void* vertices, uint32_t quadCount);

        // The state record (defined with the code).
        struct sData;

    private:
        explicit cGLReferenceQuads(std::unique_ptr<sData> data);
        std::unique_ptr<sData> m_data;
    };
}
