// Glowing buttons: a base button's drawing wrapped in a glow of its own.
#include "controls/glowbuttons.h"

#include "gfx/gfxsprite.h"
#include "gui/glow.h"

namespace
{
    constexpr float kGlowRed = 0.5f, kGlowGreen = 0.9f, kGlowBlue = 0.5f;
}

template <class Base>
cGlowing<Base>::cGlowing(int id, Engine::iXML* node, const char* childName)
    : Base(id, node, childName), m_glow(std::make_unique<cGlow>(kGlowRed, kGlowGreen, kGlowBlue))
{
}

template <class Base>
cGlowing<Base>::~cGlowing() = default;

template <class Base>
void cGlowing<Base>::draw()
{
    m_glow->beginRender();
    Base::draw();
    m_glow->endRender();
}

template <class Base>
int cGlowing<Base>::update(float dt)
{
    const int result = guiButton::update(dt);
    // The glow advances on every update, whether or not the button fired; only the button's result
    // is returned.
    m_glow->update(dt);
    return result;
}

template <class Base>
void cGlowing<Base>::setGlow(bool on)
{
    m_glow->setEnabled(on);
}

template <class Base>
void cGlowing<Base>::getSpriteScreenPosition(Engine::cVector2& out)
{
    gfxSprite* layer = this->m_currentLayer;
    // Without a current layer the caller's point stays untouched, so it needs a sensible value
    // beforehand.
    if (!layer)
        return;
    Engine::cVector2 p = layer->getPosition();
    layer->applyAnchorToPoint(p);
    out = Engine::cVector2(p.x + this->m_offset.x, p.y + this->m_offset.y);
}

// The template's bodies are in this source file, so each base used elsewhere must be instantiated
// here; a new one without its line fails to link.
template class cGlowing<guiButton>;
template class cGlowing<guiCheckBox>;
