// The frame protocol of the graphics device: beginFrame / endFrame on the engine path, present on
// the callback path, with the lost-device recovery and the pending switch of display mode (the
// statistics overlay drawn at the end of a frame is in graphics_overlay.cpp).
#include "graphics/graphics.h"

#include "clock.h"
#include "debug.h"
#include "devicestates.h"


namespace Engine
{
    void cGraphics::beginFrame()
    {
        ENGINE_ASSERT(!m_inFrame);
        if (m_inFrame)
            return;
        if (!presentWaitingFrame())
            return;
        if (m_resetPending && !recoverDevice())
            return;
        checkWindowFit();
        if (m_modeChangePending && (!m_fullscreen || isWindowedAvailable()) && !recoverDevice())
            return;
        followDrawable();

        openSpriteBuffers();
        m_currentBatch = sDrawBatch();
        m_batches.clear();
        m_inFrame = true;
        m_sceneOpen = false;
        countFrame();
    }

    bool cGraphics::presentWaitingFrame()
    {
        if (m_presented)
            return true;
        if (m_device->present() == eDeviceResult::kDeviceLost && !recoverDevice())
            return false;
        m_presented = true;
        return true;
    }

    void cGraphics::present()
    {
        if (m_device->present() == eDeviceResult::kDeviceLost)
        {
            if (!recoverDevice())
                return;
        }
        else if (m_resetPending && !recoverDevice())
        {
            return;
        }
        checkWindowFit();
        if (m_modeChangePending)
        {
            if (!m_fullscreen || isWindowedAvailable())
                resetDevice();
            // A switch to a window that does not fit is dropped here.
            m_modeChangePending = false;
        }
        // The window may have another size than the one asked for, now or from any frame on.
        followDrawable();
    }

    void cGraphics::endFrame()
    {
        if (!m_inFrame)
            return;
        closeSpriteBuffers();
        if (m_currentBatch.m_triangleCount > 0 || m_currentBatch.m_meshItem)
            m_batches.push_back(m_currentBatch);
        openScene();
        flushBatches();

        iDevice& device = *m_device;
        changeRenderState(device, eRenderState::kStencilEnable, false);
        if (m_fullscreen)
            drawBars();

        buildStatistics();
        drawDebugTextOverlay();
        m_triangles = 0;
        m_debugText.clear();

        device.endScene();
        m_presented = false;
        m_inFrame = false;
        m_sceneOpen = false;
        m_frameVertices = 0;
        m_frameIndices = 0;
        m_batches.clear();
        m_currentBatch = sDrawBatch();
    }

    void cGraphics::openSpriteBuffers()
    {
        m_lockedVertices = nullptr;
        m_lockedIndices = nullptr;
        if (!m_spriteVertexBuffer || !m_spriteIndexBuffer)
            return;
        void* vertices = nullptr;
        void* indices = nullptr;
        if (failed(m_spriteIndexBuffer->lock(0, 0, indices, true)))
            return;
        if (failed(m_spriteVertexBuffer->lock(0, 0, vertices, true)))
        {
            m_spriteIndexBuffer->unlock();
            return;
        }
        m_lockedVertices = static_cast<sSpriteVertex*>(vertices);
        m_lockedIndices = static_cast<uint16_t*>(indices);
    }

    void cGraphics::closeSpriteBuffers()
    {
        if (m_lockedVertices)
            m_spriteVertexBuffer->unlock();
        if (m_lockedIndices)
            m_spriteIndexBuffer->unlock();
        m_lockedVertices = nullptr;
        m_lockedIndices = nullptr;
    }

    void cGraphics::countFrame()
    {
        const float now = static_cast<float>(static_cast<double>(getClock().monotonicMicroseconds() - m_clockStart) * 1e-6);
        if (now - m_fpsTime > 0.2f)
        {
            m_fps = static_cast<float>(m_fpsFrames) / (now - m_fpsTime);
            m_fpsTime = now;
            m_fpsFrames = 0;
        }
        else
        {
            ++m_fpsFrames;
        }
    }
}
