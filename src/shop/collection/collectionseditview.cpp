// The collections edit view: its three lists and currencies bar, the frame, the bank requests
// of the deck's buy-slot buttons and the accept/close handler.
#include "shop/collection/collectionseditview.h"

#include "common/gamestate.h"
#include "common/xmlrelease.h"
#include "controls/appeareffect.h"
#include "convert.h"
#include "debug.h"
#include "help/tutorial.h"
#include "help/tutorialmanager.h"
#include "gui/guibutton.h"
#include "shop/collection/collectionlistsettings.h"
#include "shop/collection/collectionsscreen.h"
#include "shop/collection/commandermanagementview.h"
#include "shop/collection/commanderscollection.h"
#include "shop/collection/commandersstore.h"
#include "shop/collection/currenciesinfobar.h"
#include "shop/collection/herocollection.h"
#include "shop/collection/herodeck.h"
#include "shop/collection/herodeckmanager.h"
#include "shop/collection/inviteview.h"
#include "xml/xml.h"

namespace
{
    const char* const kLayout = "game/collections_edit_view.xml";
    const char* const kAccept = "accept";
    const char* const kClose = "close";
    constexpr int kCollectionsHint = 12;
    // The shop's collections hint.
    constexpr int kShopCollectionsHint = 15;
}

cCollectionsEditView* getCollectionsEditView()
{
    return cCollectionsEditView::getInstance();
}

cCollectionsEditView::cCollectionsEditView() : m_deckManager(std::make_unique<cHeroDeckManager>())
{
    setCollectionsEditRequests(this);
}

cCollectionsEditView::~cCollectionsEditView()
{
    setCollectionsEditRequests(nullptr);
    m_managementView.reset();
    m_currenciesBar.reset();
    m_friendsList.reset();
    m_deckList.reset();
    m_collectionList.reset();
    m_deckManager.reset();
}

cTemplateDialog* cCollectionsEditView::create()
{
    if (getCollectionsEditView())
    {
        Engine::debugLog("(EE) cCollectionsEditView: a view is open already");
        return nullptr;
    }
    Engine::iXML* layout = getExistingXml(kLayout);
    if (!layout)
    {
        Engine::debugLog("(EE) cCollectionsEditView, layout not found: %s", kLayout);
        return nullptr;
    }
    auto* view = new cCollectionsEditView();
    view->load(layout);
    return view;
}

void cCollectionsEditView::load(Engine::iXML* node)
{
    setAnchorRelativeParent(false);
    cTemplateDialog::load(node);
    if (!node)
        return;
    float offset[2] = {0.0f, 0.0f};
    wstringToFloat2(offset, node->getAttribute("detachment_tip_offset"));
    m_detachmentTipOffset = Engine::cVector2(offset[0], offset[1]);

    Engine::iXML* child = nullptr;
    if (node->getChild("collections", child) && child)
    {
        m_collectionList = std::make_unique<cHeroCollection>();
        loadCollectionsList(*m_collectionList, child, "hero_collection");
        m_deckList = std::make_unique<cHeroDeck>();
        loadCollectionsList(*m_deckList, child, "hero_deck");
        m_friendsList = std::make_unique<cCommandersCollection>();
        loadCollectionsList(*m_friendsList, child, "facebook_friends");
        m_deckManager->setDeck(m_deckList.get());
        m_deckManager->setCollection(m_collectionList.get());
        m_deckManager->setFriends(m_friendsList.get());
        m_managementView = std::make_unique<cCommanderManagementView>(m_collectionList.get(), m_deckList.get(), m_friendsList.get());
        // The friends list's invite slot opens the invite view here as on the shop's page.
        setInviteViewFactory(&cInviteView::create);
    }
    child = nullptr;
    if (node->getChild("currencies_info_bar", child) && child)
    {
        m_currenciesBar = std::make_unique<cCurrenciesInfoBar>();
        m_currenciesBar->load(child);
    }
}

void cCollectionsEditView::onLoaded()
{
    cTemplateDialog::onLoaded();
    for (const char* name : {kAccept, kClose})
        if (hasChild(name))
            addActionListener(name, "release", &cCollectionsEditView::onAcceptOrClose, reinterpret_cast<intptr_t>(this));
}

void cCollectionsEditView::relayout()
{
    cTemplateDialog::relayout();
    placeLists();
}

void cCollectionsEditView::placeLists()
{
    if (m_collectionList)
        placeInScreen(*m_collectionList);
    if (m_deckList)
        placeInScreen(*m_deckList);
    if (m_friendsList)
        placeInScreen(*m_friendsList);
}

int cCollectionsEditView::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    // A view on its way out (accept or close) leaves the lists and the hint as they are.
    const bool leaving = m_appearEffect && m_appearEffect->isDisappearing();
    if (leaving || !isVisible() || !m_collectionList || !m_deckList || !m_friendsList)
        return clicked;
    updateCollectionsLists(*m_deckManager, *m_deckList, *m_collectionList, *m_friendsList, nullptr, dt);
    if (m_currenciesBar)
        m_currenciesBar->update(dt);
    updateCollectionsHint(m_deckList.get(), m_detachmentTipOffset);
    m_deckManager->update(dt);
    return clicked;
}

void cCollectionsEditView::draw()
{
    cTemplateDialog::draw();
    if (!isVisible())
        return;
    if (m_collectionList)
        m_collectionList->draw();
    if (m_deckList)
        m_deckList->draw();
    if (m_friendsList)
        m_friendsList->draw();
    if (m_currenciesBar)
        m_currenciesBar->draw();
    m_deckManager->draw();
}

void cCollectionsEditView::requestCoins()
{
    if (m_currenciesBar)
        m_currenciesBar->requestBankPage(sDelayedBankPage::kDelay, "buy_page", "info_coins");
}

void cCollectionsEditView::requestStars()
{
    if (m_currenciesBar)
        m_currenciesBar->requestBankPage(sDelayedBankPage::kDelay, "conversion_page", "info_stars");
}

void cCollectionsEditView::onAcceptOrClose(guiButton* button)
{
    auto* view = button ? reinterpret_cast<cCollectionsEditView*>(button->getData("release", &cCollectionsEditView::onAcceptOrClose)) : nullptr;
    if (!view)
        return;
    view->hide();
    cTutorialManager* tutorials = getTutorialManager();
    cGameState* state = getGameState();
    if (!tutorials || !state)
        return;
    cTutorial* hint = tutorials->getTutorial(kCollectionsHint);
    const bool anyEmpty = state->getSlotHeroTowersCount() == 0 || state->getCollectionHeroTowersCount() == 0 ||
                          state->getCommandersStore().getCommanderCount() == 0;
    if (hint && hint->getStep() <= 1 && anyEmpty)
        hint->setStep(0);
    tutorials->removeTutorial(kShopCollectionsHint);
}
