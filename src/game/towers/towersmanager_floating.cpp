// Building towers: the tower that floats after the pointer once it is dragged out of the towers
// bar (or picked up from the map while heroes are placed), its placement with the payment in
// battle money or stars, and the hero slot records a placed hero tower takes.
#include "game/towers/towersmanager.h"
#include "game/heldbalance.h"

#include "game/aircraft/interceptorsmanager.h"

#include "common/analytics.h"
#include "common/commandersstore.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/profilekeys.h"
#include "common/towershierarchy.h"
#include "debug.h"
#include "game/currencyconversion.h"
#include "game/game.h"
#include "game/panzoom.h"
#include "game/towers/floatedtower.h"
#include "game/towers/heroslotsaccess.h"
#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"
#include "game/world.h"

#include <algorithm>

namespace
{
    bool isHeroPlacement(const cGameState* state)
    {
        return state && state->isHeroCollection();
    }

    void playSound(const char* name)
    {
        if (cGameSoundManager* sounds = getGameSoundManager())
            sounds->play(name);
    }
}

cNode* cTowersManager::findHeroNode(const cHeroTowerProperties& properties) const
{
    cTowersHierarchy* hierarchy = getTowersHierarchy(properties.m_shopNumber);
    cNode* node = hierarchy ? hierarchy->getRootNode(properties.m_kind) : nullptr;
    for (int depth = 0; depth < properties.m_steps && node; ++depth)
        node = node->getChild(properties.getSubLevel(depth) > 0 ? 1 : 0);
    return node;
}

cTowerBase* cTowersManager::createHeroTower(const cHeroTowerProperties& properties, const Engine::cVector2* position)
{
    cNode* node = findHeroNode(properties);
    cTowerBase* tower =
        node ? createTower(properties.m_kind, node, static_cast<int>(properties.m_shopNumber), position, false) : nullptr;
    if (!tower)
        return nullptr;
    tower->setHeroProperties(properties);
    // The level is set after the record, whose commander adds to the level's health and speed.
    tower->setLevel(properties.m_rank);
    return tower;
}

void cTowersManager::createFloatingTower(int kind, int tag, int worldNumber)
{
    cGameState* state = getGameState();
    cTowersHierarchy* hierarchy = worldNumber >= 0 ? getTowersHierarchy(static_cast<unsigned>(worldNumber)) : nullptr;
    cNode* root = hierarchy ? hierarchy->getRootNode(kind) : nullptr;
    if (!root)
    {
        Engine::debugLog("(WW) towers: no tower of kind %d in world %d to build", kind, worldNumber);
        return;
    }
    // One tower floats at a time.
    releaseFloatingTower();
    const bool heroPlacement = isHeroPlacement(state);
    const int slot = state ? state->getSelectedSlot() : 0;
    if (heroPlacement && slot == 0)
        return;
    cTowerBase* tower = nullptr;
    if (slot != 0 && (heroPlacement || tag == kFloatingHero || tag == kFloatingFree))
    {
        // The hero of the selected slot floats as it will stand: its record, at its node and
        // level, built whole. The slot keeps it until it is placed.
        cHeroTowerProperties properties = state->getSlotHeroTower(-slot);
        properties.m_shopNumber = static_cast<unsigned>(worldNumber);
        if (properties.m_kind == kind)
            tower = createHeroTower(properties, nullptr);
        else if (!heroPlacement)
            tower = createTower(kind, root, worldNumber, nullptr, false);
    }
    else
        tower = createTower(kind, root, worldNumber, nullptr, false);
    if (!tower)
        return;
    m_floatedTower->setTower(tower, tag);
    if (m_world)
        m_world->setPlacementLevel(static_cast<int>(tower->getPlatformSize()));
    Engine::debugLog("floating tower: kind %d follows the pointer", kind);
}

void cTowersManager::clearDragMarks()
{
    m_floatedTower->setVisible(true);
    if (m_destroying)
        return;
    if (m_heroSlots)
        m_heroSlots->clearDropPreview();
    if (m_world)
        m_world->setPlacementLevel(0);
}

void cTowersManager::releaseFloatingTower()
{
    if (!m_floatedTower)
        return;
    const int source = m_floatedTower->getSource();
    if (cTowerBase* tower = m_floatedTower->takeTower(true, true))
    {
        // A tower picked up from the field stands again on its place, also when the heroes'
        // placement ended under the drag. One dragged out of a hero slot is a copy of what the
        // slot still holds (the slot empties only when the tower is placed): it goes, and the
        // hero stays in its slot unchanged.
        if (!m_destroying && source == kFloatingPickedUp)
            addTower(tower);
        else
            deleteTower(tower);
        clearDragMarks();
    }
    else if (!m_destroying && m_world)
        m_world->setPlacementLevel(0);
}

void cTowersManager::takeSelectedHeroSlot(cTowerBase* tower)
{
    cGameState* state = getGameState();
    const int slot = state ? state->getSelectedSlot() : 0;
    if (!state || slot == 0 || !tower)
        return;
    state->setSelectedSlot(0);
    // The tower was built from the slot's record when its drag began, and holds it.
    cHeroTowerProperties empty;
    empty.m_kind = -1;
    state->setSlotHeroTower(-slot, empty);
}

