// The commander management view and the hero sale.
#include "shop/collection/commandermanagementview.h"

#include "common/analytics.h"
#include "common/bankrequests.h"
#include "common/commandersstore.h"
#include "common/gamestate.h"
#include "common/placeholders.h"
#include "common/profilekeys.h"
#include "common/shellservices.h"
#include "common/xmldocuments.h"
#include "common/xmlrelease.h"
#include "convert.h"
#include "debug.h"
#include "effects/particleeffect.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "shop/collection/commanderinfo.h"
#include "shop/collection/currenciesinfobar.h"
#include "shop/collection/managementhooks.h"
#include "shop/collection/skillselector.h"
#include "shop/collection/towerslistcontrol.h"
#include "xml/xml.h"

namespace
{
    const char* const kLayout = "shop/commander_management_view.xml";
    const char* const kSaleLayout = "game/confirmation_sale_of_hero.xml";
    const char* const kRemove = "remove_hero_btn";
    const char* const kClose = "close_btn";
    const char* const kCheat1 = "cheat_1";
    const char* const kCheat2 = "cheat_2";
    const char* const kCaption = "caption";
    // "hero_towers_in_collection_additional" in the profile key table.
    constexpr int kKeyCollectionAdditional = 42;

    void doNothing(guiButton*) {}

    // Gives back the object that was registered as the listener's data. The event name and the
    // function must be the same pair that addActionListener got, and T must be the class whose
    // this was stored there, because reinterpret_cast checks nothing. A null button gives null, so
    // handlers test the result.
    template <class T>
    T* listenerData(guiButton* button, void (*listener)(guiButton*))
    {
        return button ? reinterpret_cast<T*>(button->getData("release", listener)) : nullptr;
    }
}

// --- the view ---

cCommanderManagementView::cCommanderManagementView(cTowersListControl* heroCollection, cTowersListControl* deck, cTowersListControl* commanders)
    : m_heroCollectionList(heroCollection), m_deckList(deck), m_commandersList(commanders)
{
    // Without its document the view stays an empty dialog whose panel, selector and bar are null.
    // This is why the other methods test each part before using it.
    Engine::iXML* document = getExistingXml(kLayout);
    if (!document)
    {
        Engine::debugLog("(EE) cCommanderManagementView, layout not found: %s", kLayout);
        return;
    }
    // Creates the dialog's children and the parts; it has to come before the lookup of the close
    // button's id, which update() later compares with the dialog's result.
    load(document);
    setCloseButtonId(getChildId(kClose));
    Engine::iXML* particles = nullptr;
    if (document->getChild("particlesontop", particles) && particles)
    {
        const Engine::cVector2 at = readXmlPoint(particles, "position");
        addChild(new cParticleEffect(getNextChildId(), particles, at, true), "particlesontop");
    }
    setChildVisible(kCheat1, false);
    setChildVisible(kCheat2, false);
}

cCommanderManagementView::~cCommanderManagementView()
{
    // The parts are destroyed here by hand because m_hero is declared after the panel and the
    // selector. Left to the implicit order, m_hero would be destroyed first, while both still
    // exist and have been given its address by setHero.
    m_currenciesBar.reset();
    m_saleConfirmation.reset();
    m_skillSelector.reset();
    m_infoPanel.reset();
}

void cCommanderManagementView::load(Engine::iXML* node)
{
    cTemplateDialog::load(node);
    if (!node)
        return;
    Engine::iXML* child = nullptr;
    if (node->getChild("friend_info", child))
    {
        // Read by its first setHero: every show of the view gives it the hero first.
        m_infoPanel = std::make_unique<cCommanderInfoControl>();
        m_infoPanel->setLayout(child);
    }
    // The selector is the one part that is handed the view itself as well as its element. As with
    // the others, a layout without the element leaves the pointer null.
    if (node->getChild("skill_selector", child))
        m_skillSelector = std::make_unique<cSkillSelector>(this, child);
    if (node->getChild("currencies_info_bar", child))
    {
        m_currenciesBar = std::make_unique<cCurrenciesInfoBar>();
        m_currenciesBar->load(child);
    }
}

