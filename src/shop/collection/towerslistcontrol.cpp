// The towers list control: loading its list and settings, drop and hover indexes, the floated
// slot of a pull, and the slot listener that opens the management or the invite view.
#include "shop/collection/towerslistcontrol.h"

#include "common/anchors.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "controls/towerheroslotbase.h"
#include "boundedconvert.h"
#include "convert.h"
#include "engine/reportsystem.h"
#include "gfx/gfxsprite.h"
#include "gui/guibutton.h"
#include "shop/collection/collectionviews.h"
#include "shop/collection/floated_slot.h"
#include "shop/collection/inviteview.h"
#include "ui/templatedialog.h"
#include "xml/xml.h"

#include <limits>

cSelectionModifiedListControl::cSelectionModifiedListControl(int id, Engine::iXML* node, cTowersListControl* owner)
    : guiExtendedList(id, node)
    , m_owner(owner)
{
}

cSelectionModifiedListControl::~cSelectionModifiedListControl() = default;

int cSelectionModifiedListControl::update(float dt)
{
    const int id = guiExtendedList::update(dt);
    // A false flag is a one-time request. It is set back to true before the selection is dropped,
    // and this runs after the base update, so a selection made during that update is dropped too.
    if (m_owner && !m_owner->isSelectionKept())
    {
        m_owner->setSelectionKept(true);
        setSelection(-1);
    }
    return id;
}

cTowersListControl::cTowersListControl() = default;

cTowersListControl::~cTowersListControl() = default;

void cTowersListControl::draw()
{
    if (m_list)
        m_list->draw();
}

void cTowersListControl::update(float dt)
{
    if (m_list)
        m_list->update(dt);
}

void cTowersListControl::load(Engine::iXML* node)
{
    if (!node)
        return;
    Engine::iXML* child = nullptr;
    if (node->getChild("slots_settings", child))
    {
        // A list makes a slot for each: no deck has more than kMostDeckSlots.
        wstringToUIntWithin(m_slotsTotal, child->getAttribute("slots_total"), 0, kMostDeckSlots);
        // The conversion writes an unsigned while m_count is signed, so a local carries the value
        // across. Afterwards m_count and m_slotsInUse are equal until recount adds the additional
        // slots.
        unsigned inUse = static_cast<unsigned>(m_count);
        wstringToUIntWithin(inUse, child->getAttribute("slots_in_use"), 0, kMostDeckSlots);
        m_count = static_cast<int>(inUse);
        m_slotsInUse = inUse;
    }
    if (node->getChild("list", child))
    {
        // Destroys the old list before the new one is built; assignment alone would have both
        // alive for a moment, with the same id.
        m_list.reset();
        m_list = std::make_unique<cSelectionModifiedListControl>(1, child, this);
        // A kind compared only for equality (-1 for none).
        wstringToIntWithin(m_relativeParentAnchor, child->getAttribute("relative_parent_anchor"), std::numeric_limits<int>::min(),
                           std::numeric_limits<int>::max());
        // Keeps the position from the layout as the fixed starting point for placeInParent.
        m_listPosition = m_list->getPosition();
    }
    if (node->getChild("floated_slot", child))
    {
        Engine::iXML* background = nullptr;
        // The control owns this sprite and lends it to the floated slots. An element without a
        // background clears the earlier one.
        m_floatedSlotBackground.reset(child->getChild("background", background) ? new gfxSprite(background, nullptr) : nullptr);
    }
}

void cTowersListControl::placeInParent(const Engine::cVector2& parentPosition, const int parentSize[2])
{
    if (!m_list || m_relativeParentAnchor == -1)
        return;
    // Starts from the layout position, not from the list's current one, so repeated calls do not
    // add up their offsets.
    float x = m_listPosition.x, y = m_listPosition.y;
    anchorToRect(m_relativeParentAnchor, parentPosition, parentSize, x, y);
    m_list->setPosition(Engine::cVector2(x, y));
}

int cTowersListControl::pointIndex(const Engine::cVector2& point)
{
    // Needs a list: dropAt and hoverAt check for one before they call.
    int index = m_list->findNearestItem(point, m_slotSize);
    if (index == -1)
        return static_cast<int>(m_list->getItemCount());
    guiObject* item = m_list->getItem(index);
    if (!item)
        return -2;
    // Past the middle means the next place. With offset plus position at x = 100 and a slot 80
    // wide, the middle is 140: over item 2, x = 150 gives 3 and x = 130 gives 2. The item at
    // m_count keeps its own index, so a drop there does not move beyond it.
    if (index != m_count && point.x > item->getOffset().x + item->getPosition().x + m_slotSize.x * 0.5f)
        ++index;
    return index;
}

bool cTowersListControl::dropAt(const Engine::cVector2& point, const cHeroTowerProperties& tower, cHeroTowerProperties& displaced)
{
    if (!m_list)
        return false;
    if (!m_list->isInside(point) && !m_forceDrop)
        return false;
    // Forcing lasts for one drop: the flag is used up here even if insertAt then refuses the
    // tower.
    m_forceDrop = false;
    // Looked up here only to tell whether there is a nearest item. Without one, insertAt receives
    // -1, not the item count that pointIndex would return.
    int index = m_list->findNearestItem(point, m_slotSize);
    if (index != -1)
    {
        index = pointIndex(point);
        if (index == -2)
            return false;
    }
    if (!insertAt(index, tower, displaced))
        return false;
    // Only marks the list as stale; the rebuild is left to whoever reads needsRebuild().
    m_needsRebuild = true;
    return true;
}

