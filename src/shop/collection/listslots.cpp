// The collections lists' slots: kind buttons that select on "press" and carry the list's
// "release", the hit test that falls back to the background, and the glow of the tutorial.
#include "shop/collection/listslots.h"

#include "common/herotowerproperties.h"
#include "controls/commanderavatar.h"
#include "convert.h"
#include "gfx/gfxsprite.h"
#include "gfx/gfxwebsprite.h"
#include "gui/glow.h"
#include "shop/collection/towerslistcontrol.h"
#include "xml/xml.h"

// Shows one tower of a collections list and turns presses on it into a selection. loadKindButtons
// makes the buttons first; setTower then copies the given tower and makes the button whose index
// equals the tower's kind the current one. From then on that button, moved to the slot's position
// plus offset, is drawn, hit-tested and pressed for the slot, and its "press" listener selects the
// slot in the owner's list. cCommanderSlot replaces the choice by kind with the first button,
// taken only while a commander is carried.
cListSlot::cListSlot(cTowersListControl* owner, int id, const Engine::cVector2& rankIconOffset, const Engine::cVector2& rankOffset)
    : cTowerHeroSlotBase(id, rankIconOffset, rankOffset)
    , m_owner(owner)
    , m_shownTower(std::make_unique<cHeroTowerProperties>())
    , m_glow(std::make_unique<cGlow>(0.0f, 0.0f, 0.0f))
{
}

// Defined here because the header only forward declares cHeroTowerProperties and cGlow, and a
// unique_ptr needs the complete type to delete its object.
cListSlot::~cListSlot() = default;

// The button keeps a position of its own, so it has to be moved after each change of the slot's
// place or of the current button. The other kind buttons stay where they were until one of them
// becomes current.
void cListSlot::placeButton()
{
    if (m_currentButton)
        m_currentButton->setPosition(m_position + m_offset);
}

void cListSlot::draw()
{
    m_glow->beginRender();
    if (m_currentButton)
    {
        // Placed again for each drawing, so the button also follows a change of m_position or
        // m_offset that did not come through the setters below.
        placeButton();
        m_currentButton->draw();
    }
    cTowerHeroSlotBase::draw();
    m_glow->endRender();
}

int cListSlot::update(float dt)
{
    m_glow->update(dt);
    return m_id;
}

bool cListSlot::isInside(const Engine::cVector2& point)
{
    if (m_currentButton)
    {
        placeButton();
        return m_currentButton->isInside(point);
    }
    if (!m_background)
        return false;
    // The background is tested where the slot draws it.
    const Engine::cVector2 kept = m_background->getPosition();
    m_background->setPosition(m_position + m_offset);
    // The slot's offset is already part of the position set above, hence the zero vector.
    const bool inside = m_background->isInside(point, Engine::cVector2());
    // The picture gets its own position back, so a hit test leaves nothing changed behind it.
    m_background->setPosition(kept);
    return inside;
}

bool cListSlot::isInList() const
{
    return m_owner && m_owner->getList();
}

bool cListSlot::setPressed(bool down)
{
    if (!m_currentButton)
        return false;
    // Holds for down and up alike: a press begun while the list was there is cancelled instead of
    // being completed as a release.
    if (!isInList())
    {
        m_currentButton->cancelPress();
        return false;
    }
    return m_currentButton->setPressed(down);
}

void cListSlot::setMouseOver(bool over)
{
    guiObject::setMouseOver(over);
    if (m_currentButton)
        m_currentButton->setMouseOver(over);
}

void cListSlot::cancelPress()
{
    if (m_currentButton)
        m_currentButton->cancelPress();
}

void cListSlot::setPosition(const Engine::cVector2& position)
{
    m_position = position;
    placeButton();
}

void cListSlot::setOffset(const Engine::cVector2& offset)
{
    guiObject::setOffset(offset);
    placeButton();
}

// Reaches only the buttons that exist now. loadKindButtons makes new ones that carry just the
// slot's own "press" listener, so other listeners must be added after loading.
void cListSlot::addActionListener(const std::string& type, guiActionListener listener, intptr_t data)
{
    for (const std::shared_ptr<cSlotKindButton>& button : m_kindButtons)
        button->addActionListener(type, listener, data);
}

// The slot gives each button the same listeners and data, so the first one answers for them all;
// without buttons the answer is 0.
intptr_t cListSlot::getData(const std::string& type, guiActionListener listener)
{
    return m_kindButtons.empty() ? 0 : m_kindButtons.front()->getData(type, listener);
}

void cListSlot::setTower(const cHeroTowerProperties* tower)
{
    if (!tower)
        return;
    // The slot's own copy may come back in, as when loadKindButtons repeats setTower, and then
    // needs no copying onto itself.
    if (tower != m_shownTower.get())
        *m_shownTower = *tower;
    cTowerHeroSlotBase::setTower(m_shownTower.get());
    const int kind = m_shownTower->m_kind;
    // The range is checked before the cast to an index: with three buttons, kind 2 takes the last
    // one, while kinds 3 and -1 leave the slot without a button.
    m_currentButton = kind >= 0 && static_cast<size_t>(kind) < m_kindButtons.size() ? m_kindButtons[static_cast<size_t>(kind)].get() : nullptr;
    placeButton();
}

