// cCollectionsEditView: the dialog in which the player rearranges the deck before a mission
// without going to the shop: the same three lists as the shop's collections page (collection,
// deck, friends' commanders) with their drag and drop, and a currencies bar; no "move" button
// and no lock. "accept" and "close" only hide it: the deck's changes are already in the game
// state. It is also where the deck's buy-slot buttons ask for stars or coins while it is shown.
// One view at a time; the mission goals view creates, owns and deletes it.
#pragma once

#include "shop/collection/collectionsscreen.h"
#include "singleton.h"
#include "ui/templatedialog.h"
#include "vector2.h"

#include <memory>

class cCurrenciesInfoBar;
class guiButton;

class cCollectionsEditView : public cTemplateDialog, public Engine::cSingleton<cCollectionsEditView>
{
public:
    // Empty but for the deck manager; hidden until shown. A second view throws "Object already
    // exist." (create refuses it instead).
    cCollectionsEditView();
    ~cCollectionsEditView() override;

    // A new view read from "game/collections_edit_view.xml" (hidden), or null with a trace when
    // one exists already or the layout is missing.
    static cTemplateDialog* create();

    // The dialog, then the collection, the deck, the friends list, the currencies bar and the
    // dragged pictures.
    void draw() override;
    // The dialog; while shown (not on its way out) and with the three lists: the lists (one
    // selection at a time), the currencies bar, hint 12 and the drags. What the dialog's update
    // returned.
    int update(float dt) override;
    // The dialog placed on the screen by itself, "detachment_tip_offset", the three lists from
    // "collections" with their management view, and the "currencies_info_bar".
    void load(Engine::iXML* node) override;
    // The dialog, then the lists placed in the screen again.
    void relayout() override;
    // "accept" and "close" hide the view.
    void onLoaded() override;

    // The currencies bar glows its coins (its stars) for 0.7 s before the bank opens on its buy
    // (conversion) page; nothing without a bar.
    void requestCoins();
    void requestStars();
    cCommanderManagementView* getSlotManagementView() const { return m_lists.getManagementView(); }

    cHeroCollection* getCollectionList() const { return m_lists.getCollection(); }
    cHeroDeck* getDeckList() const { return m_lists.getDeck(); }
    cCommandersCollection* getFriendsList() const { return m_lists.getFriends(); }
    cHeroDeckManager* getDeckManager() const { return &m_lists.getDeckManager(); }
    cCurrenciesInfoBar* getCurrenciesBar() const { return m_currenciesBar.get(); }

    // "release" of "accept" and "close" (data: the view): hides it; a hint 12 not yet past its
    // tool-tip starts again, and the shop's collections hint ends.
    static void onAcceptOrClose(guiButton* button);

private:
    cCollectionsLists m_lists;
    std::unique_ptr<cCurrenciesInfoBar> m_currenciesBar;
};

// The open collections edit view, or null.
cCollectionsEditView* getCollectionsEditView();