void cTowersManager::placeFloatingTower(bool down, const Engine::cVector2& point, float dt)
{
    cGameState* state = getGameState();
    cTowerBase* floating = m_floatedTower ? m_floatedTower->getTower() : nullptr;
    if (!state || !floating)
        return;
    const bool heroPlacement = isHeroPlacement(state);
    const int tag = m_floatedTower->getSource();
    if (down)
    {
        m_floatedTower->moveTo(dt, point);
        if (heroPlacement && tag != kFloatingFree && m_heroSlots)
        {
            Engine::cVector2 screen = point;
            if (m_panZoom)
                m_panZoom->worldToScreen(screen);
            m_floatedTower->setVisible(!m_heroSlots->dropTower(floating, screen));
        }
        return;
    }
    clearDragMarks();
    const int coins = state->getGameMoney();
    cTowerBase* tower = m_floatedTower->takeTower(true, false);
    Engine::cVector2 at = tower->getPosition();

    if (tag == kFloatingPickedUp)
    {
        Engine::cVector2 screen = at;
        if (m_panZoom)
            m_panZoom->worldToScreen(screen);
        if (m_heroSlots && m_heroSlots->exchangeHeroTower(tower, screen))
            return;
        // Not taken by a slot: back where it stood.
        tower->setPosition(m_floatedTower->getHome());
        addTower(tower);
        return;
    }
    if (tag < kFloatingBought || tag > kFloatingFree)
    {
        Engine::debugLog("(WW) towers: a floating tower with tag %d cannot be placed", tag);
        deleteTower(tower);
        return;
    }

    const bool valid = m_world && m_world->getCellValue(at) >= tower->getPlatformSize() && isPlaceFree(at, nullptr);
    if (!valid)
    {
        // Not built and not paid; the player sees and hears it go back to the bar before it
        // is deleted.
        deselectIfShown(tower);
        Engine::debugLog("towers: no place for a tower of kind %d at (%.0f, %.0f): it goes back", tower->getKind(), at.x, at.y);
        deleteTower(m_floatedTower->sendBack(tower));
        playSound("tower_returned");
        return;
    }
    int price = 0;
    if (tag == kFloatingBought && tower->getNode())
        price = tower->getNode()->m_price[0];
    else if (tag == kFloatingHero)
    {
        cTowersHierarchy* hierarchy = getTowersHierarchy(tower->getHeroProperties().m_shopNumber);
        price = hierarchy ? hierarchy->getHeroTowerPrice(tower->getKind()) : 0;
    }
    if (coins < price)
    {
        // It stands at once; a refused star payment takes it away on the next update.
        const int stars = std::max(1, convertCurrency(kCurrencyMoney, kCurrencyStars, price));
        m_pendingPurchase = tower;
        m_pendingPrice = price;
        showNotEnoughCurrencyDialog(kCurrencyMoney, stars, [this] { buildTowerForStars(); },
                                    [this] { cancelBuildForStars(); });
    }
    else
    {
        payCoins(*state, price, makeIndexedName(tower->getKind(), "buy_tower"));
        playSound("build_tower");
    }

    if (m_world)
        m_world->snapToTowerPlace(at);
    tower->setPosition(at);
    tower->update(0.0f, false);
    Engine::cVector2 onScreen = at;
    if (m_panZoom)
        m_panZoom->worldToScreen(onScreen);
    Engine::debugLog("towers: a tower of kind %d stands at (%.0f, %.0f), on the screen at (%.0f, %.0f)", tower->getKind(), static_cast<double>(at.x),
                     static_cast<double>(at.y), static_cast<double>(onScreen.x), static_cast<double>(onScreen.y));

    // Building on a wreck clears it away, and its commander goes back to the collection.
    for (auto it = m_destroyedTowers.begin(); it != m_destroyedTowers.end(); ++it)
    {
        cTowerBase* wreck = *it;
        if (wreck->getPosition().x != at.x || wreck->getPosition().y != at.y)
            continue;
        if (wreck->hasCommander())
        {
            cCommandersStore& store = state->getCommandersStore();
            const unsigned end = store.getCommanderCount();
            store.insertCommander(&end, wreck->getHeroProperties().m_commander);
            state->addInt(getProfileKeyName(kKeyCommandersAdditional), 1);
        }
        m_destroyedTowers.erase(it);
        deleteTower(wreck);
        break;
    }

    if ((tag == kFloatingHero || tag == kFloatingFree) && !m_pendingPurchase)
        takeSelectedHeroSlot(tower);
    m_towerInfo->select(nullptr);
    addTower(tower);
    if (tag == kFloatingBought || tag == kFloatingHero)
    {
        // A tower waiting for its star payment counts once that payment goes through.
        if (!m_pendingPurchase)
            ++m_towersBuilt;
        // A control tower gets its first plane (a sold or refused one takes its planes along).
        if (tower->getKind() == kTowerControl)
            if (cInterceptorsManager* interceptors = getInterceptorsManager())
                interceptors->createInterceptor(tower, false);
    }
    if ((tag == kFloatingHero || tag == kFloatingFree) && m_heroSlots)
        m_heroSlots->createSlotViews();
}

void cTowersManager::buildTowerForStars()
{
    cGameState* state = getGameState();
    if (!state || !m_pendingPurchase || m_pendingPrice < 0)
    {
        m_pendingPrice = -1;
        return;
    }
    const int stars = std::max(1, convertCurrency(kCurrencyMoney, kCurrencyStars, m_pendingPrice));
    m_pendingPrice = -1;
    if (state->getStars() < stars)
    {
        m_purchaseCancelled = true;
        return;
    }
    takeSelectedHeroSlot(m_pendingPurchase);
    ++m_towersBuilt;
    state->setStars(heldBalance(int64_t{state->getStars()} - stars));
    // The amount spent, not the balance left.
    trackSpendStars(stars, makeIndexedName(m_pendingPurchase->getKind(), "build_tower"));
    m_purchaseCancelled = false;
    m_pendingPurchase = nullptr;
    if (m_heroSlots)
        m_heroSlots->createSlotViews();
    playSound("build_tower");
}

void cTowersManager::cancelBuildForStars()
{
    m_purchaseCancelled = true;
}
