// The GL device: the shared bookkeeping of the device plus what GL needs. Its GL state lives in
// one record; states reach GL only when they change.
#pragma once

#include "device/devicebase.h"
#include "glprogram.h"
#include "globjects.h"

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    // A ring of GL buffer space that draws from memory are copied into.
    struct sGLStreamRing
    {
        GLuint name = 0;
        uint32_t size = 0;
        uint32_t head = 0;
    };

    // What the vertex attributes point at now.
    struct sGLLayout
    {
        GLuint buffer = 0;
        uint32_t format = 0;
        uint32_t stride = 0;
        bool valid = false;
    };

    struct sGLDeviceData
    {
        void* window = nullptr;  // SDL_Window*
        void* context = nullptr; // SDL_GLContext
        cGLProgramCache programs;
        sGLProgram* program = nullptr; // in use
        uint64_t programKey = 0;
        bool programKeyDirty = true;
        uint32_t versions[kGroupCount] = {1, 1, 1, 1, 1, 1}; // programs start having seen none
        GLuint vertexArray = 0;
        GLuint samplers[kStageCount] = {};
        GLuint whiteTexture = 0;
        GLuint boundTextures[kStageCount] = {};
        GLuint uploadTexture = 0;     // bound on the upload unit
        GLuint elementBuffer = 0;     // bound in the vertex array
        bool framebufferHasAlpha = false;
        sGLStreamRing vertexRing;
        sGLStreamRing indexRing;
        sGLLayout layout;
        std::vector<uint8_t> scratch; // skinned vertices
        GLsync framesInFlight[2] = {};  // fences of the last presented frames, oldest first
    };

    class cGLDevice : public cDeviceBase
    {
    public:
        // Takes over a current context on the window; null with error when the program or the
        // buffers cannot be made. Its context must be current whenever it is used or destroyed.
        static std::unique_ptr<cGLDevice> create(void* window, void* context, uint32_t width, uint32_t height, bool framebufferHasAlpha,
                                                 std::string& error);
        ~cGLDevice() override;

        // The iDevice calls the bookkeeping leaves to GL, as documented there.
        eDeviceResult clear(uint32_t rectCount, const sDeviceRect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil) override;
        eDeviceResult present() override;
        eDeviceResult readPixels(const sDeviceRect& rect, std::vector<uint32_t>& pixels) override;
        eDeviceResult createTexture(uint32_t width, uint32_t height, eFormat format, ePool pool, std::unique_ptr<iTexture>& texture) override;
        // The pixels' storage becomes the texture's store and is uploaded once, as GL makes it.
        eDeviceResult createTextureWithPixels(uint32_t width, uint32_t height, eFormat format, ePool pool, std::vector<uint8_t>& pixels,
                                              std::unique_ptr<iTexture>& texture) override;
        eDeviceResult createVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, ePool pool, std::unique_ptr<iVertexBuffer>& buffer) override;
        eDeviceResult createIndexBuffer(uint32_t length, uint32_t usage, ePool pool, std::unique_ptr<iIndexBuffer>& buffer) override;

        // Binds a texture on the unit kept for uploads, leaving the stages' bindings alone.
        void bindTextureForUpload(GLuint name);

    protected:
        void onRenderState(eRenderState state, uint32_t value) override;
        void onStageState(uint32_t stage, eTextureStageState state, uint32_t value) override;
        void onTexture(uint32_t stage) override;
        void onTransform() override { ++m_gl.versions[kGroupTransform]; }
        void onLighting() override { ++m_gl.versions[kGroupLighting]; }
        void onVertexProcessing() override { ++m_gl.versions[kGroupTransform]; }
        void onShaderConstants() override;
        void onViewport() override;
        void onTextureDestroyed(cStoredTexture* texture) override;
        void onVertexBufferDestroyed(cStoredVertexBuffer* buffer) override;
        void onIndexBufferDestroyed(cStoredIndexBuffer* buffer) override;
        void drawFromBuffers(const sDrawPlan& plan) override;
        void drawFromMemory(const sDrawPlan& plan) override;

    private:
        cGLDevice(uint32_t width, uint32_t height);
        bool initialise(void* window, void* context, bool framebufferHasAlpha, std::string& error);

        // State application (gldevicestate.cpp).
        uint32_t renderState(eRenderState state) const { return m_state.renderStates[static_cast<uint32_t>(state)]; }
        void applyAllStates();
        void applyFillMode();
        void applyBlend();
        void applyStencil();
        void applyDepth();
        void applyCull();
        void applyColorMask();
        void applySampler(uint32_t stage);
        void applyViewport();
        void bindStageTexture(uint32_t stage);

        // Drawing (gldraw.cpp).
        bool useProgram(uint32_t format, bool skinned);
        void uploadLighting(const sGLUniforms& uniforms);
        void pointAttributes(GLuint buffer, uint32_t format, uint32_t stride);
        void bindElementBuffer(GLuint name);
        uint32_t copyToRing(sGLStreamRing& ring, const void* data, uint32_t bytes, uint32_t alignment);
        void issueDraw(const sDrawPlan& plan, GLint first, const void* indexOffset, GLint baseVertex);
        bool skinningWanted(uint32_t format) const;
        uint32_t skinVertices(const sDrawPlan& plan, const uint8_t* source);

        sGLDeviceData m_gl;
    };
}
