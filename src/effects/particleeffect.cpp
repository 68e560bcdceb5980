// The particle-effect widget: reading, placement and the masked drawing.
#include "effects/particleeffect.h"

#include "common/anchors.h"
#include "common/shellaccess.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "gui/stencilmask.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "xml/xml.h"

#include <string>

cParticleEffect::cParticleEffect(int id, Engine::iXML* node, const Engine::cVector2& offset, bool force) : guiObject(id)
{
    std::string name;
    if (node)
        wstringToString(name, node->getAttribute("name"));
    // A null node leaves the name empty too, so the node can be used freely below this point.
    if (name.empty())
        return;
    wstringToFloatWithin(m_depth, node->getAttribute("deep"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    float position[2] = {0.0f, 0.0f};
    wstringToFloat2Within(position, node->getAttribute("position"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    m_position = Engine::cVector2(position[0] + offset.x, position[1] + offset.y);
    wstringToUIntWithin(m_anchor, node->getAttribute("anchor"), 0u, static_cast<unsigned>(kMaxAnchor));
    wstringToBool(m_visible, node->getAttribute("visible"));
    wstringToBool(m_enabled, node->getAttribute("enable"));

    if (cExplodingManager* manager = getExplodingManager())
    {
        // The effect is created at the origin because updatePlacement later moves it as a whole
        // through its translation.
        const Engine::cVector2 origin;
        m_effect.reset(manager->createEmitter(name.c_str(), &origin, force));
    }
    Engine::iXML* mask = nullptr;
    if (node->getChildCount() > 0 && node->getChild("mask", mask) && mask)
    {
        m_mask = std::make_unique<gfxSprite>(mask, nullptr);
        // The mask's own anchoring is switched off since updatePlacement hands it finished screen
        // coordinates. Its layout position is kept apart, as each placement adds to it afresh
        // instead of to the last result.
        m_mask->setAnchor(0);
        m_mask->setAnchorRelativeParent(false);
        m_maskPosition = m_mask->getPosition();
    }
    // Comes after the mask is made, so that effect and mask get their first placement together.
    updatePlacement();
}

cParticleEffect::~cParticleEffect()
{
    // The emitter must leave the manager's list before m_effect deletes it, which happens once
    // this body is done.
    unregisterEmitter(m_effect.get());
}

void cParticleEffect::updatePlacement()
{
    if (!m_effect)
        return;
    float x = m_position.x;
    float y = m_position.y;
    if (!m_anchorRelativeParent)
        anchorToScreen(static_cast<int>(m_anchor), x, y);
    // With a parent origin of (100, 50), a position of (20, 10) and parent anchoring, the effect
    // goes to (120, 60), and a mask laid out at (5, 5) goes to (125, 65).
    const Engine::cVector2 placed(m_offset.x + x, m_offset.y + y);
    m_effect->setTranslation(placed);
    if (m_mask)
        m_mask->setPosition(Engine::cVector2(m_maskPosition.x + placed.x, m_maskPosition.y + placed.y));
}

void cParticleEffect::setOffset(const Engine::cVector2& offset)
{
    m_offset = offset;
    updatePlacement();
}

void cParticleEffect::setPosition(const Engine::cVector2& position)
{
    m_position = position;
    updatePlacement();
}

void cParticleEffect::draw()
{
    if (!m_visible || !m_effect)
        return;
    // The anchored place depends on the screen size, so it is worked out again before drawing.
    if (gfxRenderer::isScreenSizeChanged())
        updatePlacement();
    if (!m_mask)
    {
        m_effect->draw(-1);
        return;
    }
    cExplodingManager* manager = getExplodingManager();
    // Particles queued earlier by other effects are drawn now, before the stencil is touched;
    // otherwise they would be cut by this mask.
    if (manager)
        manager->flushParticles();
    sStencilMask stencil(1);
    stencil.clear();
    stencil.beginWrite(false);
    // The mask is rendered between beginWrite and endWrite to mark the stencil, and the effect is
    // then drawn against those marks.
    m_mask->render();
    stencil.endWrite();
    stencil.beginUse();
    m_effect->draw(-1);
    // Drawing the effect may only queue its particles, so they are flushed while the stencil is
    // still in use; after the end they would appear unmasked.
    if (manager)
        manager->flushParticles();
    stencil.end();
}
