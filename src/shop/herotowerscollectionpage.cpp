// The shop's collections column: loading the three lists and the management view, showing and
// locking, one selection at a time, the move button and the drags.
#include "shop/herotowerscollectionpage.h"

#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/profilekeys.h"
#include "common/shell/appmodes.h"
#include "common/shell/shellstate.h"
#include "convert.h"
#include "game/missionsave.h"
#include "gfx/gfxrenderer.h"
#include "gui/guibutton.h"
#include "help/tutorialmanager.h"
#include "shop/collection/collectionlistsettings.h"
#include "shop/collection/collectionsscreen.h"
#include "shop/collection/collectionviews.h"
#include "shop/collection/commandermanagementview.h"
#include "shop/collection/commanderscollection.h"
#include "shop/collection/commandersstore.h"
#include "shop/collection/floated_slot.h"
#include "shop/collection/inviteview.h"
#include "shop/collection/herocollection.h"
#include "shop/collection/herodeck.h"
#include "shop/collection/herodeckmanager.h"
#include "shop/confirmationremovingmissionsave.h"
#include "shop/shopextendedview.h"
#include "ui/guilistadv.h"
#include "xml/xml.h"

namespace
{
    const char* const kMove = "move";
    // The shop's collections hint, ended when the page is hidden.
    constexpr int kShopCollectionsHint = 15;
    // The page's lock while a mission save exists.
    constexpr int kLockedByMissionSave = 4;
}

cHeroTowersCollectionPage::cHeroTowersCollectionPage(int id, cTabbedControlBase* owner, const std::string& name)
    : cShopColumnPage(id, owner, name), m_deckManager(std::make_unique<cHeroDeckManager>())
{
}

cHeroTowersCollectionPage::~cHeroTowersCollectionPage()
{
    setSlotManagementView(nullptr);
    m_managementView.reset();
    m_confirmation.reset();
    m_friendsList.reset();
    m_deckList.reset();
    m_collectionList.reset();
    m_deckManager.reset();
}

void cHeroTowersCollectionPage::load(Engine::iXML* node)
{
    cShopColumnPage::load(node);
    if (!node)
        return;
    float offset[2] = {0.0f, 0.0f};
    wstringToFloat2(offset, node->getAttribute("detachment_tip_offset"));
    m_detachmentTipOffset = Engine::cVector2(offset[0], offset[1]);
    m_collectionList = std::make_unique<cHeroCollection>();
    loadCollectionsList(*m_collectionList, node, "hero_collection");
    m_deckList = std::make_unique<cHeroDeck>();
    loadCollectionsList(*m_deckList, node, "hero_deck");
    m_friendsList = std::make_unique<cCommandersCollection>();
    loadCollectionsList(*m_friendsList, node, "facebook_friends");
    m_deckManager->setDeck(m_deckList.get());
    m_deckManager->setCollection(m_collectionList.get());
    m_deckManager->setFriends(m_friendsList.get());
    m_managementView = std::make_unique<cCommanderManagementView>(m_collectionList.get(), m_deckList.get(), m_friendsList.get());
    setSlotManagementView(m_managementView.get());
    setInviteViewFactory(&cInviteView::create);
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
    placeLists();
}

void cHeroTowersCollectionPage::placeLists()
{
    if (m_collectionList)
        placeInScreen(*m_collectionList);
    if (m_deckList)
        placeInScreen(*m_deckList);
    if (m_friendsList)
        placeInScreen(*m_friendsList);
}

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
    if (state->getInt(getProfileKeyName(kKeyPageCollectionsLockedState), 0) != kLockedByMissionSave)
    {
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
    return m_collectionList.get();
}

cTowersListControl* cHeroTowersCollectionPage::getDeckList() const
{
    return m_deckList.get();
}

cTowersListControl* cHeroTowersCollectionPage::getFriendsList() const
{
    return m_friendsList.get();
}

int cHeroTowersCollectionPage::update(float dt)
{
    const int clicked = cShopColumnPage::update(dt);
    if (!isActive() || isLocked() || !m_collectionList || !m_deckList || !m_friendsList)
        return clicked;
    auto* move = dynamic_cast<guiButton*>(getChild(kMove));
    updateCollectionsLists(*m_deckManager, *m_deckList, *m_collectionList, *m_friendsList, move, dt);
    if (move)
    {
        cGameState* state = getGameState();
        const bool deckHasRoom = state && m_deckList->getCount() != state->getSlotHeroTowersCount();
        move->setEnabled(m_deckList->getSelection() != -1 || (m_collectionList->getSelection() != -1 && deckHasRoom));
    }
    updateHints();
    m_deckManager->update(dt);
    return clicked;
}

void cHeroTowersCollectionPage::draw()
{
    cShopColumnPage::draw();
    if (!isActive())
        return;
    for (cTowersListControl* list : {getCollectionList(), getDeckList(), getFriendsList()})
        if (list)
            list->draw();
    m_deckManager->draw();
}

void cHeroTowersCollectionPage::onMovePressed(guiButton* button)
{
    auto* page = reinterpret_cast<cHeroTowersCollectionPage*>(button->getData("release", &cHeroTowersCollectionPage::onMovePressed));
    if (!page || !page->m_collectionList || !page->m_deckList || page->isLocked())
        return;
    cTowersListControl* source = nullptr;
    cTowersListControl* target = nullptr;
    if (page->m_deckList->getSelection() != -1)
    {
        source = page->m_deckList.get();
        target = page->m_collectionList.get();
    }
    else if (page->m_collectionList->getSelection() != -1)
    {
        source = page->m_collectionList.get();
        target = page->m_deckList.get();
    }
    if (!source)
        return;
    cFloatedSlot* floated = source->createFloatedSlot(page->m_friendsList.get());
    if (!floated)
        return;
    page->m_deckManager->moveSelected(source, target, floated);
}

void cHeroTowersCollectionPage::openInShop()
{
    // The shop opens on the page the profile names ("collections", written by the caller) and
    // returns to the selection screen.
    if (cShopExtendedView* shop = getShopView())
    {
        shop->setReturnMode(kModeSelection);
        shop->setBetweenMissions(false);
    }
    setAppMode(kModeShop, false);
    getModeLinks().shopBackgroundMode = kModeSelection;
    getModeLinks().shopAfterMission = false;
}