// The slot's address was stored as the listener's data, and is found again by the same event name
// and function.
void cListSlot::onKindPressed(guiButton* button)
{
    auto* slot = reinterpret_cast<cListSlot*>(button->getData("press", &cListSlot::onKindPressed));
    if (slot && slot->m_owner && slot->m_owner->getList())
        slot->m_owner->getList()->setSelection(slot->m_listIndex);
}

void cListSlot::loadKindButtons(Engine::iXML* slots)
{
    if (!slots)
        return;
    // This raw pointer refers to a button owned by the vector, so it is dropped before the vector
    // lets the buttons go.
    m_currentButton = nullptr;
    m_kindButtons.clear();
    const int count = slots->getChildCount();
    for (int i = 0; i < count; ++i)
    {
        Engine::iXML* child = nullptr;
        // Stops instead of skipping, because a button's index must stay equal to its tower kind: a
        // failure at child 2 leaves buttons for kinds 0 and 1.
        if (!slots->getChildAt(static_cast<unsigned>(i), child, nullptr))
            break;
        auto button = std::make_shared<cSlotKindButton>(i, child);
        button->addActionListener("press", &cListSlot::onKindPressed, reinterpret_cast<intptr_t>(this));
        m_kindButtons.push_back(button);
    }
    wstringToColor(m_glowColor, slots->getAttribute("glow_color"));
    m_glow->setColor(m_glowColor.r, m_glowColor.g, m_glowColor.b);
    // The current button was reset above; showing the same tower again picks one from the new set.
    if (m_tower)
        setTower(m_tower);
}

void cListSlot::loadKindButtonsFrom(Engine::iXML* element)
{
    Engine::iXML* slots = nullptr;
    if (element && element->getChild("slots", slots))
        loadKindButtons(slots);
}

void cListSlot::setGlowEnabled(bool enabled)
{
    m_glow->setEnabled(enabled);
}

cHeroDeckTowerSlot::cHeroDeckTowerSlot(cTowersListControl* owner, int id, Engine::iXML* element, const Engine::cVector2& rankIconOffset,
                                       const Engine::cVector2& rankOffset)
    : cListSlot(owner, id, rankIconOffset, rankOffset)
{
    loadKindButtonsFrom(element);
}

cHeroCollectionTowerSlot::cHeroCollectionTowerSlot(cTowersListControl* owner, int id, Engine::iXML* element, const Engine::cVector2& rankIconOffset,
                                                   const Engine::cVector2& rankOffset)
    : cListSlot(owner, id, rankIconOffset, rankOffset)
{
    loadKindButtonsFrom(element);
    Engine::iXML* back = nullptr;
    if (element && element->getChild("back", back))
        m_back = std::make_unique<gfxSprite>(back, nullptr);
}

cHeroCollectionTowerSlot::~cHeroCollectionTowerSlot() = default;

void cHeroCollectionTowerSlot::draw()
{
    // Drawn before the list slot begins its glow, so the back picture lies underneath and outside
    // the highlight.
    if (m_back)
    {
        const Engine::cVector2 p = m_back->getPosition() + m_position + m_offset;
        m_back->renderAt(p.x, p.y);
    }
    cListSlot::draw();
}

cCommanderSlot::cCommanderSlot(cTowersListControl* owner, int id, Engine::iXML* element)
    : cListSlot(owner, id, Engine::cVector2(), Engine::cVector2())
{
    loadKindButtonsFrom(element);
    // The commander shows as the avatar that follows the pointer when it is dragged.
    Engine::iXML* floated = nullptr;
    Engine::iXML* avatar = nullptr;
    if (element && element->getChild("floated_slot", floated) && floated && floated->getChild("avatar", avatar) && avatar)
    {
        m_avatar = std::make_unique<cCommanderAvatar>();
        m_avatar->load(avatar);
        // The default avatar's place in the layout is its place inside the slot.
        if (gfxSprite* box = m_avatar->getDefaultAvatar())
            m_avatarOffset = box->getPosition();
    }
}

cCommanderSlot::~cCommanderSlot() = default;

// Kind 0 stands for no commander.
bool cCommanderSlot::hasCommander() const
{
    return m_shownTower->m_commander.m_kind != 0;
}

// Does not call the list slot's drawing, which would also draw the base's tower; the avatar takes
// that place.
void cCommanderSlot::draw()
{
    m_glow->beginRender();
    if (m_currentButton)
    {
        placeButton();
        m_currentButton->draw();
    }
    if (m_avatar && hasCommander())
    {
        m_avatar->setPosition(m_position + m_offset + m_avatarOffset);
        m_avatar->draw();
    }
    m_glow->endRender();
}

// The argument is ignored on purpose: what counts is the commander put into the slot's own tower
// by setCommander.
void cCommanderSlot::setTower(const cHeroTowerProperties*)
{
    cTowerHeroSlotBase::setTower(m_shownTower.get());
    // A commander takes the press (and so the drag) on the first kind's frame; an empty place
    // has none.
    m_currentButton = hasCommander() && !m_kindButtons.empty() ? m_kindButtons.front().get() : nullptr;
    placeButton();
}

// Does not touch the current button: setTower has to follow for the frame to appear or vanish with
// the commander.
void cCommanderSlot::setCommander(const cCommander& commander)
{
    m_shownTower->m_commander = commander;
    if (m_avatar)
    {
        // Without the social service there is no picture: the avatar shows its frame and level.
        m_avatar->setPicture(commander.m_owner.getAvatarSprite());
        m_avatar->setLevel(commander.m_level);
    }
}
