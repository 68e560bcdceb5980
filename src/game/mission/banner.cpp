// The battle's end banners: a picture, its caption and its background effects.
#include "game/mission/banner.h"

#include "effects/background.h"
#include "gfx/gfxfont.h"
#include "gfx/gfxsprite.h"
#include "xml/xml.h"

namespace
{
    Engine::iXML* childOf(Engine::iXML* node, const char* name)
    {
        Engine::iXML* out = nullptr;
        return node && name && node->getChild(name, out) ? out : nullptr;
    }
}

cBanner::cBanner(int id, Engine::iXML* node) : guiImage(id, node)
{
    loadParts(node);
}

// The base is built before the body can keep a local, so the lookup is repeated. Both places must
// fall back to the node alike, or the picture and the caption would come from different elements.
cBanner::cBanner(int id, Engine::iXML* node, const char* childName) : guiImage(id, childOf(node, childName) ? childOf(node, childName) : node)
{
    Engine::iXML* element = childOf(node, childName);
    loadParts(element ? element : node);
}

cBanner::~cBanner() = default;

void cBanner::loadParts(Engine::iXML* element)
{
    if (Engine::iXML* caption = childOf(element, "caption"))
        m_caption = std::make_unique<gfxFont>(caption);
    // The child only switches the effects on; load is given the whole element.
    if (childOf(element, "particles"))
    {
        m_background = std::make_unique<cBackground>();
        m_background->load(element, Engine::cVector2(), true);
    }
    setVisible(false);
}

void cBanner::draw()
{
    // Comes before the sprite check, so the effects are drawn even without a picture, and behind
    // it when there is one.
    if (m_background)
        m_background->draw();
    gfxSprite* sprite = getSprite();
    if (!sprite)
        return;
    sprite->setColor(getColor());
    guiImage::draw();
    if (!m_caption)
        return;
    Engine::cVector2 point = sprite->getPosition();
    // The caption sits at the anchored sprite point plus the widget's offset plus its own
    // position: 100 + 10 + 5 gives x = 115.
    sprite->applyAnchor(point.x, point.y);
    const Engine::cVector2& offset = getOffset();
    const Engine::cVector2& own = m_caption->getPosition();
    m_caption->setColor(getColor());
    m_caption->renderAt(Engine::cVector2(point.x + offset.x + own.x, point.y + offset.y + own.y));
}

void cBanner::reset()
{
    if (m_background)
        m_background->restartEffects();
}