void cCommanderManagementView::onLoaded()
{
    cTemplateDialog::onLoaded();
    // The listeners are static functions, so this travels as an integer and comes back through
    // listenerData. Each handler must look itself up with the same function that is registered
    // here.
    addActionListener(kRemove, "release", &cCommanderManagementView::onRemoveHeroPressed, reinterpret_cast<intptr_t>(this));
    addActionListener(kClose, "release", &cCommanderManagementView::onClosePressed, reinterpret_cast<intptr_t>(this));
    addActionListener(kCheat1, "release", &doNothing, 0);
    addActionListener(kCheat2, "release", &doNothing, 0);
}

void cCommanderManagementView::draw()
{
    cTemplateDialog::draw();
    if (!isVisible())
        return;
    // The parts are drawn by hand after the dialog, so they cover its own children. The bar comes
    // last and lies on top of everything else drawn here.
    if (m_infoPanel)
        m_infoPanel->draw();
    if (m_skillSelector)
        m_skillSelector->draw();
    // The sale button stays over the skills.
    if (guiObject* remove = getChild(kRemove); remove && remove->isVisible())
        remove->draw();
    if (m_currenciesBar && m_currenciesBar->isVisible())
        m_currenciesBar->draw();
}

int cCommanderManagementView::update(float dt)
{
    // The parts take the pointer only while the view is on the screen.
    if (isVisible())
    {
        if (m_infoPanel)
            m_infoPanel->update(dt);
        if (m_skillSelector)
            m_skillSelector->update(dt);
        if (m_currenciesBar)
            m_currenciesBar->update(dt);
    }
    // Both buttons are hidden again before every dialog update, so making them visible elsewhere
    // lasts no longer than until this point.
    setChildVisible(kCheat1, false);
    setChildVisible(kCheat2, false);
    // The close button's listener may run inside the dialog's update and sets this flag. After a
    // press the flag is true and the test below does not close a second time; after the back key
    // it is still false and closeView runs there. Without the reset, one press would make the view
    // ignore later back keys.
    m_closeHandled = false;
    const int result = cTemplateDialog::update(dt);
    // The back key reports the close button without pressing it.
    if (result != 0 && result == m_closeButtonId && !m_closeHandled)
        closeView();
    return result;
}

void cCommanderManagementView::show()
{
    showLocked(0);
}

// Expects setHero to have been called already, since the hero held now is written back to its
// place as part of showing it.
void cCommanderManagementView::showLocked(int locked)
{
    cTemplateDialog::show();
    // The lock is this show's before the hero is written back and shown again: a hero given while
    // an earlier read-only show's lock still held gets its sale button back when shown unlocked.
    m_locked = locked;
    // Cleared before storeHero so that the copy in the player's data loses the mark too, not just
    // the one on the screen.
    m_hero.m_commander.m_hasNewSkill = false;
    storeHero(cHeroTowerProperties(m_hero));
    // Changes only the view's own copy, as the write-back is already done. The next storeHero,
    // such as the one in closeView, carries it to the hero's place.
    markExperienceSeen();
    if (m_skillSelector)
    {
        m_skillSelector->clearSelection();
        m_skillSelector->setLocked(locked != 0);
    }
    if (m_currenciesBar)
        m_currenciesBar->setActive(locked == 0);
    // setHero, run by storeHero above, may have hidden the button because there is no tower to
    // sell. Keeping the old visibility in the condition stops an unlocked show from bringing it
    // back.
    if (guiObject* remove = getChild(kRemove))
        remove->setVisible(remove->isVisible() && locked == 0);
}

