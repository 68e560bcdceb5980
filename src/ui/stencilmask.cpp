// The stencil steps of a masked drawing on the renderer's device.
#include "ui/stencilmask.h"

#include "debug.h"
#include "gfx/gfxrenderer.h"
#include "graphics/device.h"

namespace
{
    using Engine::eRenderState;

    // The renderer's device after a flush of its batch, or null without a device.
    Engine::iDevice* flushedDevice()
    {
        // Drawings still in the batch must go out first, or they would be drawn under the states
        // set next.
        gfxRenderer* renderer = gfxRenderer::getInstance();
        renderer->flush();
        return renderer->getDevice();
    }

    // A failing device call is traced and the sequence goes on.
    void check(Engine::eDeviceResult result)
    {
        if (Engine::failed(result))
            Engine::debugLog("Error: %d", Engine::resultCode(result));
    }

    void set(Engine::iDevice* device, eRenderState state, uint32_t value)
    {
        check(device->setRenderState(state, value));
    }

    template <class E>
    uint32_t value(E e)
    {
        return static_cast<uint32_t>(e);
    }
}

void sStencilMask::clear()
{
    if (!m_enabled)
        return;
    Engine::iDevice* device = flushedDevice();
    if (!device)
        return;
    set(device, eRenderState::kStencilEnable, 0);
    // The flag limits this to the stencil, set to 0 over the whole target; the 1.0 depth is
    // ignored.
    check(device->clear(0, nullptr, Engine::kClearStencil, 0, 1.0f, 0));
}

// Marks the pixels drawn until endWrite. A plain mask stores m_ref; a nested one passes only where
// the buffer equals m_ref and adds one: with m_ref 1 the overlap goes from 1 to 2, so a use with
// m_ref 2 draws only there. Pixels of alpha 136 or less leave no mark, and colour writes are off,
// so the mask itself stays unseen.
void sStencilMask::beginWrite(bool nested)
{
    if (!m_enabled)
        return;
    Engine::iDevice* device = flushedDevice();
    if (!device)
        return;
    set(device, eRenderState::kStencilEnable, 1);
    set(device, eRenderState::kStencilFunc, value(nested ? Engine::eCompare::kEqual : Engine::eCompare::kAlways));
    set(device, eRenderState::kStencilRef, m_ref);
    set(device, eRenderState::kStencilMask, 0xFFFFFFFFu);
    set(device, eRenderState::kStencilZFail, value(Engine::eStencilOp::kKeep));
    set(device, eRenderState::kStencilFail, value(Engine::eStencilOp::kKeep));
    set(device, eRenderState::kStencilPass, value(nested ? Engine::eStencilOp::kIncrSat : Engine::eStencilOp::kReplace));
    set(device, eRenderState::kAlphaTestEnable, 1);
    set(device, eRenderState::kAlphaFunc, value(Engine::eCompare::kGreater));
    set(device, eRenderState::kAlphaRef, 136);
    set(device, eRenderState::kColorWriteEnable, 0);
    gfxRenderer::getInstance()->setAlphaBlend(false);
}

// Call before drawing anything visible: colour writes stay off until here. The flush sends out the
// mask while the writing states still hold.
void sStencilMask::endWrite()
{
    if (!m_enabled)
        return;
    Engine::iDevice* device = flushedDevice();
    if (!device)
        return;
    set(device, eRenderState::kStencilEnable, 0);
    set(device, eRenderState::kAlphaTestEnable, 0);
    set(device, eRenderState::kColorWriteEnable, Engine::kColorWriteAll);
}

// Passes pixels where m_ref is at most the stored value: m_ref 1 accepts 1 and a nested 2, but not
// a cleared 0. The three operations keep the buffer, so one mask can serve several drawings.
void sStencilMask::beginUse()
{
    if (!m_enabled)
        return;
    Engine::iDevice* device = flushedDevice();
    if (!device)
        return;
    set(device, eRenderState::kStencilEnable, 1);
    set(device, eRenderState::kStencilRef, m_ref);
    set(device, eRenderState::kStencilFunc, value(Engine::eCompare::kLessEqual));
    set(device, eRenderState::kStencilPass, value(Engine::eStencilOp::kKeep));
    set(device, eRenderState::kStencilZFail, value(Engine::eStencilOp::kKeep));
    set(device, eRenderState::kStencilFail, value(Engine::eStencilOp::kKeep));
}

// The flush draws the masked batch while the test is still on; the marks stay in the buffer.
void sStencilMask::end()
{
    if (!m_enabled)
        return;
    if (Engine::iDevice* device = flushedDevice())
        set(device, eRenderState::kStencilEnable, 0);
}
