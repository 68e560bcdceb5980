// cCommandersCollection: the friends' commanders list of the collections screens: one slot per
// free commander of the commanders store, then the invite slot. A commander dragged onto a hero
// rides it (the hero's own commander takes its place here); a hero dropped here hands its
// commander over. The list follows the store's added and removed signals.
#pragma once

#include "shop/collection/towerslistcontrol.h"

#include <cstdint>

class cCommandersCollection : public cTowersListControl
{
public:
    // Connected to the store's signals when a game state exists.
    cCommandersCollection();
    // Disconnected from the store's signals.
    ~cCommandersCollection() override;

    // Rebuilds when marked, then updates the list.
    void update(float dt) override;
    // The commander picture of the selected slot's commander; null without one.
    cFloatedSlot* createFloatedSlot(cTowersListControl* friendsList) override;
    // Takes a dragged hero's commander (the hero goes back without it); a hero without a
    // commander is refused.
    bool dropAt(const Engine::cVector2& point, const cHeroTowerProperties& tower, cHeroTowerProperties& displaced) override;
    // When applied: the dragged commander leaves the store, the displaced one (if any) takes its
    // place, else the list shrinks; then the achievement and the sound. Then rebuilds.
    void removeDragged(bool apply, const cHeroTowerProperties& displaced) override;
    // Shows the tower in the view as a commander; nothing without a view.
    void openManagementView(cCommanderManagementView* view, const cHeroTowerProperties* tower, int index) override;
    void onCommanderAdded() override;
    // The current world's element of the "facebook_friends" node: the list, the counts and the
    // icon settings; then rebuilds.
    void load(Engine::iXML* node) override;
    // One slot per commander place (empty past the store's end), then the invite slot.
    void rebuild() override;
    // A hero's commander goes into the store at the index.
    bool insertAt(int& index, const cHeroTowerProperties& tower, cHeroTowerProperties& displaced) override;
    // "commanders_additional".
    int additionalCount() override;

    // The commander picture of a tower by its world's "floated_slot"; null without one.
    cFloatedSlot* makeFloatedSlot(const cHeroTowerProperties& tower);

private:
    // The store's signals: the count follows the store, reported when it changed; the slots are
    // made again at the next update, once for however many signals came (a list of the social
    // network may bring thousands of friends, each a commander, in one frame).
    void onStoreCommanderAdded(std::uint32_t);
    void onStoreCommanderRemoved(std::uint32_t);
    // "commanders_total" with the count and the bots in use.
    void reportTotal();
    // "release" of a commander slot (data: the list): its commander in the management view.
    static void onCommanderSlotReleased(guiButton* button);
    // "release" of the invite slot (data: the list): the invite view.
    static void onInviteSlotReleased(guiButton* button);

    bool m_connected = false;
};
