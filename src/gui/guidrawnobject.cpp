// Widgets placed, anchored and coloured through the drawing-layer object they show.
#include "gui/guidrawnobject.h"

#include "gfx/gfxobject.h"

namespace
{
    // getPosition returns a reference, so the (0, 0) it gives without a drawn object must outlive
    // the call; a local variable would leave the caller with a dangling reference.
    const Engine::cVector2 kNoPosition;
}

void guiDrawnObject::setColor(uint32_t argb)
{
    // The colour is kept even when there is no drawn object, so getColor still reports the last
    // one set.
    m_color = argb;
    if (gfxObject* drawn = getDrawn())
        drawn->setColor(argb);
}

const Engine::cVector2& guiDrawnObject::getPosition()
{
    gfxObject* drawn = getDrawn();
    return drawn ? drawn->getPosition() : kNoPosition;
}

void guiDrawnObject::setPosition(const Engine::cVector2& position)
{
    if (gfxObject* drawn = getDrawn())
        drawn->setPosition(position);
}

int guiDrawnObject::getAnchor()
{
    gfxObject* drawn = getDrawn();
    // Without a drawn object the answer is 0, the same as guiObject::getAnchor gives.
    return drawn ? static_cast<int>(drawn->getAnchor()) : 0;
}

void guiDrawnObject::setAnchor(int anchor)
{
    if (gfxObject* drawn = getDrawn())
        drawn->setAnchor(static_cast<uint32_t>(anchor));
}

bool guiDrawnObject::isAnchorRelativeParent()
{
    gfxObject* drawn = getDrawn();
    return drawn && drawn->isAnchorRelativeParent();
}

void guiDrawnObject::setAnchorRelativeParent(bool relative)
{
    if (gfxObject* drawn = getDrawn())
        drawn->setAnchorRelativeParent(relative);
}

void guiDrawnObject::reload()
{
    if (gfxObject* drawn = getDrawn())
        drawn->reload();
}
