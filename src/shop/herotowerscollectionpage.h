// cHeroTowersCollectionPage: the shop's collections column, where the player arranges hero
// towers between the deck and the collection, hands commanders to heroes and takes them back,
// buys deck slots and opens a hero's management view. It shows the collection, the deck and the
// friends' commanders side by side with a "move" button, and runs the collections hints. While a
// mission save exists the page is locked and offers to delete the save.
#pragma once

#include "shop/collection/collectionsscreen.h"
#include "shop/shopcolumnpage.h"
#include "singleton.h"
#include "vector2.h"

#include <memory>

class cCommander;
class cConfirmationRemovingMissionSave;
class cTowersListControl;

class cHeroTowersCollectionPage : public cShopColumnPage, public Engine::cSingleton<cHeroTowersCollectionPage>
{
public:
    // The column page and the deck manager; no lists until loaded. One page at a time.
    cHeroTowersCollectionPage(int id, cTabbedControlBase* owner, const std::string& name);
    ~cHeroTowersCollectionPage() override;

    // The page, then while shown the three lists and the dragged pictures.
    void draw() override;
    // The page; while shown and unlocked the lists (one selection at a time), "move", the hints
    // and the drags.
    int update(float dt) override;
    // Showing refreshes the lists from the game state, or offers to delete the mission save
    // while it locks the page; hiding ends the collections hint of the shop.
    void setVisible(bool visible) override;
    // The column, "detachment_tip_offset", the three lists from "hero_collection", "hero_deck"
    // and "facebook_friends", and the management view.
    void load(Engine::iXML* node) override;
    // The page, then the lists placed in the screen again.
    void relayout() override;
    // The page's listeners, then "move".
    void onLoaded() override;

    // The three lists rebuild at their next update.
    void refreshLists();
    cTowersListControl* getCollectionList() const;
    cTowersListControl* getDeckList() const;
    cTowersListControl* getFriendsList() const;
    cHeroDeckManager* getDeckManager() const { return &m_lists.getDeckManager(); }
    cCommanderManagementView* getManagementView() const { return m_lists.getManagementView(); }
    cConfirmationRemovingMissionSave* getConfirmation() const { return m_confirmation.get(); }

    // The centre of the first hero without a commander (deck first, the collection when the deck
    // holds none); false when there is none.
    bool getTutorialTarget(Engine::cVector2* point);
    // The last commander of the friends list whose slot is in view, its centre written to the
    // point; an empty commander when none.
    cCommander findVisibleFriendCommander(Engine::cVector2* point);

    // Opens the shop on this tab from the selection screen (the goals view's way in).
    static void openInShop();
    // "release" of "move" (data: the page): the selected hero goes to the other list.
    static void onMovePressed(guiButton* button);

private:
    // Hints 12 (no hero and no commander yet) and 17 (a commander with a new skill).
    void updateHints();
    bool isLocked() const;

    cCollectionsLists m_lists;
    std::unique_ptr<cConfirmationRemovingMissionSave> m_confirmation;
};
