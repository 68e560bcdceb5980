// The commander's avatar: the owner's picture with the commander's level over it.
#include "controls/commanderavatar.h"

#include "convert.h"
#include "gfx/gfxsprite.h"
#include "gui/guitext.h"
#include "xml/xml.h"

cCommanderAvatar::cCommanderAvatar() = default;

cCommanderAvatar::~cCommanderAvatar()
{
    m_newSkill.reset();
    m_levelText.reset();
}

void cCommanderAvatar::load(Engine::iXML* node)
{
    cFriendAvatar::load(node);
    if (!node)
        return;
    Engine::iXML* child = nullptr;
    if (node->getChild("level", child) && child)
    {
        m_levelText = std::make_unique<guiText>(0, child);
        m_levelOffset = m_levelText->getPosition();
    }
    if (node->getChild("new_skill", child) && child)
    {
        m_newSkill = std::make_unique<gfxSprite>(child, nullptr);
        m_newSkillOffset = m_newSkill->getPosition();
    }
}

void cCommanderAvatar::draw()
{
    cFriendAvatar::draw();
    gfxSprite* box = getDefaultAvatar();
    if (!box)
        return;
    // The box's place on the screen, anchored the way the box itself is drawn (the camera's
    // offset is the projection's, not the position's).
    Engine::cVector2 p = box->getPosition();
    box->applyAnchorToPoint(p);
    if (m_newSkill && m_showNewSkill)
        m_newSkill->renderAt(p.x + m_newSkillOffset.x, p.y + m_newSkillOffset.y);
    if (m_levelText)
        m_levelText->drawAt(Engine::cVector2(p.x + m_levelOffset.x, p.y + m_levelOffset.y));
}

void cCommanderAvatar::setLevel(int level)
{
    m_levelShown = intToWString(level + 1);
    if (m_levelText)
        m_levelText->setText(m_levelShown);
}