void cTowersListControl::removeDragged(bool, const cHeroTowerProperties&)
{
    // The rebuild comes first so that the selection is cleared on the refilled list.
    rebuild();
    setSelection(-1);
}

void cTowersListControl::hoverAt(const Engine::cVector2& point)
{
    if (!m_list)
        return;
    int index = -1;
    if (m_list->isInside(point))
        index = pointIndex(point);
    // A missing nearest item is no place to drop: no selection.
    m_list->setSelection(index < -1 ? -1 : index);
}

cFloatedSlot* cTowersListControl::createFloatedSlot(cTowersListControl* friendsList)
{
    if (!m_list)
        return nullptr;
    const int selected = m_list->getSelection();
    // The count, not the number of items, is the limit: with m_count 5, items 0 to 4 can be pulled
    // out, and a selected item 5 gives null.
    if (selected < 0 || selected >= m_count)
        return nullptr;
    auto* slot = dynamic_cast<cTowerHeroSlotBase*>(m_list->getItem(selected));
    const cHeroTowerProperties* tower = slot ? slot->getTower() : nullptr;
    if (!tower)
        return nullptr;
    // The layout depends on the tower: its m_shopNumber picks the world element under m_node, and
    // a world without "floated_slot" makes no picture.
    Engine::iXML* world = findWorldNode(m_node, tower->m_shopNumber);
    Engine::iXML* settings = nullptr;
    if (!world || !world->getChild("floated_slot", settings))
        return nullptr;
    auto* floated = new cCollectionPageFloatedSlot(settings, friendsList);
    floated->setTower(tower);
    floated->setBackground(m_floatedSlotBackground.get());
    return floated;
}

void cTowersListControl::openManagementView(cCommanderManagementView*, const cHeroTowerProperties*, int)
{
}

void cTowersListControl::onCommanderAdded()
{
    rebuild();
}

int cTowersListControl::recount()
{
    // Built from m_slotsInUse, not from the old m_count, so calling it again does not add the
    // extra slots twice: 6 in use and 2 additional give 8 each time. Changes made by setCount or
    // decrementCount are overwritten.
    m_count = additionalCount() + static_cast<int>(m_slotsInUse);
    return m_count;
}

bool cTowersListControl::insertAt(int& index, const cHeroTowerProperties&, cHeroTowerProperties& displaced)
{
    // Emptied so that the caller finds no stale tower in it. Returning false also keeps dropAt
    // from asking for a rebuild.
    displaced = cHeroTowerProperties();
    setSelection(index);
    return false;
}

Engine::cVector2 cTowersListControl::getItemCentre(int index)
{
    if (!m_list)
        return Engine::cVector2();
    const Engine::cVector2 half(m_slotSize.x * 0.5f, m_slotSize.y * 0.5f);
    if (index == -1)
        return m_list->getPosition() + half;
    guiObject* item = m_list->getItem(index);
    if (!item)
        return Engine::cVector2();
    // The item's position is relative to the list, so the list's own is added. A list at (100, 40)
    // with 80 by 60 slots and an item at (160, 0) gives (300, 70); index -1 gives (140, 70).
    return item->getPosition() + half + m_list->getPosition();
}

int cTowersListControl::getListState() const
{
    return m_list ? m_list->getState() : 3;
}

int cTowersListControl::getSelection() const
{
    return m_list ? m_list->getSelection() : -1;
}

void cTowersListControl::setSelection(int index)
{
    if (!m_list)
        return;
    m_list->setSelection(index);
    m_list->scrollToSelected();
}

void cTowersListControl::onSlotReleased(guiButton* button)
{
    // getData finds the control by the same event name and function the listener was registered
    // with, so both must match the registration.
    auto* control = reinterpret_cast<cTowersListControl*>(button->getData("release", &cTowersListControl::onSlotReleased));
    if (!control || !control->m_list)
        return;
    // The slot comes from the list's selection, not from the button, which only leads to the
    // control. Item ids are the index plus 1; openSlotManagement subtracts it again.
    auto* slot = dynamic_cast<cTowerHeroSlotBase*>(control->m_list->findItem(control->m_list->getSelection() + 1));
    if (!slot)
        return;
    const cHeroTowerProperties* tower = slot->getTower();
    if (tower && tower->m_commander.m_kind != 0)
        control->openSlotManagement(slot);
    else
        control->openInviteView();
}

void cTowersListControl::openSlotManagement(cTowerHeroSlotBase* slot)
{
    openManagementView(findSlotManagementView(), slot->getTower(), slot->getId() - 1);
}

void cTowersListControl::openInviteView()
{
    // One view at a time: the new one replaces the old.
    m_inviteView.reset();
    m_inviteView = std::make_unique<cInviteView>(this);
    m_inviteView->show();
    // Reporting is optional: without a report system the view is already shown and only the event
    // is skipped.
    if (Engine::iReportSystem* reports = Engine::getReportSystem())
        reports->logEventWithParams("tap_invite", static_cast<const char*>(nullptr));
}
