// The shop's collections column: loading the three lists and the management view, showing and
// locking, one selection at a time, the move button and the drags.
#include "shop/herotowerscollectionpage.h"

#include "common/commandersstore.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/missionsave.h"
#include "common/profilekeys.h"
#include "common/shellstate.h"
#include "common/tutorialmanager.h"
#include "gfx/gfxrenderer.h"
#include "gui/guibutton.h"
#include "shop/collection/collectionlistsettings.h"
#include "shop/collection/collectionviews.h"
#include "shop/collection/commandermanagementview.h"
#include "shop/collection/commanderscollection.h"
#include "shop/collection/floated_slot.h"
#include "shop/collection/herocollection.h"
#include "shop/collection/herodeck.h"
#include "shop/collection/herodeckmanager.h"
#include "shop/confirmationremovingmissionsave.h"
#include "shop/shopextendedview.h"
#include "ui/guilistadv.h"
#include "xml/xml.h"

namespace
{
    // Runs the collections page around the lists held in m_lists: it registers the refresh
    // callback and the management view, refreshes the lists when shown, and passes updates,
    // drawing and moves on to them. A profile value above 0 locks the page, which stops list
    // updates and moves but not drawing. The value for a mission save also replaces the refresh on
    // showing with a question that can lift the lock. Moves go through the deck manager, which
    // update() also advances and draw() paints last.
    const char* const kMove = "move";
    // The shop's collections hint, ended when the page is hidden.
    constexpr int kShopCollectionsHint = 15;
    // The page's lock while a mission save exists.
    constexpr int kLockedByMissionSave = 4;
}

// The callback captures nothing and looks the page up at each call, so it does nothing when no
// page exists.
cHeroTowersCollectionPage::cHeroTowersCollectionPage(int id, cTabbedControlBase* owner, const std::string& name)
    : cShopColumnPage(id, owner, name)
{
    // A commander that joins a deck hero (in this page or in the collections edit view) changes
    // all three lists of this page.
    setCollectionsPageRefresh([] {
        if (cHeroTowersCollectionPage* page = cHeroTowersCollectionPage::getInstance())
            page->refreshLists();
    });
}

// The callback and the management view are registered outside the page, so both are withdrawn
// while its members still exist.
cHeroTowersCollectionPage::~cHeroTowersCollectionPage()
{
    setCollectionsPageRefresh(nullptr);
    setSlotManagementView(nullptr);
    m_confirmation.reset();
}

void cHeroTowersCollectionPage::load(Engine::iXML* node)
{
    // The base load runs even for a null node; the lists are then left unloaded, which update()
    // checks through isLoaded().
    cShopColumnPage::load(node);
    if (!node)
        return;
    m_lists.load(node, node);
    setSlotManagementView(m_lists.getManagementView());
}

void cHeroTowersCollectionPage::onLoaded()
{
    cShopColumnPage::onLoaded();
    if (hasChild(kMove))
        addActionListener(kMove, "release", &cHeroTowersCollectionPage::onMovePressed, reinterpret_cast<intptr_t>(this));
}

void cHeroTowersCollectionPage::relayout()
{
    cShopColumnPage::relayout();
    m_lists.place();
}

// Locked means any value above 0, not just the mission save's. Without a game state the page
// counts as unlocked, so callers that need the state check it themselves.
bool cHeroTowersCollectionPage::isLocked() const
{
    cGameState* state = getGameState();
    return state && state->getInt(getProfileKeyName(kKeyPageCollectionsLockedState), 0) > 0;
}

void cHeroTowersCollectionPage::setVisible(bool visible)
{
    cShopColumnPage::setVisible(visible);
    if (!visible)
    {
        if (cTutorialManager* tutorials = getTutorialManager())
            tutorials->removeTutorial(kShopCollectionsHint);
        return;
    }
    cGameState* state = getGameState();
    if (!state)
        return;
    // Just the mission save's value leads to the question. Under any other value the lists are
    // refreshed, even if isLocked() still keeps them from being updated.
    if (state->getInt(getProfileKeyName(kKeyPageCollectionsLockedState), 0) != kLockedByMissionSave)
    {
        // Comes before the recounts so that the lists count what the commanders store holds after
        // the restoring.
        state->getCommandersStore().restoreAssignedInBattle();
        for (cTowersListControl* list : {getFriendsList(), getCollectionList(), getDeckList()})
        {
            if (!list)
                continue;
            list->recount();
            list->setNeedsRebuild(true);
        }
        return;
    }
    int worldNumber = 0;
    int mission = 0;
    if (!hasMissionSave() || !readMissionSaveHeader(worldNumber, mission))
        return;
    // The page owns the dialog and keeps it after it hides; the next question replaces it, and the
    // destructor drops the last one.
    m_confirmation = std::make_unique<cConfirmationRemovingMissionSave>(mission);
    m_confirmation->show();
}

