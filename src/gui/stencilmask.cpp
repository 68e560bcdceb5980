// The stencil steps of a masked drawing on the renderer's device.
#include "gui/stencilmask.h"

#include "debug.h"
#include "device/device.h"
#include "gfx/gfxrenderer.h"

namespace
{
    using Engine::eRenderState;

    // The device a step works on, after a flush of the renderer's batch; null (and no flush)
    // for a disabled mask, and null without a device.
    Engine::iDevice* stepDevice(bool enabled)
    {
        if (!enabled)
            return nullptr;
        gfxRenderer* renderer = gfxRenderer::getInstance();
        // Quads batched so far belong to the states set before this step. Without the flush they
        // would be drawn later, under the states the step is about to set.
        renderer->flush();
        return renderer->getDevice();
    }

    // A failing device call is traced and the sequence goes on.
    void check(Engine::eDeviceResult result)
    {
        if (Engine::failed(result))
            Engine::debugLog("Error: %d", Engine::resultCode(result));
    }

    // Each state goes through check on its own, so one refused state does not keep the following
    // ones from being set.
    void set(Engine::iDevice* device, eRenderState state, uint32_t value)
    {
        check(device->setRenderState(state, value));
    }

    // The device takes plain 32-bit values, while comparisons and stencil operations are enums
    // that need an explicit cast.
    template <class E>
    uint32_t value(E e)
    {
        return static_cast<uint32_t>(e);
    }
}

void sStencilMask::clear()
{
    Engine::iDevice* device = stepDevice(m_enabled);
    if (!device)
        return;
    set(device, eRenderState::kStencilEnable, 0);
    // Only the stencil flag is given, so colour and depth keep their contents and the 1.0 passed
    // as depth has no effect.
    check(device->clear(0, nullptr, Engine::kClearStencil, 0, 1.0f, 0));
}

// A plain mask replaces the stencil with the reference wherever a pixel passes. A nested one
// touches only pixels already equal to it: with reference 1, the overlap of both masks rises to 2
// while the rest of the outer mask stays 1. A later use with reference 2 then passes in the
// overlap alone.
void sStencilMask::beginWrite(bool nested)
{
    Engine::iDevice* device = stepDevice(m_enabled);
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

// Must run before the content is drawn, because beginWrite turned colour writing off. All colour
// channels are enabled, whatever mask was set earlier.
void sStencilMask::endWrite()
{
    Engine::iDevice* device = stepDevice(m_enabled);
    if (!device)
        return;
    set(device, eRenderState::kStencilEnable, 0);
    set(device, eRenderState::kAlphaTestEnable, 0);
    set(device, eRenderState::kColorWriteEnable, Engine::kColorWriteAll);
}

// The reference stands on the left of the comparison: with reference 1, stencil 0 is rejected
// while 1 and 2 pass. All three operations keep the stencil, so the content does not alter the
// mask and several drawings can share it.
void sStencilMask::beginUse()
{
    Engine::iDevice* device = stepDevice(m_enabled);
    if (!device)
        return;
    set(device, eRenderState::kStencilEnable, 1);
    set(device, eRenderState::kStencilRef, m_ref);
    set(device, eRenderState::kStencilFunc, value(Engine::eCompare::kLessEqual));
    set(device, eRenderState::kStencilPass, value(Engine::eStencilOp::kKeep));
    set(device, eRenderState::kStencilZFail, value(Engine::eStencilOp::kKeep));
    set(device, eRenderState::kStencilFail, value(Engine::eStencilOp::kKeep));
}

void sStencilMask::end()
{
    // The flush inside stepDevice matters here: it draws the queued content while the stencil test
    // is still on, and only then is the test switched off.
    if (Engine::iDevice* device = stepDevice(m_enabled))
        set(device, eRenderState::kStencilEnable, 0);
}
