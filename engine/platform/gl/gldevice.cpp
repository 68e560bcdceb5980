// The GL device's set-up, frame calls (clear, present, read-back) and object creation.
#include "gldeviceimpl.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace Engine
{
    namespace
    {
        // Sets up a device on a GL context that is already current, then clears, presents and
        // reads back frames and makes textures and buffers. create runs initialise, which builds
        // the programs, vertex array, samplers, white texture and rings before it applies the
        // first state. m_gl records what GL has bound so that repeated binds can be skipped;
        // whatever changes a binding has to keep that record true, and the destroy handlers remove
        // dead names from it. Object creation checks the arguments first and fills the caller's
        // pointer only on success.
        constexpr GLenum kUploadUnit = GL_TEXTURE0 + kStageCount;
        // Each ring's storage is resident whole once its head has gone round, so the rings are
        // sized for a few frames of sprites, not for the largest draw: one that does not fit gets
        // storage of its size when the ring wraps.
        constexpr uint32_t kVertexRingSize = 1u << 20;
        // 256 << 10 is 262,144 bytes, a quarter of the vertex ring's 1,048,576.
        constexpr uint32_t kIndexRingSize = 256u << 10;

        void makeRing(sGLStreamRing& ring, uint32_t size)
        {
            glGenBuffers(1, &ring.name);
            // The copy target is used because it belongs to no vertex array. Binding the index
            // ring as an element buffer here would change the bound array while m_gl.elementBuffer
            // still said 0.
            glBindBuffer(GL_COPY_WRITE_BUFFER, ring.name);
            glBufferData(GL_COPY_WRITE_BUFFER, size, nullptr, GL_STREAM_DRAW);
            ring.size = size;
            ring.head = 0;
        }
    }

    cGLDevice::cGLDevice(uint32_t width, uint32_t height) : cDeviceBase(width, height) {}

    std::unique_ptr<cGLDevice> cGLDevice::create(void* window, void* context, uint32_t width, uint32_t height, bool framebufferHasAlpha,
                                                 std::string& error)
    {
        // The constructor is private, so std::make_unique cannot reach it. If initialise fails,
        // leaving the function destroys the half-built device.
        std::unique_ptr<cGLDevice> device(new cGLDevice(width, height));
        if (!device->initialise(window, context, framebufferHasAlpha, error))
            return nullptr;
        return device;
    }

    bool cGLDevice::initialise(void* window, void* context, bool framebufferHasAlpha, std::string& error)
    {
        m_gl.window = window;
        m_gl.framebufferHasAlpha = framebufferHasAlpha;
        if (!m_gl.programs.initialise(fragmentKey(m_state), error))
            return false;

        // A core profile refuses to draw without a bound vertex array object.
        glGenVertexArrays(1, &m_gl.vertexArray);
        glBindVertexArray(m_gl.vertexArray);
        glGenSamplers(kStageCount, m_gl.samplers);
        // A bound sampler object overrides the texture's own filter and wrap settings, so these
        // follow the stage and not the texture.
        for (uint32_t stage = 0; stage < kStageCount; ++stage)
            glBindSampler(stage, m_gl.samplers[stage]);

        // Stages without a texture read opaque white, so "texture x diffuse" gives the diffuse.
        glActiveTexture(kUploadUnit);
        glGenTextures(1, &m_gl.whiteTexture);
        glBindTexture(GL_TEXTURE_2D, m_gl.whiteTexture);
        const uint32_t white = 0xFFFFFFFFu;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        // Records the bind made above; otherwise bindTextureForUpload would work from a wrong idea
        // of the upload unit.
        m_gl.uploadTexture = m_gl.whiteTexture;

        makeRing(m_gl.vertexRing, kVertexRingSize);
        makeRing(m_gl.indexRing, kIndexRingSize);
        // Uploaded rows are read without padding. With GL's default of 4, a row of three 2-byte
        // pixels would be taken as 8 bytes instead of 6.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);

        applyAllStates();
        // GL holds an error flag until it is read, so one check here covers the calls since the
        // last reading.
        if (glGetError() != GL_NO_ERROR)
        {
            error = "setting up the initial state failed";
            return false;
        }
        // Owned from here on; a failed set-up leaves the context to the caller.
        m_gl.context = context;
        return true;
    }

    // Must also cope with a set-up that stopped halfway: names still 0 are skipped, and
    // glDeleteSamplers ignores zeros by itself. The context goes last because the deletes before
    // it need it current; it is null when initialise failed, and then the caller deletes it.
    cGLDevice::~cGLDevice()
    {
        m_gl.programs.release();
        for (GLsync& fence : m_gl.framesInFlight)
            if (fence)
                glDeleteSync(fence);
        if (m_gl.vertexArray)
            glDeleteVertexArrays(1, &m_gl.vertexArray);
        glDeleteSamplers(kStageCount, m_gl.samplers);
        if (m_gl.whiteTexture)
            glDeleteTextures(1, &m_gl.whiteTexture);
        if (m_gl.vertexRing.name)
            glDeleteBuffers(1, &m_gl.vertexRing.name);
        if (m_gl.indexRing.name)
            glDeleteBuffers(1, &m_gl.indexRing.name);
        if (m_gl.context)
            SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_gl.context));
    }

    // ---- Frame ----

    eDeviceResult cGLDevice::clear(uint32_t rectCount, const sDeviceRect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil)
    {
        const eDeviceResult check = checkClear(rectCount, rects, flags);
        if (failed(check))
            return check;

        // A clear ignores the write masks of drawing, and the picture's alpha stays opaque.
        GLbitfield bits = 0;
        if (flags & kClearTarget)
        {
            bits |= GL_COLOR_BUFFER_BIT;
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            const float alpha = m_gl.framebufferHasAlpha ? 1.0f : float(color >> 24) / 255.0f;
            // The colour is packed as 0xAARRGGBB: 0xFF336699 gives red 0.2, green 0.4 and blue
            // 0.6.
            glClearColor(float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f, float(color & 0xFF) / 255.0f, alpha);
        }
        if (flags & kClearZBuffer)
        {
            bits |= GL_DEPTH_BUFFER_BIT;
            glDepthMask(GL_TRUE);
            glClearDepth(std::clamp(z, 0.0f, 1.0f));
        }
        if (flags & kClearStencil)
        {
            bits |= GL_STENCIL_BUFFER_BIT;
            glStencilMask(0xFFFFFFFFu);
            glClearStencil(static_cast<GLint>(stencil & 0xFF));
        }

        const sViewport& vp = m_state.viewport;
        const int32_t height = static_cast<int32_t>(m_state.backBufferHeight);
        // Cuts a rectangle to the viewport before clearing. Rectangles count rows from the top and
        // glScissor from the bottom: at height 600, top 100 and bottom 150 become y 450 with
        // height 50. An empty overlap returns early, since glScissor rejects negative sizes.
        const auto clearArea = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
            left = std::max(left, static_cast<int32_t>(vp.x));
            top = std::max(top, static_cast<int32_t>(vp.y));
            right = std::min(right, static_cast<int32_t>(vp.x + vp.width));
            bottom = std::min(bottom, static_cast<int32_t>(vp.y + vp.height));
            if (left >= right || top >= bottom)
                return;
            glScissor(left, height - bottom, right - left, bottom - top);
            glClear(bits);
        };
        glEnable(GL_SCISSOR_TEST);
        // No rectangles means the whole back buffer, which clearArea still limits to the viewport.
        if (rectCount == 0)
            clearArea(0, 0, static_cast<int32_t>(m_state.backBufferWidth), height);
        for (uint32_t i = 0; i < rectCount; ++i)
            clearArea(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
        glDisable(GL_SCISSOR_TEST);

        // Puts back the write masks forced open above, along with the rest of the depth and
        // stencil state; without this the next draw could write to channels that the current state
        // masks out.
        applyColorMask();
        applyDepth();
        applyStencil();
        return eDeviceResult::kOk;
    }

    eDeviceResult cGLDevice::present()
    {
        SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_gl.window));
        // At most two frames queued behind the one being drawn: a driver that renders on threads
        // of its own (Mesa's llvmpipe) otherwise takes every frame the program hands it and holds
        // dozens of frames' commands and vertices (about 2 GB in a busy battle).
        GLsync& oldest = m_gl.framesInFlight[0];
        // Both slots start null, so the first two calls do not wait. The third waits for the fence
        // of the first, the fourth for that of the second.
        if (oldest)
        {
            // The flush bit sends the fence to the GPU if it is still queued; without it, a wait
            // with no timeout might not end.
            glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
            glDeleteSync(oldest);
        }
        // Overwrites the deleted fence with the next one, so the destructor cannot delete the same
        // fence twice.
        oldest = m_gl.framesInFlight[1];
        m_gl.framesInFlight[1] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        return eDeviceResult::kOk;
    }

    eDeviceResult cGLDevice::readPixels(const sDeviceRect& rect, std::vector<uint32_t>& pixels)
    {
        if (!insideBackBuffer(rect))
            return eDeviceResult::kInvalidCall;
        const int32_t width = rect.right - rect.left;
        const int32_t height = rect.bottom - rect.top;
        std::vector<uint32_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height));
        // The lowest wanted row is the starting point for GL: at height 600, a rectangle with
        // bottom 150 is read from row 450 upwards.
        glReadPixels(rect.left, static_cast<GLint>(m_state.backBufferHeight) - rect.bottom, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
        // GL counts rows from the bottom.
        pixels.resize(rows.size());
        // Turns the rows over: with a height of 3, output row 0 is taken from row 2 and output row
        // 2 from row 0.
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * width], &rows[static_cast<size_t>(height - 1 - y) * width], static_cast<size_t>(width) * 4);
        return glGetError() == GL_NO_ERROR ? eDeviceResult::kOk : eDeviceResult::kInvalidCall;
    }

    // ---- Objects ----

    eDeviceResult cGLDevice::createTexture(uint32_t width, uint32_t height, eFormat format, ePool, std::unique_ptr<iTexture>& texture)
    {
        eDeviceResult result = checkTexture(width, height, format);
        if (failed(result))
            return result;
        auto made = std::make_unique<cGLTexture>(link(), width, height, format);
        result = made->create();
        // On failure the caller's pointer keeps what it held, and the half-made texture is
        // destroyed on return.
        if (succeeded(result))
            texture = std::move(made);
        return result;
    }

    eDeviceResult cGLDevice::createTextureWithPixels(uint32_t width, uint32_t height, eFormat format, ePool, std::vector<uint8_t>& pixels,
                                                     std::unique_ptr<iTexture>& texture)
    {
        eDeviceResult result = checkTexture(width, height, format);
        if (failed(result))
            return result;
        // A longer vector is accepted, a shorter one refused: 64 x 32 at 4 bytes needs 8,192. The
        // size_t cast comes first so that the product is not cut to 32 bits.
        if (pixels.size() < size_t(width) * height * formatBytesPerPixel(format))
            return eDeviceResult::kInvalidCall;
        // The pixels are given up here, before create can fail, so the caller must not rely on
        // them afterwards even when an error is returned.
        auto made = std::make_unique<cGLTexture>(link(), width, height, format, std::move(pixels));
        result = made->create();
        if (succeeded(result))
            texture = std::move(made);
        return result;
    }

    eDeviceResult cGLDevice::createVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, ePool, std::unique_ptr<iVertexBuffer>& buffer)
    {
        const eDeviceResult result = checkBuffer(length);
        if (failed(result))
            return result;
        auto made = std::make_unique<cGLVertexBuffer>(link(), length, usage, format);
        // A constructor returns no result, so success is judged afterwards by whether there is a
        // buffer name and whether GL ran out of memory.
        if (!made->mirror().name() || glGetError() == GL_OUT_OF_MEMORY)
            return eDeviceResult::kOutOfVideoMemory;
        buffer = std::move(made);
        return eDeviceResult::kOk;
    }

    eDeviceResult cGLDevice::createIndexBuffer(uint32_t length, uint32_t usage, ePool, std::unique_ptr<iIndexBuffer>& buffer)
    {
        const eDeviceResult result = checkBuffer(length);
        if (failed(result))
            return result;
        auto made = std::make_unique<cGLIndexBuffer>(link(), length, usage);
        if (!made->mirror().name() || glGetError() == GL_OUT_OF_MEMORY)
            return eDeviceResult::kOutOfVideoMemory;
        buffer = std::move(made);
        return eDeviceResult::kOk;
    }

    void cGLDevice::bindTextureForUpload(GLuint name)
    {
        // Binds on whichever unit is active, so kUploadUnit must be active on entry. That unit is
        // one past the last stage, which is why the stages keep their textures.
        if (m_gl.uploadTexture != name)
        {
            glBindTexture(GL_TEXTURE_2D, name);
            m_gl.uploadTexture = name;
        }
    }

    void cGLDevice::onTextureDestroyed(cStoredTexture* texture)
    {
        // GL drops a deleted texture from every binding; the caches follow.
        const GLuint name = static_cast<cGLTexture*>(texture)->name();
        // GL may give a freed name to the next texture. A stale entry would make that new texture
        // look already bound, and its bind would be skipped.
        for (GLuint& bound : m_gl.boundTextures)
            if (bound == name)
                bound = 0;
        if (m_gl.uploadTexture == name)
            m_gl.uploadTexture = 0;
    }

    void cGLDevice::onVertexBufferDestroyed(cStoredVertexBuffer* buffer)
    {
        // The attributes still point at the deleted buffer, and a new buffer may get the same
        // name, so a match on the name alone must not count as a valid layout.
        if (m_gl.layout.buffer == static_cast<cGLVertexBuffer*>(buffer)->mirror().name())
            m_gl.layout.valid = false;
    }

    void cGLDevice::onIndexBufferDestroyed(cStoredIndexBuffer* buffer)
    {
        // Zero stands for no element buffer, so a later buffer that reuses this name is not
        // mistaken for the bound one.
        if (m_gl.elementBuffer == static_cast<cGLIndexBuffer*>(buffer)->mirror().name())
            m_gl.elementBuffer = 0;
    }
}
