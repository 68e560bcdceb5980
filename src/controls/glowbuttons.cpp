// Glowing buttons: a base button's drawing wrapped in a glow of its own.
#include "controls/glowbuttons.h"

#include "controls/glow.h"
#include "gfx/gfxsprite.h"

namespace
{
    constexpr float kGlowRed = 0.5f, kGlowGreen = 0.9f, kGlowBlue = 0.5f;

    // The sprite's position through its anchor, plus the origin; out stays without a sprite.
    void spriteScreenPosition(gfxSprite* layer, const Engine::cVector2& origin, Engine::cVector2& out)
    {
        if (!layer)
            return;
        Engine::cVector2 p = layer->getPosition();
        layer->applyAnchorToPoint(p);
        out = Engine::cVector2(p.x + origin.x, p.y + origin.y);
    }
}

cGlowButton::cGlowButton(int id, Engine::iXML* node, const char* childName)
    : guiButton(id, node, childName), m_glow(new cGlow(kGlowRed, kGlowGreen, kGlowBlue))
{
}

cGlowButton::~cGlowButton()
{
    delete m_glow;
}

void cGlowButton::draw()
{
    m_glow->beginRender();
    guiButton::draw();
    m_glow->endRender();
}

int cGlowButton::update(float dt)
{
    const int result = guiButton::update(dt);
    m_glow->update(dt);
    return result;
}

void cGlowButton::setGlow(bool on)
{
    m_glow->setEnabled(on);
}

void cGlowButton::getSpriteScreenPosition(Engine::cVector2& out)
{
    spriteScreenPosition(m_currentLayer, m_offset, out);
}

cGlowCheckBox::cGlowCheckBox(int id, Engine::iXML* node, const char* childName)
    : guiCheckBox(id, node, childName), m_glow(new cGlow(kGlowRed, kGlowGreen, kGlowBlue))
{
}

cGlowCheckBox::~cGlowCheckBox()
{
    delete m_glow;
}

void cGlowCheckBox::draw()
{
    m_glow->beginRender();
    guiButtonEx::draw();
    m_glow->endRender();
}

int cGlowCheckBox::update(float dt)
{
    const int result = guiButton::update(dt);
    m_glow->update(dt);
    return result;
}

void cGlowCheckBox::setGlow(bool on)
{
    m_glow->setEnabled(on);
}

void cGlowCheckBox::getSpriteScreenPosition(Engine::cVector2& out)
{
    spriteScreenPosition(m_currentLayer, m_offset, out);
}
