// A friend's picture drawn in the place and size of the default avatar, under its frame.
#include "controls/friendavatar.h"

#include "common/readranges.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxsprite.h"
#include "xml/xml.h"

cFriendAvatar::cFriendAvatar() = default;

cFriendAvatar::~cFriendAvatar() = default;

void cFriendAvatar::load(Engine::iXML* node)
{
    if (!node)
        return;
    float hotspot[2] = {0.0f, 0.0f};
    wstringToFloat2Within(hotspot, node->getAttribute("avatar_hotspot"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
    m_hotspot = Engine::cVector2(hotspot[0], hotspot[1]);
    Engine::iXML* child = nullptr;
    // A node without this child keeps the sprite of an earlier load.
    if (node->getChild("def_avatar", child))
        m_defaultAvatar = std::make_unique<gfxSprite>(child, nullptr);
    if (node->getChild("frame", child))
    {
        m_frame = std::make_unique<gfxSprite>(child, nullptr);
        m_frameOffset = m_frame->getPosition();
    }
}

void cFriendAvatar::setPosition(const Engine::cVector2& point)
{
    // Moving the box is enough, since draw places the picture and the frame from it each time.
    if (m_defaultAvatar)
        m_defaultAvatar->setPosition(point);
}

void cFriendAvatar::draw()
{
    // Without the box there is no place or size to draw at, so even a set picture is not drawn.
    if (!m_defaultAvatar)
        return;
    const Engine::cVector2 pos = m_defaultAvatar->getPosition();
    // The avatar's hotspot shifts the picture or the default avatar but not the frame. With the
    // box at (100, 50), hotspot (5, 5) and frame offset (-3, -3), the picture goes to (105, 55)
    // and the frame to (97, 47).
    const Engine::cVector2 base(pos.x + m_hotspot.x, pos.y + m_hotspot.y);
    if (m_picture)
    {
        // The picture takes the box's size, hotspot and anchor for this one draw.
        const Engine::cVector2 position = m_picture->getPosition();
        // The picture belongs to the caller, who may draw it elsewhere too, so everything changed
        // below is saved first and put back after the render.
        const float width = static_cast<float>(m_picture->getDrawnWidth());
        const float height = static_cast<float>(m_picture->getDrawnHeight());
        const sHotspot hotspot = m_picture->getHotspot();
        const uint32_t anchor = m_picture->getAnchor();
        m_picture->setPosition(base);
        m_picture->setSize(static_cast<float>(m_defaultAvatar->getDrawnWidth()), static_cast<float>(m_defaultAvatar->getDrawnHeight()));
        m_picture->setHotspot(m_defaultAvatar->getHotspot().x, m_defaultAvatar->getHotspot().y);
        m_picture->setAnchor(m_defaultAvatar->getAnchor());
        m_picture->render();
        m_picture->setAnchor(anchor);
        m_picture->setSize(width, height);
        m_picture->setHotspot(hotspot.x, hotspot.y);
        m_picture->setPosition(position);
    }
    else
        m_defaultAvatar->renderAt(base.x, base.y);
    // Drawn last, so that it lies over the picture's edges.
    if (m_frame)
        m_frame->renderAt(pos.x + m_frameOffset.x, pos.y + m_frameOffset.y);
}
