// cHeroDeck: the hero deck of the collections screens, the row of deck slots the player takes
// into battle. It shows one slot per usable deck slot of the game state (list index i is deck
// slot i + 1), then a buy button per slot still for sale; a hero dropped on a slot swaps with
// the slot's hero, a commander dropped on a hero replaces the hero's commander.
#pragma once

#include "shop/collection/towerslistcontrol.h"

#include <cstdint>

class cHeroDeck : public cTowersListControl
{
public:
    cHeroDeck();
    ~cHeroDeck() override;

    // Rebuilds when marked, updates the list, then drops a selection of an empty slot.
    void update(float dt) override;
    // A drop on a usable slot near the point (buy buttons take none); rebuilds when taken.
    bool dropAt(const Engine::cVector2& point, const cHeroTowerProperties& tower, cHeroTowerProperties& displaced) override;
    // When applied, the selected slot gets the displaced tower; then rebuilds.
    void removeDragged(bool apply, const cHeroTowerProperties& displaced) override;
    // Selects the slot a drop at the point would take (-1 when none is near); the list does not
    // scroll.
    void hoverAt(const Engine::cVector2& point, bool commanderOnly = false) override;
    // The first usable slot without a hero; -1 when none.
    int getFreeIndex() override;
    // Shows the tower in the view as a deck hero; nothing without a view.
    void openManagementView(cCommanderManagementView* view, const cHeroTowerProperties* tower, int index) override;
    // The selected hero takes the newest commander of the store; saves.
    void onCommanderAdded() override;
    // The current world's element of the "hero_deck" node: the list, the bought-slot flags
    // (written as none bought when the profile has none), the icon settings; then rebuilds.
    void load(Engine::iXML* node) override;
    // The usable slots with their heroes, then the buy buttons of the slots for sale.
    void rebuild() override;
    // A hero swaps with the slot's; a commander alone replaces the hero's commander (refused on
    // an empty slot). The slot is game-state slot index + 1.
    bool insertAt(int& index, const cHeroTowerProperties& tower, cHeroTowerProperties& displaced) override;
    // The bought slots: the flags equal to 1 in "hero_towers_additional".
    int additionalCount() override;

    // The position in the flags of the not-bought flag of that ordinal; the number of not-bought
    // flags when there are fewer; 0 without a game state.
    static int findNotBoughtFlag(int ordinal);

private:
    // The game state's hero-towers-changed signal: a removed friend's commander left a hero.
    void onHeroTowersChanged(std::uint32_t);
    // "release" of a buy button (data: the deck): buys the slot.
    static void onAdditionalSlotReleased(guiButton* button);
};
