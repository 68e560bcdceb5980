// The commander's avatar: the friend's picture with the commander's level over it.
#include "friends/commanderavatar.h"

#include "convert.h"
#include "gfx/gfxsprite.h"
#include "gui/guitext.h"
#include "xml/xml.h"

// Draws a friend's avatar with a level text over it; the text is stored apart from its widget, so
// the level may be set before or after loading.
cCommanderAvatar::cCommanderAvatar() = default;

// Defined here because the header only forward-declares guiText, and unique_ptr needs the full
// type to delete it.
cCommanderAvatar::~cCommanderAvatar() = default;

void cCommanderAvatar::load(Engine::iXML* node)
{
    cFriendAvatar::load(node);
    Engine::iXML* child = nullptr;
    if (node && node->getChild("level", child))
    {
        m_level = std::make_unique<guiText>(0, child);
        if (!m_levelText.empty())
            m_level->setText(m_levelText);
    }
}

void cCommanderAvatar::draw()
{
    cFriendAvatar::draw();
    if (m_level && getDefaultAvatar())
    {
        m_level->setOffset(getDefaultAvatar()->getPosition());
        m_level->draw();
    }
}

void cCommanderAvatar::setLevel(unsigned level)
{
    // The level counts from 0: level 4 shows as "5".
    m_levelText = intToWString(static_cast<int>(level) + 1);
    if (m_level)
        m_level->setText(m_levelText);
}
