// The graphics device's render states after creation and every reset, and the reset itself:
// rebuilding the back buffer and the default-pool objects for the mode the settings ask for.
#include "graphics/graphics.h"

#include "clock.h"
#include "debug.h"
#include "devicestates.h"

namespace Engine
{
    namespace
    {
        // How long a frame waits while the device cannot be reset.
        constexpr uint64_t kLostFrameWaitMicroseconds = 10000;
    }

    void cGraphics::setupRenderStates()
    {
        iDevice& device = *m_device;
        changeRenderState(device, eRenderState::kAlphaBlendEnable, true);
        changeRenderState(device, eRenderState::kAlphaTestEnable, true);
        changeRenderState(device, eRenderState::kSrcBlend, eBlend::kSrcAlpha);
        changeRenderState(device, eRenderState::kDestBlend, eBlend::kInvSrcAlpha);
        changeRenderState(device, eRenderState::kAlphaFunc, eCompare::kGreater);
        changeRenderState(device, eRenderState::kBlendOp, eBlendOp::kAdd);
        changeRenderState(device, eRenderState::kAlphaRef, 0u);
        changeRenderState(device, eRenderState::kLighting, false);
        changeRenderState(device, eRenderState::kCullMode, eCull::kNone);
        changeRenderState(device, eRenderState::kZEnable, false);
        changeRenderState(device, eRenderState::kZWriteEnable, false);

        changeStageState(device, 0, eTextureStageState::kAlphaOp, eTextureOp::kModulate);
        changeStageState(device, 0, eTextureStageState::kAlphaArg1, eTextureArg::kDiffuse);
        changeStageState(device, 0, eTextureStageState::kAlphaArg2, eTextureArg::kTexture);
        changeStageState(device, 0, eTextureStageState::kColorOp, eTextureOp::kModulate);
        changeStageState(device, 0, eTextureStageState::kColorArg1, eTextureArg::kDiffuse);
        changeStageState(device, 0, eTextureStageState::kColorArg2, eTextureArg::kTexture);
        changeStageState(device, 0, eTextureStageState::kTexCoordIndex, 0u);
        changeStageState(device, 0, eTextureStageState::kAddressU, eTextureAddress::kClamp);
        changeStageState(device, 0, eTextureStageState::kAddressV, eTextureAddress::kClamp);

        const float gameWidth = static_cast<float>(m_gameWidth);
        const float gameHeight = static_cast<float>(m_gameHeight);
        m_projection = makeOrthoOffCenterLH(0.0f, gameWidth, gameHeight, 0.0f, -8000.0f, 8000.0f);
        if (m_fullscreen)
        {
            m_screenMatrix = cMatrix4::makeScaling(cVector3(m_boxScaleX, m_boxScaleY, 1.0f));
            m_screenMatrix *= cMatrix4::makeTranslation(cVector3(m_boxOffsetX, m_boxOffsetY, 0.0f));
            // Quads, meshes and bars of the engine path are placed in display pixels here, so
            // they are drawn through a projection of the display, not of the game area.
            m_drawProjection = makeOrthoOffCenterLH(0.0f, static_cast<float>(m_desktopMode.m_width),
                                                    static_cast<float>(m_desktopMode.m_height), 0.0f, -8000.0f, 8000.0f);
            createBarsBuffer();
        }
        else
        {
            m_screenMatrix.setIdentity();
            m_drawProjection = m_projection;
        }
        m_view.setIdentity();
        device.setMaterial(m_material);
        device.setTransform(eTransform::kProjection, m_projection);
        device.setTransform(eTransform::kView, m_view);
        device.setTransform(eTransform::kWorld, m_view);
        cMatrix4 viewProjection;
        m_view.multiply(viewProjection, m_drawProjection);
        m_viewProjectionT = transposeMatrix(viewProjection);
    }

    void cGraphics::releaseDefaultPoolObjects()
    {
        m_barsVertexBuffer.reset();
        m_spriteIndexBuffer.reset();
        m_spriteVertexBuffer.reset();
        m_vertexCapacity = 0;
        m_indexCapacity = 0;
    }

    bool cGraphics::resetDevice()
    {
        releaseDefaultPoolObjects();
        setupDisplayMode();
        // One attempt per call: a failed reset is tried again by the next beginFrame or present
        // rather than in a loop that would hold the program.
        const eDeviceResult result = m_device->resizeBackBuffer(m_presentParameters.m_backBufferWidth, m_presentParameters.m_backBufferHeight);
        if (failed(result))
        {
            debugLog("(EE) cGraphics: the display could not be reset to %ux%u (%d); trying again next frame",
                     m_presentParameters.m_backBufferWidth, m_presentParameters.m_backBufferHeight, resultCode(result));
            m_resetPending = true;
            return false;
        }
        m_resetPending = false;
        ++m_resetCount;
        setupRenderStates();
        reserveSprites(m_reservedSprites);
        m_modeChangePending = false;
        m_window.restore();
        m_window.raise();
        return true;
    }

    bool cGraphics::recoverDevice()
    {
        if (resetDevice())
            return true;
        getClock().sleepMicroseconds(kLostFrameWaitMicroseconds);
        return false;
    }
}
