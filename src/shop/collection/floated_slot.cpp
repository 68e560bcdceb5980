// The floated slots: kind pictures, the commander's avatar, and the switch between the two over
// the friends list.
#include "shop/collection/floated_slot.h"

#include "common/herotowerproperties.h"
#include "controls/commanderavatar.h"
#include "debug.h"
#include "gfx/gfxsprite.h"
#include "gfx/gfxwebsprite.h"
#include "shop/collection/towerslistcontrol.h"
#include "xml/xml.h"

// Draws what follows the pointer during a drag, with three classes built on each other. The first
// keeps a copy of the dragged tower and a picture per kind, the second an avatar and a tower that
// carries just the commander, and the third switches between the two looks. setTower prepares the
// picture or avatar, update picks the mode from the slot's position, and draw paints by that mode.
// The current picture is a plain pointer into the slot's own pictures, so it must not outlive the
// slot.
cFloatedSlot::cFloatedSlot(Engine::iXML* element)
    : cTowerHeroSlotBase(0, Engine::cVector2(), Engine::cVector2())
{
    // A virtual call inside a constructor runs this class's version, so an override in a derived
    // class is not reached from here.
    if (element)
        loadKindSprites(element);
}

cFloatedSlot::~cFloatedSlot() = default;

gfxSprite* cFloatedSlot::getKindSprite(int kind) const
{
    // Kinds 0 to 3 have a place; -1 and 4 give null, and so does a place the layout had no picture
    // for.
    return kind >= 0 && static_cast<size_t>(kind) < kKindCount ? m_kindSprites[static_cast<size_t>(kind)].get() : nullptr;
}

void cFloatedSlot::loadKindSprites(Engine::iXML* element)
{
    Engine::iXML* slots = nullptr;
    if (!element || !element->getChild("slots", slots))
        return;
    // Pictures past the fourth have no place: they are ignored.
    Engine::iXML* child = nullptr;
    // The child's position is the kind it stands for: the third child becomes the picture of kind
    // 2.
    for (unsigned i = 0; i < kKindCount && slots->getChildAt(i, child, nullptr); ++i)
        m_kindSprites[i] = std::make_unique<gfxSprite>(child, nullptr);
}

void cFloatedSlot::draw()
{
    const Engine::cVector2 p = place();
    if (m_currentSprite)
        m_currentSprite->renderAt(p.x, p.y);
    cTowerHeroSlotBase::draw();
}

void cFloatedSlot::setTower(const cHeroTowerProperties* tower)
{
    if (!tower)
        return;
    // The new copy is complete before the old one is freed, so the argument may even be the tower
    // held here.
    m_draggedTower = std::make_unique<cHeroTowerProperties>(*tower);
    cTowerHeroSlotBase::setTower(m_draggedTower.get());
    if (tower->m_kind != -1)
        m_currentSprite = getKindSprite(tower->m_kind);
}

cCommanderFloatedSlot::cCommanderFloatedSlot(Engine::iXML* element)
    : cFloatedSlot(element)
    , m_ownTower(std::make_unique<cHeroTowerProperties>())
{
    Engine::iXML* avatar = nullptr;
    if (element && element->getChild("avatar", avatar))
    {
        m_avatar = std::make_unique<cCommanderAvatar>();
        m_avatar->load(avatar);
    }
}

cCommanderFloatedSlot::~cCommanderFloatedSlot() = default;

void cCommanderFloatedSlot::draw()
{
    // The avatar exists only when the layout had an "avatar" element; otherwise nothing is drawn.
    if (!m_avatar)
        return;
    m_avatar->setPosition(place());
    m_avatar->draw();
}

void cCommanderFloatedSlot::showCommander(const cHeroTowerProperties& tower)
{
    if (!m_avatar)
        return;
    // Without the social service there is no picture: the avatar shows its frame and level.
    m_avatar->setPicture(tower.m_commander.m_owner.getAvatarSprite());
    m_avatar->setLevel(tower.m_commander.m_level);
}

void cCommanderFloatedSlot::setTower(const cHeroTowerProperties* tower)
{
    if (!tower)
        return;
    m_ownTower->m_commander = tower->m_commander;
    // Goes past cFloatedSlot::setTower on purpose: that one would copy the whole tower and choose
    // a kind picture, while here just the commander is shown.
    cTowerHeroSlotBase::setTower(m_ownTower.get());
    m_currentSprite = nullptr;
    showCommander(*tower);
}

cCollectionPageFloatedSlot::cCollectionPageFloatedSlot(Engine::iXML* element, cTowersListControl* friendsList)
    : cCommanderFloatedSlot(element)
    , m_friendsList(friendsList)
{
}

cCollectionPageFloatedSlot::~cCollectionPageFloatedSlot() = default;

bool cCollectionPageFloatedSlot::isOverFriendsList()
{
    return m_friendsList && m_friendsList->getList() && m_friendsList->getList()->isInside(m_position);
}

void cCollectionPageFloatedSlot::setTower(const cHeroTowerProperties* tower)
{
    // Calls the grandparent, not the parent, whose version would drop the hero and clear the kind
    // picture.
    cFloatedSlot::setTower(tower);
    if (tower)
        showCommander(*tower);
}

void cCollectionPageFloatedSlot::draw()
{
    const Engine::cVector2 p = place();
    if (m_mode == kModeTower)
    {
        if (m_currentSprite)
            m_currentSprite->renderAt(p.x, p.y);
        if ((!m_tower || m_tower->m_kind == -1) && m_background)
            m_background->renderAt(p.x, p.y);
    }
    else if (m_mode == kModeCommander)
        cCommanderFloatedSlot::draw();
    else
        Engine::debugLog("Invalid state of the floated slot.");
}

int cCollectionPageFloatedSlot::update(float)
{
    if (!m_tower)
        return m_id;
    // A commander of kind 0 counts as none, so a hero without one keeps its tower look over the
    // list.
    if (m_tower->m_commander.m_kind != 0 && isOverFriendsList())
    {
        if (m_mode != kModeCommander)
        {
            m_mode = kModeCommander;
            // Only the look changes: m_tower still holds the whole dragged tower, from which the
            // kind picture is restored on leaving. A hero of kind 2 goes to mode 1 with no
            // picture, then back to mode 0 with picture 2.
            m_ownTower->m_commander = m_tower->m_commander;
            m_currentSprite = nullptr;
        }
        return m_id;
    }
    if (m_mode == kModeCommander)
    {
        m_mode = kModeTower;
        // For kind -1 the picture stays null, and draw shows the background instead.
        if (m_tower->m_kind != -1)
            m_currentSprite = getKindSprite(m_tower->m_kind);
    }
    return m_id;
}
