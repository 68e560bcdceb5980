// The collections edit view: its three lists and currencies bar, the frame, the bank requests
// of the deck's buy-slot buttons and the accept/close handler.
#include "shop/collection/collectionseditview.h"

#include "common/commandersstore.h"
#include "common/gamestate.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "common/xmlrelease.h"
#include "debug.h"
#include "gui/guibutton.h"
#include "shop/collection/collectionlistsettings.h"
#include "shop/collection/commandermanagementview.h"
#include "shop/collection/commanderscollection.h"
#include "shop/collection/currenciesinfobar.h"
#include "shop/collection/herocollection.h"
#include "shop/collection/herodeck.h"
#include "shop/collection/herodeckmanager.h"
#include "ui/appeareffect.h"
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

cCollectionsEditView::cCollectionsEditView() = default;

cCollectionsEditView::~cCollectionsEditView()
{
    // The currencies bar is destroyed here, ahead of the view's other members, which go after this
    // body ends.
    m_currenciesBar.reset();
}

// Only one view may exist at a time. The result is null when one is open already or the layout
// cannot be found, so callers must check it.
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
    // The friends list's invite slot opens the invite view here as on the shop's page.
    Engine::iXML* child = nullptr;
    // The lists receive the whole view node as well as the "collections" child, and null in its
    // place when the layout has none.
    m_lists.load(node, node->getChild("collections", child) ? child : nullptr);
    // Cleared so that the "collections" element cannot be mistaken for the currencies bar if the
    // next lookup leaves the pointer untouched.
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
    // Both buttons share one handler, so accepting and closing do the same thing. A layout may
    // leave out either button.
    for (const char* name : {kAccept, kClose})
        if (hasChild(name))
            addActionListener(name, "release", &cCollectionsEditView::onAcceptOrClose, reinterpret_cast<intptr_t>(this));
}

void cCollectionsEditView::relayout()
{
    cTemplateDialog::relayout();
    // Placed after the dialog's own relayout, so the lists are positioned last.
    m_lists.place();
}

int cCollectionsEditView::update(float dt)
{
    // The dialog is updated first and its click result is returned on every path, including when
    // the lists are skipped.
    const int clicked = cTemplateDialog::update(dt);
    // A view on its way out (accept or close) leaves the lists and the hint as they are.
    const bool leaving = m_appearEffect && m_appearEffect->isDisappearing();
    if (leaving || !isVisible() || !m_lists.isLoaded())
        return clicked;
    m_lists.updateLists(nullptr, dt);
    if (m_currenciesBar)
        m_currenciesBar->update(dt);
    m_lists.updateHint();
    m_lists.getDeckManager().update(dt);
    return clicked;
}

// Draws from back to front: the dialog, the lists, the currencies bar, then the deck manager on
// top. Unlike update, it does not test for a view on its way out, so the contents stay on screen
// during the disappearing effect for as long as the view is visible.
void cCollectionsEditView::draw()
{
    cTemplateDialog::draw();
    if (!isVisible())
        return;
    m_lists.drawLists();
    if (m_currenciesBar)
        m_currenciesBar->draw();
    m_lists.getDeckManager().draw();
}

// The bank page is opened through the currencies bar after a delay, not at once. Without a bar in
// the layout the request is dropped.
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
    // The view comes back from the data stored in onLoaded; the event name and function must match
    // that registration.
    auto* view = button ? reinterpret_cast<cCollectionsEditView*>(button->getData("release", &cCollectionsEditView::onAcceptOrClose)) : nullptr;
    if (!view)
        return;
    // Hiding comes before the hint work, so the view closes even when there is no tutorial manager
    // or game state.
    view->hide();
    cTutorialManager* tutorials = getTutorialManager();
    cGameState* state = getGameState();
    if (!tutorials || !state)
        return;
    cTutorial* hint = tutorials->getTutorial(kCollectionsHint);
    // One empty group is enough: no hero towers in the slots, none in the collection, or no
    // commanders.
    const bool anyEmpty = state->getSlotHeroTowersCount() == 0 || state->getCollectionHeroTowersCount() == 0 ||
                          state->getCommandersStore().getCommanderCount() == 0;
    // Sends an early hint back to its start while something is still empty. A hint at step 1 with
    // no commanders returns to 0, while one at step 2 keeps its place.
    if (hint && hint->getStep() <= 1 && anyEmpty)
        hint->setStep(0);
    // The shop's hint is removed whatever the counts are and whichever of the two buttons was
    // released.
    tutorials->removeTutorial(kShopCollectionsHint);
}
