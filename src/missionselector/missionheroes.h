// cMissionHeroes: the hero deck as the mission goals view shows it: one slot per deck slot the
// player can use, each with the hero tower placed there, then a button for each deck slot still
// to buy. The view passes it no pointer input, so here the list only shows the deck.
#pragma once

#include "shop/collection/towerslistcontrol.h"

class cMissionHeroes : public cTowersListControl
{
public:
    cMissionHeroes();
    ~cMissionHeroes() override;

    // Rebuilds first when the bought slots changed since the last look (a slot bought
    // elsewhere), then draws the list.
    void draw() override;
    // Shows the tower in the management view; nothing without a view.
    void openManagementView(cCommanderManagementView* view, const cHeroTowerProperties* tower, int index) override;
    // Reads the current world's element of the "heroes_deck" node: the list and its settings,
    // the bought slots (written as none bought when the profile has no flags yet) and the
    // tower icon's settings, then places the list on the screen.
    void load(Engine::iXML* node) override;
    // Refills the list: the deck slots with their towers, then the buttons of the slots to buy.
    void rebuild() override;
    // The flags equal to 1 in "hero_towers_additional"; 0 without a game state or flags.
    int additionalCount() override;

    // True once a rebuild met a deck slot holding a hero tower.
    bool hasHero() const { return m_hasHero; }
    int getBaseCount() const { return m_baseCount; }

private:
    // The base count and the bought slots, held within the slots the deck has.
    int heldCount(int additional) const;

    bool m_hasHero = false;
    int m_lastAdditional = 0;
    int m_baseCount = 0;
};