void cCommanderManagementView::setHero(const cHeroTowerProperties& tower, const int* mode, const int* index, const bool* panelFlag)
{
    // The panel and the selector get the address of this member and not of the argument, so the
    // caller's tower need not outlive the call. The copy comes first so that both see the new
    // hero.
    m_hero = tower;
    // A kind of -1 means there is no tower to sell, and removeHero refuses it as well. The button
    // therefore depends on both the hero and the lock of the current show.
    setChildVisible(kRemove, m_hero.m_kind != -1 && m_locked == 0);
    m_mode = mode ? *mode : kFromCollection;
    m_index = index ? *index : -1;
    if (m_infoPanel)
        m_infoPanel->setHero(&m_hero, panelFlag && *panelFlag);
    if (m_skillSelector)
        m_skillSelector->setHeroTower(&m_hero);
}

void cCommanderManagementView::setLists(cTowersListControl* heroCollection, cTowersListControl* deck, cTowersListControl* commanders)
{
    m_heroCollectionList = heroCollection;
    m_deckList = deck;
    m_commandersList = commanders;
}

void cCommanderManagementView::markRebuild(cTowersListControl* list)
{
    if (list)
        list->setNeedsRebuild(true);
}

void cCommanderManagementView::rebuildNow(cTowersListControl* list)
{
    if (!list)
        return;
    // The flag is lowered after the rebuild, so a request raised earlier, for instance by a store
    // signal during the sale, does not cause a second rebuild at the next update.
    list->rebuild();
    list->setNeedsRebuild(false);
}

void cCommanderManagementView::storeHero(const cHeroTowerProperties& given)
{
    cGameState* state = getGameState();
    if (!state)
        return;
    // The tower may be the shown hero itself, which setHero replaces.
    const cHeroTowerProperties tower = given;
    if (m_mode == kFromCollection)
    {
        if (m_index >= 0 && m_index < state->getCollectionHeroTowersCount())
        {
            // Replacing is a removal followed by an insertion at the same index, so the neighbours
            // keep their places. With 5 towers and index 2, the collection shrinks to 4 and is
            // back at 5; an index of 5 fails the range check and is only logged.
            state->removeCollectionHeroTower(m_index);
            state->insertCollectionHeroTower(m_index, tower);
            markRebuild(m_heroCollectionList);
        }
        else
            Engine::debugLog("(WW) management view: no hero collection entry %d to write back", m_index);
    }
    else if (m_mode == kFromDeck)
    {
        if (m_index >= 0)
        {
            // m_index counts from 0 and the game state's deck slots from 1, so index 0 is written
            // to slot 1.
            state->setSlotHeroTower(m_index + 1, tower);
            markRebuild(m_deckList);
        }
        else
            Engine::debugLog("(WW) management view: no deck slot %d to write back", m_index);
    }
    else if (m_mode == kFromCommanders)
    {
        cCommandersStore& store = state->getCommandersStore();
        // An index of -1 becomes a huge unsigned number here, but the sign is tested first below,
        // so it never reaches the store.
        const unsigned index = static_cast<unsigned>(m_index);
        // An entry that no longer exists, or no commander to put there, leaves the store whole.
        if (m_index >= 0 && index < store.getCommanderCount() && tower.m_commander.m_kind != 0)
        {
            store.removeCommander(&index);
            store.insertCommander(&index, tower.m_commander);
            markRebuild(m_commandersList);
        }
        else
            Engine::debugLog("(WW) management view: no commander %d to write back", m_index);
    }
    // The place is passed on explicitly, because null pointers would make setHero fall back to the
    // hero collection and index -1. A hero from kNowhere skips all the branches above and is still
    // shown again here.
    const int mode = m_mode;
    const int at = m_index;
    const bool panelFlag = false;
    setHero(tower, &mode, &at, &panelFlag);
}

void cCommanderManagementView::markExperienceSeen()
{
    m_hero.m_commander.markExperienceSeen();
}

int cCommanderManagementView::getSalePrice() const
{
    if (m_hero.m_commander.m_kind == 0)
        return 0;
    // A negative total is raised to 0 before the conversion; as a 32-bit unsigned number, -1 would
    // turn into 4294967295 and be priced as that level.
    const int total = m_hero.getTotalLevel();
    return static_cast<int>(cCommander::getSaleCost(static_cast<unsigned>(total < 0 ? 0 : total)));
}

