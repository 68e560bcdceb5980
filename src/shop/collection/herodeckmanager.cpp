// The deck manager: floated pictures, hovering, drops between the lists and the move button.
#include "shop/collection/herodeckmanager.h"

#include "common/herotowerproperties.h"
#include "common/pointer.h"
#include "shop/collection/floated_slot.h"
#include "shop/collection/managementhooks.h"
#include "shop/collection/towerslistcontrol.h"
#include "ui/guilistadv.h"

cHeroDeckManager::cHeroDeckManager() = default;

cHeroDeckManager::~cHeroDeckManager() = default;

// The three creators differ only in the list they ask; processList takes one as a member pointer
// and owns the slot it returns. Without that list there is no picture.
cFloatedSlot* cHeroDeckManager::createDeckFloated()
{
    return m_deck ? m_deck->createFloatedSlot(m_friends) : nullptr;
}

cFloatedSlot* cHeroDeckManager::createCollectionFloated()
{
    return m_collection ? m_collection->createFloatedSlot(m_friends) : nullptr;
}

cFloatedSlot* cHeroDeckManager::createFriendsFloated()
{
    return m_friends ? m_friends->createFloatedSlot(m_friends) : nullptr;
}

// Lists are processed before the pictures move. A new picture therefore reaches the pointer in the
// same update, while a drop uses the position set by the previous update.
void cHeroDeckManager::update(float dt)
{
    processList(m_deck, m_deckFloated, &cHeroDeckManager::createDeckFloated);
    processList(m_collection, m_collectionFloated, &cHeroDeckManager::createCollectionFloated);
    processList(m_friends, m_friendsFloated, &cHeroDeckManager::createFriendsFloated);
    Engine::cVector2 pointer;
    isPointerDown(0, &pointer);
    for (const std::shared_ptr<cFloatedSlot>& floated : {m_deckFloated, m_collectionFloated, m_friendsFloated})
    {
        if (!floated)
            continue;
        floated->setPosition(pointer);
        floated->update(dt);
    }
}

void cHeroDeckManager::draw()
{
    for (const std::shared_ptr<cFloatedSlot>& floated : {m_deckFloated, m_collectionFloated, m_friendsFloated})
        if (floated)
            floated->draw();
}

// Runs one list's drag as a small state machine, with the floated pointer as its memory. The first
// update in the dragging state creates the picture, later ones only hover, and the first update in
// another state than dragging or 3 makes the drop.
void cHeroDeckManager::processList(cTowersListControl* list, std::shared_ptr<cFloatedSlot>& floated, tCreator create)
{
    if (!list)
        return;
    const int state = list->getListState();
    if (state == guiExtendedList::kDraggingItem)
    {
        if (!floated)
            floated.reset((this->*create)());
        else
            hoverOthers(list, floated->getPosition(), floated->getTower());
        return;
    }
    // In state 3 the picture is kept and no drop is offered yet.
    if (state == 3 || !floated)
        return;
    // The pointer was let go (or the list scrolls): the drop, then the picture goes.
    const std::shared_ptr<cFloatedSlot> dropped = std::move(floated);
    floated.reset();
    const cHeroTowerProperties* tower = dropped->getTower();
    if (!tower)
        return;
    // A copy, so the offered record stays the same even if the drop changes the one the picture
    // points at.
    const cHeroTowerProperties carried = *tower;
    cHeroTowerProperties displaced;
    if (offerDrop(list, dropped->getPosition(), carried, displaced))
    {
        // The source gives up its item only here, after a target accepted. If no list takes the
        // drop, nothing is removed or exchanged.
        list->removeDragged(true, displaced);
        reloadBattleHeroSlots();
    }
}

cTowersListControl* cHeroDeckManager::offerDrop(cTowersListControl* source, const Engine::cVector2& point, const cHeroTowerProperties& tower,
                                                cHeroTowerProperties& displaced)
{
    for (cTowersListControl* list : {m_deck, m_collection, m_friends})
    {
        if (!list || list == source)
            continue;
        // Cleared before the next list is asked, so nothing a refusing list wrote reaches the
        // source.
        displaced = cHeroTowerProperties();
        if (list->dropAt(point, tower, displaced))
            return list;
    }
    return nullptr;
}

void cHeroDeckManager::hoverOthers(cTowersListControl* source, const Engine::cVector2& point, const cHeroTowerProperties* carried)
{
    // A record with m_kind of -1 carries no hero, only a commander; the lists are told, as they
    // may mark different places for it.
    const bool commanderOnly = carried && carried->m_kind == -1;
    for (cTowersListControl* list : {m_deck, m_collection, m_friends})
        if (list && list != source)
            list->hoverAt(point, commanderOnly);
}

// Takes ownership of floated, so it must not be a picture this object already holds, or it would
// be deleted twice. The move goes through the target's dropAt at the centre of its free place, so
// it follows the same rules of acceptance and exchange as a pointer drop.
void cHeroDeckManager::moveSelected(cTowersListControl* source, cTowersListControl* target, cFloatedSlot* floated)
{
    // The floated slot is the caller's to give: it ends here in every case.
    std::unique_ptr<cFloatedSlot> owned(floated);
    if (!source || !target || !owned || !owned->getTower())
        return;
    const cHeroTowerProperties tower = *owned->getTower();
    const Engine::cVector2 point = target->getItemCentre(target->getFreeIndex());
    // The flag covers this one dropAt and is taken back below whether or not the target accepted,
    // so later pointer drops are judged as usual.
    target->setForceDrop(true);
    cHeroTowerProperties displaced;
    if (target->dropAt(point, tower, displaced))
    {
        source->removeDragged(true, displaced);
        reloadBattleHeroSlots();
    }
    target->setForceDrop(false);
    m_deckFloated.reset();
    m_collectionFloated.reset();
}