void cHeroTowersCollectionPage::refreshLists()
{
    for (cTowersListControl* list : {getDeckList(), getFriendsList(), getCollectionList()})
        if (list)
            list->setNeedsRebuild(true);
}

cTowersListControl* cHeroTowersCollectionPage::getCollectionList() const
{
    return m_lists.getCollection();
}

cTowersListControl* cHeroTowersCollectionPage::getDeckList() const
{
    return m_lists.getDeck();
}

cTowersListControl* cHeroTowersCollectionPage::getFriendsList() const
{
    return m_lists.getFriends();
}

int cHeroTowersCollectionPage::update(float dt)
{
    const int clicked = cShopColumnPage::update(dt);
    // isLoaded() also guards the code below, which uses the deck and collection lists without null
    // checks.
    if (!isActive() || isLocked() || !m_lists.isLoaded())
        return clicked;
    auto* move = dynamic_cast<guiButton*>(getChild(kMove));
    m_lists.updateLists(move, dt);
    cTowersListControl* deck = getDeckList();
    if (move)
    {
        cGameState* state = getGameState();
        // There is room while the deck list's count differs from the number of heroes in slots: a
        // count of 5 with 3 heroes leaves room, 5 with 5 does not. Without a game state there is
        // none.
        const bool deckHasRoom = state && deck->getCount() != state->getSlotHeroTowersCount();
        // A hero selected in the deck can always leave it, so the room matters just for a
        // selection in the collection.
        move->setEnabled(deck->getSelection() != -1 || (getCollectionList()->getSelection() != -1 && deckHasRoom));
    }
    updateHints();
    m_lists.getDeckManager().update(dt);
    return clicked;
}

void cHeroTowersCollectionPage::draw()
{
    cShopColumnPage::draw();
    if (!isActive())
        return;
    m_lists.drawLists();
    // Drawn after the lists so that a dragged picture lies over them.
    m_lists.getDeckManager().draw();
}

void cHeroTowersCollectionPage::onMovePressed(guiButton* button)
{
    auto* page = reinterpret_cast<cHeroTowersCollectionPage*>(button->getData("release", &cHeroTowersCollectionPage::onMovePressed));
    cTowersListControl* deck = page ? page->getDeckList() : nullptr;
    cTowersListControl* collection = page ? page->getCollectionList() : nullptr;
    // A press does not pass the lock check in update(), so the lock is checked here again.
    if (!collection || !deck || page->isLocked())
        return;
    cTowersListControl* source = nullptr;
    cTowersListControl* target = nullptr;
    // The deck's selection is looked at first and wins if both lists have one, in line with the
    // button's state in update().
    if (deck->getSelection() != -1)
    {
        source = deck;
        target = collection;
    }
    else if (collection->getSelection() != -1)
    {
        source = collection;
        target = deck;
    }
    if (!source)
        return;
    cFloatedSlot* floated = source->createFloatedSlot(page->getFriendsList());
    // Without a floated slot there is nothing to carry over, and the selected hero stays where it
    // is.
    if (!floated)
        return;
    page->m_lists.getDeckManager().moveSelected(source, target, floated);
}

// The return mode is set before the switch and the mode links after it. The switch happens even
// when there is no shop view.
void cHeroTowersCollectionPage::openInShop()
{
    // The shop opens on the page the profile names ("collections", written by the caller) and
    // returns to the selection screen.
    if (cShopExtendedView* shop = getShopView())
    {
        shop->setReturnMode(kModeSelection);
        shop->setBetweenMissions(false);
    }
    switchAppMode(kModeShop, false);
    getModeLinks().shopBackgroundMode = kModeSelection;
    getModeLinks().shopAfterMission = false;
}