// Every return of false comes before the first change, so a refusal leaves the collection, the
// deck and the commanders as they were. confirm relies on this and pays only on true.
bool cCommanderManagementView::removeHero()
{
    cGameState* state = getGameState();
    if (!state || m_hero.m_kind == -1)
        return false;
    const bool withCommander = m_hero.m_commander.m_kind != 0;
    cCommandersStore& store = state->getCommandersStore();
    // The count before the insertion is the index of the entry to be appended: with 4 commanders
    // in the store, the freed one goes to index 4.
    const unsigned freed = store.getCommanderCount();
    if (m_mode == kFromCollection)
    {
        if (m_index < 0 || m_index >= state->getCollectionHeroTowersCount())
            return false;
        state->removeCollectionHeroTower(m_index);
        const char* additionalKey = getProfileKeyName(kKeyCollectionAdditional);
        const int additional = state->getInt(additionalKey, 0);
        if (additional > 0)
        {
            // Example: a counter of 3 becomes 2. If 2 towers are left in the collection, index 2
            // is past its end and the text of slot 2 is deleted; if 5 are left, slot 2 is still in
            // use and its text stays.
            state->setInt(additionalKey, additional - 1);
            // Only a text the shorter collection no longer uses is dropped.
            if (additional - 1 >= state->getCollectionHeroTowersCount())
                state->deleteString(formatProfileKey1(kKeyHeroTowersInCollectionSlot, additional - 1));
        }
        if (m_heroCollectionList)
        {
            m_heroCollectionList->decrementCount();
            rebuildNow(m_heroCollectionList);
        }
    }
    else if (m_mode == kFromDeck)
    {
        if (m_index < 0)
            return false;
        // An empty tower clears the slot. The other deck slots keep their numbers, so unlike the
        // collection's list this one keeps its count.
        state->setSlotHeroTower(m_index + 1, cHeroTowerProperties());
        rebuildNow(m_deckList);
    }
    else
        return false;

    if (withCommander)
    {
        store.insertCommander(&freed, m_hero.m_commander);
        cHeroTowerProperties alone;
        // This copy is the fallback for a store that returns no entry. Otherwise the view shows
        // the commander as the store now holds it.
        alone.m_commander = m_hero.m_commander;
        if (const cCommander* entry = store.getCommander(&freed))
            alone.m_commander = *entry;
        // The new mode and index point at the appended entry, so that closing the view later
        // writes the commander there and not into the place the tower has left.
        const int mode = kFromCommanders;
        const int index = static_cast<int>(freed);
        const bool panelFlag = false;
        setHero(alone, &mode, &index, &panelFlag);
        const char* additionalKey = getProfileKeyName(kKeyCommandersAdditional);
        state->addInt(additionalKey, 1);
        if (m_commandersList)
        {
            m_commandersList->setCount(m_commandersList->getCount() + 1);
            rebuildNow(m_commandersList);
        }
    }
    else
    {
        // Nothing is left to show: the view closes without a place to write back to.
        const int mode = kNowhere;
        // With the old mode and index, a later storeHero would put this empty tower over whichever
        // hero has moved into the freed place.
        const int index = -1;
        const bool panelFlag = false;
        setHero(cHeroTowerProperties(), &mode, &index, &panelFlag);
        hide();
    }
    // Comes after both branches, when the tower is gone and its commander stored.
    reloadBattleHeroSlots();
    return true;
}

void cCommanderManagementView::openBankBuyPage()
{
    // The dialog is only tested for here; showBankPage is given the page by name.
    if (!getBankDialog())
    {
        Engine::debugLog("management view: no bank to open on its buy page");
        return;
    }
    showBankPage(getCurrentBuyPageName());
}

void cCommanderManagementView::openBankConversionPage()
{
    if (!getBankDialog())
    {
        Engine::debugLog("management view: no bank to open on its conversion page");
        return;
    }
    showBankPage(getCurrentConversionPageName());
}

