// cHeroCollection: the hero towers the player owns outside the deck, one item each in the
// collection's order, with a caption showing how many places the collection has. A hero
// dropped here is always added; a commander dropped on a hero replaces its commander.
#pragma once

#include "shop/collection/towerslistcontrol.h"

#include <cstdint>

#include <string>

class guiText;

class cHeroCollection : public cTowersListControl
{
public:
    cHeroCollection();
    ~cHeroCollection() override;

    // The list, then the caption.
    void draw() override;
    // Rebuilds when marked, then updates the list.
    void update(float dt) override;
    // The list, then the caption by the list's anchor.
    void placeInParent(const Engine::cVector2& parentPosition, const int parentSize[2]) override;
    // When applied: the selected hero leaves; a displaced hero takes its place, else the
    // collection shrinks by one place. Then rebuilds.
    void removeDragged(bool apply, const cHeroTowerProperties& displaced) override;
    // The last item's index (a moved hero goes before it); -1 for an empty list.
    int getFreeIndex() override;
    // Shows the tower in the view as a collection hero; nothing without a view.
    void openManagementView(cCommanderManagementView* view, const cHeroTowerProperties* tower, int index) override;
    // The selected hero takes the newest commander of the store; saves.
    void onCommanderAdded() override;
    // The current world's element of the "hero_collection" node: the list, the counts, the icon
    // settings and the caption; then rebuilds.
    void load(Engine::iXML* node) override;
    // The caption's count, then one item per hero tower of the collection (at most the count).
    void rebuild() override;
    // A hero is inserted at the index (at the end for -1); a commander alone replaces the
    // commander of the hero at the index.
    bool insertAt(int& index, const cHeroTowerProperties& tower, cHeroTowerProperties& displaced) override;
    // "hero_towers_in_collection_additional".
    int additionalCount() override;

    guiText* getCaption() const { return m_caption.get(); }

private:
    // The game state's hero-towers-changed signal: a removed friend's commander left a hero.
    void onHeroTowersChanged(std::uint32_t);

    std::unique_ptr<guiText> m_caption;
    Engine::cVector2 m_captionPosition;
    std::wstring m_captionTemplate;
};
