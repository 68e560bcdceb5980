// The glow: the pulse colour, and texture stage 1 adding it through the texture factor.
#include "gui/glow.h"

#include "boundedconvert.h"
#include "convert.h"
#include "device/device.h"
#include "gfx/gfxrenderer.h"
#include "mathutil.h"
#include "xml/xml.h"

#include <cmath>
#include <cstdint>

namespace
{
    // The fastest pulse a layout may ask for, in radians a second (a hundred pulses a second).
    constexpr float kMostSpeed = 200.0f * 3.1415927f;
}

cGlow::cGlow(float r, float g, float b)
{
    setColor(r, g, b);
}

cGlow::cGlow(Engine::iXML* node)
{
    if (!node)
        return;
    DXColor color;
    wstringToColor(color, node->getAttribute("color"));
    setColor(color.r, color.g, color.b);
    wstringToFloatWithin(m_speed, node->getAttribute("speed"), -kMostSpeed, kMostSpeed);
}

cGlow::~cGlow()
{
    if (m_enabled)
    {
        restoreDevice();
        m_enabled = false;
    }
}

void cGlow::setColor(float r, float g, float b)
{
    m_color[0] = r;
    m_color[1] = g;
    m_color[2] = b;
}

void cGlow::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    if (on)
    {
        m_enabled = true;
        m_phase = 0.0f;
        return;
    }
    // A glow switched off between its own begin and end must not leave the device adding.
    restoreDevice();
    m_enabled = false;
}

void cGlow::update(float dt)
{
    // The phase is kept within one turn, so that a glow left on for hours keeps its precision.
    if (m_enabled)
        m_phase = std::fmod(m_phase + m_speed * dt, Engine::kTwoPi);
}

unsigned cGlow::getPulseColor() const
{
    const float k = static_cast<float>(0.5 * std::sin(static_cast<double>(m_phase)) + 0.5);
    uint32_t channels[3];
    for (int i = 0; i < 3; ++i)
        channels[i] = static_cast<uint32_t>(Engine::truncateToInt(m_color[i] * k * 255.0f)) & 0xFFu;
    return (255u << 24) + (channels[0] << 16) + (channels[1] << 8) + channels[2];
}

void cGlow::beginRender()
{
    if (!m_enabled)
        return;
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->flush();
    Engine::iDevice* device = renderer->getDevice();
    if (!device)
        return;
    using Engine::eTextureStageState;
    device->setRenderState(Engine::eRenderState::kTextureFactor, getPulseColor());
    device->setTextureStageState(1, eTextureStageState::kColorArg1, static_cast<uint32_t>(Engine::eTextureArg::kCurrent));
    device->setTextureStageState(1, eTextureStageState::kColorArg2, static_cast<uint32_t>(Engine::eTextureArg::kTextureFactor));
    device->setTextureStageState(1, eTextureStageState::kColorOp, static_cast<uint32_t>(Engine::eTextureOp::kAdd));
}

void cGlow::endRender()
{
    if (m_enabled)
        restoreDevice();
}

void cGlow::restoreDevice()
{
    // A glow that outlives the renderer has nothing left to restore.
    gfxRenderer* renderer = gfxRenderer::findInstance();
    if (!renderer)
        return;
    renderer->flush();
    if (Engine::iDevice* device = renderer->getDevice())
        device->setTextureStageState(1, Engine::eTextureStageState::kColorOp, static_cast<uint32_t>(Engine::eTextureOp::kDisable));
}