void cCommanderManagementView::onRemoveHeroPressed(guiButton* button)
{
    auto* view = listenerData<cCommanderManagementView>(button, &cCommanderManagementView::onRemoveHeroPressed);
    if (!view)
        return;
    // A new dialog is made for each press because the price is written into its caption once, on
    // construction. The previous one is destroyed by this assignment, which is possible here since
    // the running listener belongs to the view's button and not to the confirmation's.
    view->m_saleConfirmation = std::make_unique<cConfirmationHeroSale>(view);
    view->m_saleConfirmation->show();
}

void cCommanderManagementView::onClosePressed(guiButton* button)
{
    auto* view = listenerData<cCommanderManagementView>(button, &cCommanderManagementView::onClosePressed);
    if (!view)
        return;
    view->m_closeHandled = true;
    view->closeView();
}

void cCommanderManagementView::closeView()
{
    // Hiding does not stop the write-back: storeHero does not look at visibility, and it marks the
    // list the hero came from for a rebuild.
    hide();
    storeHero(cHeroTowerProperties(m_hero));
}

// --- the sale confirmation ---

cConfirmationHeroSale::cConfirmationHeroSale(cCommanderManagementView* view) : m_view(view)
{
    Engine::iXML* document = getExistingXml(kSaleLayout);
    if (!document)
    {
        Engine::debugLog("(EE) cConfirmationHeroSale, layout not found: %s", kSaleLayout);
        return;
    }
    load(document);
    setCloseButtonId(getChildId(kClose));
    // The cast gives null when the child is missing or is not a text, and the dialog then simply
    // shows no price.
    if (auto* caption = dynamic_cast<guiText*>(getChild(kCaption)))
    {
        std::wstring text = caption->getText();
        // With a price of 30, "Sell for %d?" becomes "Sell for 30?". The text is set again only if
        // a placeholder was found.
        if (replaceFirstPlaceholder(text, L"%d", m_view ? intToWString(m_view->getSalePrice()) : std::wstring()))
            caption->setText(text);
    }
}

cConfirmationHeroSale::~cConfirmationHeroSale() = default;

void cConfirmationHeroSale::onLoaded()
{
    cTemplateDialog::onLoaded();
    addActionListener(kRemove, "release", &cConfirmationHeroSale::onConfirmPressed, reinterpret_cast<intptr_t>(this));
    addActionListener(kClose, "release", &cConfirmationHeroSale::onCancelPressed, reinterpret_cast<intptr_t>(this));
}

int cConfirmationHeroSale::update(float dt)
{
    // Works like the view's m_closeHandled: lowered before the dialog's update, raised by the
    // cancel listener, so the back key is told apart from a press.
    m_cancelHandled = false;
    const int result = cTemplateDialog::update(dt);
    // The back key reports the cancel button without pressing it.
    if (result != 0 && result == m_closeButtonId && !m_cancelHandled)
        hide();
    return result;
}

void cConfirmationHeroSale::onConfirmPressed(guiButton* button)
{
    if (auto* dialog = listenerData<cConfirmationHeroSale>(button, &cConfirmationHeroSale::onConfirmPressed))
        dialog->confirm();
}

void cConfirmationHeroSale::onCancelPressed(guiButton* button)
{
    if (auto* dialog = listenerData<cConfirmationHeroSale>(button, &cConfirmationHeroSale::onCancelPressed))
    {
        dialog->m_cancelHandled = true;
        dialog->hide();
    }
}

void cConfirmationHeroSale::confirm()
{
    // The dialog is hidden first, so it goes away even when the sale is refused below. It is not
    // destroyed, because this runs from its own button's listener; the view keeps it until the
    // next press.
    hide();
    cGameState* state = getGameState();
    if (!state || !m_view)
        return;
    // The price of the hero as it was offered; the tower goes first, then the stars come and
    // one save stores both, so no crash can leave the player with the tower and the stars.
    const int price = m_view->getSalePrice();
    // removeHero replaces the hero in the view, so the price had to be read before it. Afterwards
    // getSalePrice would value the lone commander that is left and not the tower that was sold.
    if (!m_view->removeHero())
        return;
    state->addCurrency(1, price);
    state->save();
    trackReceiveStars(price, "sell_hero");
}
